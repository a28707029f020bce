#pragma once

class QPagedPaintDevice;
class QPainter;

// A printout as pages laid out only as far as they are asked for, each painted only when it is
// shown or printed, so that the first page of a long printout costs what one page costs. The
// number of pages is estimated until the layout has reached the end, and then exact.
class FonteDePaginas {
public:
    virtual ~FonteDePaginas() = default;

    // Measures the printout for the device's page (size, margins, resolution). Pages already
    // laid out for the same page are kept; for another page they are laid out again.
    void preparar(QPagedPaintDevice& dispositivo);
    // Whether page `pagina` (from 0) exists, laying the pages out as far as it.
    bool existe(int pagina);
    // Lays out up to `paginas` more pages; false when the end was reached.
    bool avancar(int paginas);
    int conhecidas() const { return conhecidas_; }
    bool completa() const { return completa_; }
    // Exact once complete; until then an estimate, never below the pages already laid out.
    int estimativa() const;
    // Whether a page shows the number of pages (a footer "Página 3 de 12"): then the layout
    // reaches the end before the first page is printed.
    virtual bool precisaDoTotal() const { return false; }
    // Paints the page, laid out already, in the device's coordinates of its paint rectangle.
    virtual void pintar(int pagina, QPainter& pintor) = 0;

protected:
    // Sets up for the device's page and forgets every page laid out before.
    virtual void comecar(QPagedPaintDevice& dispositivo) = 0;
    // Lays out the next page; false when there is none left. A printout with nothing to print
    // still has its one blank page.
    virtual bool proximaPagina() = 0;
    // Pages the whole printout is likely to take, from what was laid out so far.
    virtual int estimar() const = 0;

private:
    bool mesmaPagina(QPagedPaintDevice& dispositivo) const;

    int conhecidas_ = 0;
    bool completa_ = false;
    bool preparada_ = false;
    // What the layout was made for: resolution and paint rectangle in device pixels.
    int dpiX_ = 0;
    int dpiY_ = 0;
    int largura_ = 0;
    int altura_ = 0;
};
