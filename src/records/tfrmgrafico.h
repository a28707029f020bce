#pragma once

#include "seriedografico.h"

#include <QDialog>

class Mensagens;
class QChart;
class QChartView;
class QComboBox;
class QPushButton;
class TableDataset;

// A chart of a summary: bars or a pie of the count or a sum by group, the twenty largest and
// "outros"; saved as a picture (PNG) or a PDF, or printed.
class TFrmGrafico : public QDialog {
    Q_OBJECT
public:
    TFrmGrafico(const Agrupamento& resumo, const TableDataset& dados, Mensagens& mensagens,
                QWidget* parent = nullptr);

    QComboBox* ComboForma;   // Barras / Pizza
    QComboBox* ComboMedida;  // Registros / Soma de …
    QChartView* Grafico;
    QPushButton* BtnSalvarGrafico;
    QPushButton* BtnImprimirGrafico;
    QPushButton* BtnFechar;

    // What the chart shows now, as its series holds it.
    std::vector<FatiaDoGrafico> fatias() const;
    // Writes the chart as a PNG or, by the name's ending, a PDF; false when it cannot.
    bool salvarEm(const QString& arquivo);

private:
    void desenhar();
    void salvar();
    void imprimir();

    const Agrupamento& resumo_;
    Mensagens& mensagens_;
};
