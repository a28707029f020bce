#pragma once

#include <QDialog>

class Importacao;
class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;

// What an import would do, shown before anything is written: the file's columns and the fields
// they go to (each can be left out), the first lines as they will be stored, and every value
// refused, with its line, field, text and reason. The user imports the valid lines or nothing.
class TFrmImportar : public QDialog {
    Q_OBJECT
public:
    TFrmImportar(Importacao& importacao, const QString& arquivo, QWidget* parent = nullptr);

    // Checks the whole file, with progress; false when the user cancelled.
    bool conferir();

    QLabel* LblResumo;
    // A line for each of the file's columns, with the field it goes to.
    QTableWidget* ListaDeColunas;
    QTableWidget* Previa;
    QTableView* Recusas;
    QPushButton* BtnImportar;
    QPushButton* BtnNada;

private:
    void mostrar();
    // Each column's list shows the field it goes to.
    void mostrarColunas();
    void campoEscolhido(int coluna, int campo);

    Importacao& importacao_;
    QString arquivo_;
};
