/*
 * Cuts a run of bands into pages, one for each call of proximaPagina, and paints a page already
 * cut. Layout and painting share percorrer: the first walk has no callback and only finds where
 * the page ends, the second starts from the stored cursor and hands the bands out, so both must
 * meet the same heights. inicios_ holds where each page starts and fim_ where the next would. One
 * item's bands are kept at a time, and moving to another item asks faixasDe again.
 */
#include "paginasemfaixas.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

void PaginasEmFaixas::comecar(QPagedPaintDevice& dispositivo)
{
    dpi_ = dispositivo.logicalDpiY();
    const QRect area = dispositivo.pageLayout().paintRectPixels(dpi_);
    largura_ = area.width();
    altura_ = area.height();
    inicios_.clear();
    fim_ = {};
    itemGuardado_ = -1;
    faixasGuardadas_.clear();
    medir(dispositivo);
    alturaDoPrimeiro_ = 0;
    if (itens() > 0)
        for (const Faixa& f : faixas(0))
            alturaDoPrimeiro_ += f.altura;
}

const std::vector<PaginasEmFaixas::Faixa>& PaginasEmFaixas::faixas(qsizetype item)
{
    if (item != itemGuardado_) {
        faixasGuardadas_ = faixasDe(item);
        itemGuardado_ = item;
    }
    return faixasGuardadas_;
}

// Steps over items whose bands are used up, or that gave none, so that the cursor rests on a real
// band or past the last item.
void PaginasEmFaixas::assentar(Cursor& c)
{
    while (c.item < itens() && c.faixa >= int(faixas(c.item).size()))
        c = {c.item + 1, 0, 0};
}

PaginasEmFaixas::Cursor PaginasEmFaixas::percorrer(
    Cursor c, const std::function<void(const Faixa&, double, double, double)>& faixa)
{
    // At least a millimetre of room, so that a page always takes something.
    const double util = std::max(mm(1), altura_ - alturaDoCabecalho() - alturaDoRodape());
    double y = 0;
    assentar(c);
    while (c.item < itens()) {
        const Faixa f = faixas(c.item)[size_t(c.faixa)];
        // At the top of a page the band already has what it asks for; without y > 0 it would be
        // put off for ever.
        if (f.novaPagina && c.desde == 0 && y > 0)
            break;
        const double resta = f.altura - c.desde;
        if (resta <= util - y) {
            if (faixa)
                faixa(f, y, c.desde, resta);
            y += resta;
            c = {c.item, c.faixa + 1, 0};
            assentar(c);
            continue;
        }
        // On a page of 100 with 70 used, a band of 50 stops here; one of 130 prints 30 now and
        // goes on with desde at 30.
        if (y > 0 && f.altura <= util)
            break;  // goes whole to the next page
        // Taller than a page: as much as fits, the rest on the next.
        const double cabe = util - y;
        if (faixa)
            faixa(f, y, c.desde, cabe);
        c.desde += cabe;
        break;
    }
    return c;
}

bool PaginasEmFaixas::proximaPagina()
{
    if (!inicios_.empty() && fim_.item >= itens())
        return false;
    inicios_.push_back(fim_);
    fim_ = percorrer(fim_, {});
    return true;
}

int PaginasEmFaixas::estimar() const
{
    // Until a whole item is done, the first one's height stands for all. After that, 3 pages for
    // 40 of 100 items give 7.5, so 8.
    if (fim_.item == 0) {
        const double util = std::max(1.0, altura_ - alturaDoCabecalho() - alturaDoRodape());
        return int(std::max(1.0, std::ceil(double(itens()) * alturaDoPrimeiro_ / util)));
    }
    return int(std::ceil(double(conhecidas()) * double(itens()) / double(fim_.item)));
}

void PaginasEmFaixas::pintar(int pagina, QPainter& pintor)
{
    pintor.save();
    pintor.setPen(Qt::black);  // paper is white, whatever the desktop's colours
    pintarCabecalho(pintor, pagina);
    const double topo = alturaDoCabecalho();
    percorrer(inicios_[size_t(pagina)],
              [&](const Faixa& f, double y, double desde, double visivel) {
                  pintor.save();
                  pintor.setClipRect(QRectF(0, topo + y, largura_, visivel));
                  // The origin moves up by what earlier pages showed: a cut band is painted whole
                  // each time and the clip leaves only this page's part.
                  pintor.translate(0, topo + y - desde);
                  f.pintar(pintor);
                  pintor.restore();
              });
    pintor.save();
    pintor.translate(0, altura_ - alturaDoRodape());
    pintarRodape(pintor, pagina, completa() ? conhecidas() : estimativa(), completa());
    pintor.restore();
    pintor.restore();
}

QString PaginasEmFaixas::paginaDeTotal(int pagina, int total, bool exato)
{
    const QLocale local;
    return (exato ? QCoreApplication::translate("PaginasEmFaixas", "Página %1 de %2")
                  : QCoreApplication::translate("PaginasEmFaixas", "Página %1 de cerca de %2"))
        .arg(local.toString(pagina + 1), local.toString(total));
}
