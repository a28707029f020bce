#include "impressaoempaginas.h"

#include "fontedepaginas.h"

#include <QPagedPaintDevice>
#include <QPainter>

int imprimirEmPaginas(FonteDePaginas& fonte, QPagedPaintDevice& dispositivo,
                      const std::function<bool(int, int)>& aCadaPagina)
{
    fonte.preparar(dispositivo);
    // Pages that name their number need it exact before the first is printed; laying them out
    // costs a fraction of painting them.
    if (fonte.precisaDoTotal())
        while (fonte.avancar(50))
            if (aCadaPagina && !aCadaPagina(0, fonte.estimativa()))
                return 0;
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
