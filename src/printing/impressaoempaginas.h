#pragma once

#include <functional>

class FonteDePaginas;
class QPagedPaintDevice;

// Prints a printout onto a printer or PDF a page at a time, each page laid out just before it
// is painted, so that memory stays that of one page however long the printout. `aCadaPagina`
// is told the page just painted and the pages expected (an estimate until the layout reaches
// the end); when it answers false, printing stops there. Returns the pages painted.
int imprimirEmPaginas(FonteDePaginas& fonte, QPagedPaintDevice& dispositivo,
                      const std::function<bool(int, int)>& aCadaPagina = {});
