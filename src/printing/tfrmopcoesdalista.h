#pragma once

#include "relatorioemlista.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QListWidget;
class TableDataset;

// The settings of a list report: the columns (every field by default, in field order), the
// field to group by, and the orientation, chosen by the columns' width unless the user picks
// one.
class TFrmOpcoesDaLista : public QDialog {
    Q_OBJECT
public:
    explicit TFrmOpcoesDaLista(const TableDataset& dados, QWidget* parent = nullptr);

    QLabel* LblColunas;
    QListWidget* LstColunas;
    QLabel* LblAgrupar;
    QComboBox* CmbAgrupar;
    QLabel* LblOrientacao;
    QComboBox* CmbOrientacao;
    QDialogButtonBox* Botoes;

    // The columns and grouping chosen; the header's texts are the caller's.
    OpcoesDaLista opcoes() const;
    bool paisagem() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retraduzir();

    const TableDataset& dados_;
};
