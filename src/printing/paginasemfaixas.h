#pragma once

#include "fontedepaginas.h"

#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// A printout made of bands stacked down the page (a record's line, a group's heading, a form),
// between a header and a footer that every page repeats. A band that does not fit in what is
// left of a page goes whole to the next one; only a band taller than a whole page is cut, and
// runs on over the pages it needs. The bands come from items (records, and one more at the
// end for totals), each giving its bands only when it is reached.
class PaginasEmFaixas : public FonteDePaginas {
public:
    struct Faixa {
        double altura = 0;  // device pixels
        // Paints the band with its top left corner at the origin.
        std::function<void(QPainter&)> pintar;
        bool novaPagina = false;  // starts on a page of its own
    };

    void pintar(int pagina, QPainter& pintor) override;

protected:
    // Measures for the device; `largura()` and the rest are already set.
    virtual void medir(QPagedPaintDevice& dispositivo) = 0;
    virtual qsizetype itens() const = 0;
    virtual std::vector<Faixa> faixasDe(qsizetype item) = 0;
    virtual double alturaDoCabecalho() const { return 0; }
    virtual double alturaDoRodape() const { return 0; }
    virtual void pintarCabecalho(QPainter&, int /*pagina*/) {}
    // `total` is exact when `exato`, an estimate otherwise.
    virtual void pintarRodape(QPainter&, int /*pagina*/, int /*total*/, bool /*exato*/) {}

    // "Página 3 de 12", or "de cerca de 12" while the count is an estimate.
    static QString paginaDeTotal(int pagina, int total, bool exato);
    double largura() const { return largura_; }
    double altura() const { return altura_; }
    int dpi() const { return dpi_; }
    double mm(double milimetros) const { return milimetros / 25.4 * dpi_; }

private:
    struct Cursor {
        qsizetype item = 0;
        int faixa = 0;
        double desde = 0;  // how much of a band cut at a page's end is already printed
    };

    void comecar(QPagedPaintDevice& dispositivo) final;
    bool proximaPagina() final;
    int estimar() const final;
    // Walks one page from `inicio`, handing each band to `faixa` with its place on the page,
    // the part of it already printed and the height that fits; returns the next page's start.
    Cursor percorrer(
        Cursor inicio,
        const std::function<void(const Faixa&, double y, double desde, double visivel)>& faixa);
    void assentar(Cursor& c);
    const std::vector<Faixa>& faixas(qsizetype item);

    double largura_ = 0;
    double altura_ = 0;
    int dpi_ = 96;
    std::vector<Cursor> inicios_;
    Cursor fim_;
    qsizetype itemGuardado_ = -1;
    std::vector<Faixa> faixasGuardadas_;
    double alturaDoPrimeiro_ = 0;
};
