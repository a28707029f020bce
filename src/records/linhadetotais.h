#pragma once

#include "totais.h"

#include <QWidget>

class QTableView;
class TableDataset;

// The row under the record table with the total of each number and money column, under its
// column, and the count of the records shown; a right click chooses the sum, the average, the
// smallest or the largest value. The totals are counted anew only when the records shown or
// their values change, never as the cursor moves.
class LinhaDeTotais : public QWidget {
    Q_OBJECT
public:
    enum class Medida { Soma, Media, Minimo, Maximo };

    LinhaDeTotais(TableDataset& dados, QTableView& grade, QWidget* parent = nullptr);

    Medida medida() const { return medida_; }
    void setMedida(Medida medida);
    // What the row shows under a column (the field at `campo`); empty for none.
    QString textoDoCampo(int campo) const;
    QString textoDaContagem() const;
    // Every field's total in one line, for the status line of the form: "Valor (soma):
    // R$ 1.234,56 · Qtd (soma): 12".
    QString resumo() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void recontar();
    QString nomeDaMedida() const;

    TableDataset& dados_;
    QTableView& grade_;
    Medida medida_ = Medida::Soma;
    Totais totais_;
};
