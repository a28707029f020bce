#pragma once

#include "gravacaodaatualizacao.h"

#include <QDialog>

class Connection;
class Importacao;
class PreviaDaAtualizacao;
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
    // Offers to update the records of `tabela` that hold a line's value of a unique field.
    void permitirAtualizar(Connection& conexao, const QString& tabela);
    // What the user chose to write of an update (all of it when the file only adds).
    GravarDaPlanilha escolha() const { return escolha_; }

    QLabel* LblResumo;
    // A line for each of the file's columns, with the field it goes to.
    QTableWidget* ListaDeColunas;
    QTableWidget* Previa;
    QTableView* Recusas;
    QPushButton* BtnImportar;
    QPushButton* BtnSoNovos;
    QPushButton* BtnSoAlteracoes;
    QPushButton* BtnNada;
    PreviaDaAtualizacao* Atualizacao = nullptr;

private:
    void mostrar();
    // Each column's list shows the field it goes to.
    void mostrarColunas();
    void campoEscolhido(int coluna, int campo);
    // The buttons of an update: all, only the new records, only the changes, nothing.
    void mostrarEscolhas();

    Importacao& importacao_;
    QString arquivo_;
    GravarDaPlanilha escolha_ = GravarDaPlanilha::Tudo;
};
