#pragma once

#include "visoes.h"

#include <QWidget>

class PainelDoFiltro;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class TableDataset;

// The saved views of the open cadastro: a list to switch between them, the name typed into it
// to save the filter, the sort and the table's columns as they are now. A right click on the
// table's headings shows or hides columns. The view used last comes back when the cadastro
// opens.
class SeletorDeVisoes : public QWidget {
    Q_OBJECT
public:
    SeletorDeVisoes(TableDataset& dados, QTableView& grade, PainelDoFiltro& filtro,
                    QWidget* parent = nullptr);

    QLabel* LabelVisao;
    QComboBox* ComboVisoes;
    QPushButton* BtnSalvarVisao;
    QPushButton* BtnExcluirVisao;

    // The open cadastro's views, and the last one used applied.
    void abrirCadastro(const QString& cadastro);
    // The view as the records and the table are now.
    Visao atual() const;
    void aplicar(const Visao& visao);
    void salvar(const QString& nome);
    void trocar(const QString& nome);

Q_SIGNALS:
    void aplicada();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retraduzir();
    void listar();
    void escolherColunas(const QPoint& onde);

    TableDataset& dados_;
    QTableView& grade_;
    PainelDoFiltro& filtro_;
    QString cadastro_;
};
