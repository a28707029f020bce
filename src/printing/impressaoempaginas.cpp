#include "impressaoempaginas.h"

#include "fontedepaginas.h"

#include <QPagedPaintDevice>
#include <QPainter>

int imprimirEmPaginas(FonteDePaginas& fonte, QPagedPaintDevice& dispositivo,
                      const std::function<bool(int, int)>& aCadaPagina)
{
    fonte.preparar(dispositivo);
    QPainter pintor(&dispositivo);
    int pagina = 0;
    for (; fonte.existe(pagina); ++pagina) {
        if (pagina > 0)
            dispositivo.newPage();
        fonte.pintar(pagina, pintor);
        if (aCadaPagina && !aCadaPagina(pagina + 1, fonte.estimativa()))
            return pagina + 1;
    }
    return pagina;
}
