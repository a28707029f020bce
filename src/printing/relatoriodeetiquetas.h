#pragma once

#include "fontedepaginas.h"
#include "formatosdeetiquetas.h"

#include <QFont>
#include <vector>

class QPagedPaintDevice;
class TableDataset;

// Labels on a sheet: one for each record the dataset passes, its chosen fields one to a line
// (a value's line breaks kept), the first on label `inicio` of the first sheet (from 1, for a
// sheet already partly used), then across and down, sheet after sheet. A test page prints
// instead one sheet with every label's outline and number, to hold against the real sheet.
class RelatorioDeEtiquetas : public FonteDePaginas {
public:
    RelatorioDeEtiquetas(const TableDataset& dados, FormatoDeEtiqueta formato,
                         std::vector<int> campos, int inicio = 1, bool teste = false);

    // The format's paper, without margins: the positions count from the sheet's edge.
    static void prepararPagina(QPagedPaintDevice& dispositivo, const FormatoDeEtiqueta& formato);
    // Where label `posicao` (from 0) of a sheet lies, in millimetres from the sheet's corner.
    static QRectF retangulo(const FormatoDeEtiqueta& formato, int posicao);
    // Room kept inside a label's edge, in millimetres.
    static constexpr double kFolgaInterna = 2.0;

    void pintar(int pagina, QPainter& pintor) override;

protected:
    void comecar(QPagedPaintDevice& dispositivo) override;
    bool proximaPagina() override;
    int estimar() const override;

private:
    int folhas() const;
    void pintarEtiqueta(QPainter& pintor, const QRectF& area, qsizetype registro);

    const TableDataset& dados_;
    FormatoDeEtiqueta formato_;
    std::vector<int> campos_;
    int inicio_;
    bool teste_;
    double porMm_ = 1;
    double origemX_ = 0;  // the sheet's corner in the painter's coordinates
    double origemY_ = 0;
};
