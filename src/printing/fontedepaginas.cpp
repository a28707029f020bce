/*
 * Drives page-by-page layout for subclasses: preparar resets the count and calls comecar when the
 * page has changed, and avancar and existe then pull pages through proximaPagina until it answers
 * false.
 */
#include "fontedepaginas.h"

#include <QPagedPaintDevice>
#include <algorithm>

bool FonteDePaginas::mesmaPagina(QPagedPaintDevice& dispositivo) const
{
    const QRect area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiY());
    return preparada_ && dpiX_ == dispositivo.logicalDpiX() && dpiY_ == dispositivo.logicalDpiY() &&
           largura_ == area.width() && altura_ == area.height();
}

void FonteDePaginas::preparar(QPagedPaintDevice& dispositivo)
{
    if (mesmaPagina(dispositivo))
        return;
    const QRect area = dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiY());
    dpiX_ = dispositivo.logicalDpiX();
    dpiY_ = dispositivo.logicalDpiY();
    largura_ = area.width();
    altura_ = area.height();
    preparada_ = true;
    conhecidas_ = 0;
    completa_ = false;
    comecar(dispositivo);
}

bool FonteDePaginas::avancar(int paginas)
{
    // The end shows only when a further page is asked for: from the start of a 3-page printout,
    // avancar(3) still returns true and the next call false.
    for (int i = 0; i < paginas && !completa_; ++i) {
        if (proximaPagina())
            ++conhecidas_;
        else
            completa_ = true;
    }
    return !completa_;
}

bool FonteDePaginas::existe(int pagina)
{
    while (conhecidas_ <= pagina && !completa_)
        avancar(1);
    return pagina >= 0 && pagina < conhecidas_;
}

int FonteDePaginas::estimativa() const
{
    if (completa_)
        return conhecidas_;
    // While the end is not reached, one page more than those known is the least expected.
    return std::max(conhecidas_ + 1, estimar());
}
