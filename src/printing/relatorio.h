#pragma once

#include "fontedepaginas.h"
#include "memodaimpressao.h"
#include "quebradelinhas.h"

#include <QFont>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QPagedPaintDevice;
class QPainter;

// The printout's report: lines of text, black on the paper, in Arial 10 pt, a line longer than
// the text block wrapped at word boundaries, the text running on to the next page until every
// line is out. An empty text gives one blank page. The same pages go to the preview, a printer
// and a PDF file. Pages start as A4 portrait with 10 mm margins; a size, orientation or margins
// the user picks in the print dialog are kept.
//
// Every line takes the same height, so a page holds a fixed number of lines and is found by
// walking the lines from the previous page's start; nothing is laid out beyond the pages asked
// for, and a page's lines are made again from the memo when it is painted.
class Relatorio : public FonteDePaginas {
public:
    explicit Relatorio(QStringList linhas);
    explicit Relatorio(MemoDaImpressao memo);

    // Gives a new printer the report's own page: A4 portrait, 10 mm margins.
    static void prepararPagina(QPagedPaintDevice& dispositivo);
    // About how many pages `linhas` lines take (long lines wrapping not counted), without
    // laying anything out.
    static int estimarPaginas(qsizetype linhas, QPagedPaintDevice& dispositivo);

    // Lays every page out for `dispositivo` (its resolution decides where lines wrap) and
    // returns the number of pages.
    int paginar(QPagedPaintDevice& dispositivo);
    // Paints every page onto `dispositivo`, a page at a time. `aCadaPagina` is told the page
    // just painted and the pages expected; when it answers false, painting stops there.
    // Returns the pages painted.
    int imprimir(QPagedPaintDevice& dispositivo,
                 const std::function<bool(int, int)>& aCadaPagina = {});

    void pintar(int pagina, QPainter& pintor) override;

    static QFont fonte();
    // The text block within the page's margins, in millimetres.
    static constexpr double kMargemMm = 10.0;
    static constexpr double kEsquerdaMm = 2.65;
    static constexpr double kTopoMm = 2.12;
    static constexpr double kLarguraMm = 184.41;

protected:
    void comecar(QPagedPaintDevice& dispositivo) override;
    bool proximaPagina() override;
    int estimar() const override;

private:
    // Where a page starts: a block, a line in it and a piece of that line as wrapped.
    struct Posicao {
        qsizetype bloco = 0;
        int linha = 0;
        int pedaco = 0;
    };

    // Walks one page's lines from `inicio`, handing each piece to `linha` (may be empty), and
    // returns where the next page starts.
    Posicao percorrer(Posicao inicio, const std::function<void(QStringView)>& linha);
    // Skips blocks and lines already used up; at the end, the block is past the last.
    void assentar(Posicao& p);
    const QStringList& linhasDoBloco(qsizetype bloco);
    static double alturaUtil(QPagedPaintDevice& dispositivo);

    MemoDaImpressao memo_;
    std::optional<QuebraDeLinhas> quebra_;
    std::vector<Posicao> inicios_;  // of each page laid out
    Posicao fim_;                   // after the last page laid out
    int porPagina_ = 1;
    double alturaDaLinha_ = 0;
    double esquerda_ = 0;
    double topo_ = 0;
    qsizetype blocoGuardado_ = -1;
    QStringList linhasGuardadas_;
    std::vector<QuebraDeLinhas::Pedaco> pedacos_;
};
