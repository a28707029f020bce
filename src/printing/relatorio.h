#pragma once

#include <QFont>
#include <QStringList>
#include <functional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The printout's report: lines of text, black on the paper, in Arial 10 pt, a line longer than
// the text block wrapped at word boundaries, the text running on to the next page until every
// line is out. An empty text gives one blank page. The same pages go to the preview, a printer
// and a PDF file. Pages start as A4 portrait with 10 mm margins; a size, orientation or margins
// the user picks in the print dialog are kept.
class Relatorio {
public:
    explicit Relatorio(QStringList linhas);

    // Gives a new printer the report's own page: A4 portrait, 10 mm margins.
    static void prepararPagina(QPagedPaintDevice& dispositivo);
    // About how many pages `linhas` lines take (long lines wrapping not counted), without
    // laying anything out.
    static int estimarPaginas(qsizetype linhas, QPagedPaintDevice& dispositivo);

    const QStringList& linhas() const { return linhas_; }
    // Lays the lines out for `dispositivo` (its resolution decides where lines wrap) and
    // returns the number of pages.
    int paginar(QPagedPaintDevice& dispositivo);
    // Paints every page onto `dispositivo`, a page at a time. `aCadaPagina` is told the page
    // just painted and the total; when it answers false, painting stops there. Returns the
    // pages painted.
    int imprimir(QPagedPaintDevice& dispositivo,
                 const std::function<bool(int, int)>& aCadaPagina = {});

    static QFont fonte();
    // The text block within the page's margins, in millimetres.
    static constexpr double kMargemMm = 10.0;
    static constexpr double kEsquerdaMm = 2.65;
    static constexpr double kTopoMm = 2.12;
    static constexpr double kLarguraMm = 184.41;

private:
    // A piece of one of the lines, as it stands on a page.
    struct LinhaVisual {
        int linha;
        int inicio;
        int tamanho;
    };

    void quebrar(int linha, const QFont& fonte, QPaintDevice& dispositivo, double largura);
    static double alturaUtil(QPagedPaintDevice& dispositivo);

    QStringList linhas_;
    std::vector<LinhaVisual> visuais_;
    std::vector<size_t> inicioDaPagina_;  // index into visuais_ of each page's first line
    double alturaDaLinha_ = 0;
    int dpi_ = 0;
};
