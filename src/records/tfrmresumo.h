#pragma once

#include "agrupamento.h"

#include <QDialog>

class Mensagens;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class TableDataset;

// The summary of the records shown by a field: one line per group with its count and the sums
// of the number and money fields; Enter or a double click on a group filters the records to it
// and closes. Exported as a spreadsheet; printed once the list report can print it.
class TFrmResumo : public QDialog {
    Q_OBJECT
public:
    TFrmResumo(TableDataset& dados, Mensagens& mensagens, QWidget* parent = nullptr);

    QComboBox* ComboCampo;
    QComboBox* ComboPeriodo;  // dates: by day, month or year
    QTableWidget* GradeDoResumo;
    QPushButton* BtnExportarResumo;
    QPushButton* BtnGrafico;  // TFrmGrafico of the summary
    QPushButton* BtnFechar;

    const Agrupamento& resumo() const { return resumo_; }
    // The summary's lines as they are shown, the header first.
    std::vector<QStringList> linhas() const;
    void filtrarPeloGrupo(int linha);
    void exportarPara(const QString& arquivo);

private:
    void agrupar();
    void exportar();

    TableDataset& dados_;
    Mensagens& mensagens_;
    Agrupamento resumo_;
};
