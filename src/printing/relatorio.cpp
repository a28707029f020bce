/*
 * Turns a memo's lines into pages of a fixed number of wrapped lines. comecar measures the device
 * and resets the walk, proximaPagina records where each page starts, and pintar repeats the same
 * walk from that start, this time drawing. Positions are a block, a line and a wrapped piece, so a
 * page can begin in the middle of a long line. The last block read is kept, because consecutive
 * lines mostly come from the same one.
 */
#include "relatorio.h"

#include "impressaoempaginas.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

double pontos(double mm, int dpi)
{
    return mm / 25.4 * dpi;
}

// An empty list leaves the memo with no block at all, not with one empty block.
MemoDaImpressao umBloco(QStringList linhas)
{
    MemoDaImpressao memo;
    if (!linhas.isEmpty())
        memo.append(std::move(linhas));
    return memo;
}

}  // namespace

Relatorio::Relatorio(QStringList linhas) : Relatorio(umBloco(std::move(linhas))) {}

Relatorio::Relatorio(MemoDaImpressao memo) : memo_(std::move(memo)) {}

QFont Relatorio::fonte()
{
    // Arial where there is Arial; otherwise a face of the same widths, so that lines wrap at the
    // same places.
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(10);
    return f;
}

void Relatorio::prepararPagina(QPagedPaintDevice& dispositivo)
{
    dispositivo.setPageSize(QPageSize(QPageSize::A4));
    dispositivo.setPageOrientation(QPageLayout::Portrait);
    dispositivo.setPageMargins(QMarginsF(kMargemMm, kMargemMm, kMargemMm, kMargemMm),
                               QPageLayout::Millimeter);
}

double Relatorio::alturaUtil(QPagedPaintDevice& dispositivo)
{
    const int dpi = dispositivo.logicalDpiY();
    return dispositivo.pageLayout().paintRectPixels(dpi).height() - pontos(kTopoMm, dpi);
}

// The division rounds up: at 60 lines a page, 121 lines give (121 + 59) / 60 = 3. No lines still
// give one page.
int Relatorio::estimarPaginas(qsizetype linhas, QPagedPaintDevice& dispositivo)
{
    const double altura = QFontMetricsF(fonte(), &dispositivo).lineSpacing();
    const qsizetype porPagina = std::max<qsizetype>(1, qsizetype(alturaUtil(dispositivo) / altura));
    return int(std::max<qsizetype>(1, (linhas + porPagina - 1) / porPagina));
}

void Relatorio::comecar(QPagedPaintDevice& dispositivo)
{
    const int dpiX = dispositivo.logicalDpiX();
    const int dpiY = dispositivo.logicalDpiY();
    const QFontMetricsF medidas(fonte(), &dispositivo);
    alturaDaLinha_ = medidas.lineSpacing();
    // The block keeps its width, but never runs off a narrower paper the user picked.
    const double largura =
        std::min(pontos(kLarguraMm, dpiX), dispositivo.pageLayout().paintRectPixels(dpiX).width() -
                                               pontos(kEsquerdaMm, dpiX));
    // Made again for each device, as the character widths it stores hold for one resolution only.
    quebra_.emplace(fonte(), dispositivo, largura);
    porPagina_ = std::max(1, int(alturaUtil(dispositivo) / alturaDaLinha_));
    esquerda_ = pontos(kEsquerdaMm, dpiX);
    // drawText takes the baseline, not the top of the line, hence the ascent.
    topo_ = pontos(kTopoMm, dpiY) + medidas.ascent();
    inicios_.clear();
    fim_ = {};
    blocoGuardado_ = -1;
}

// The reference holds only until another block is asked for, which overwrites the stored lines.
const QStringList& Relatorio::linhasDoBloco(qsizetype bloco)
{
    if (bloco != blocoGuardado_) {
        linhasGuardadas_ = memo_.bloco(bloco);
        blocoGuardado_ = bloco;
    }
    return linhasGuardadas_;
}

void Relatorio::assentar(Posicao& p)
{
    // A loop, not a single step, because blocks without lines may follow one another.
    while (p.bloco < memo_.blocos() && p.linha >= linhasDoBloco(p.bloco).size())
        p = {p.bloco + 1, 0, 0};
}

Relatorio::Posicao Relatorio::percorrer(Posicao p, const std::function<void(QStringView)>& linha)
{
    int usadas = 0;
    assentar(p);
    while (usadas < porPagina_ && p.bloco < memo_.blocos()) {
        // A copy that outlives the stored block; the views given to `linha` point into it and end
        // with this turn of the loop.
        const QString texto = linhasDoBloco(p.bloco)[p.linha];
        // The line is wrapped from its beginning even when the page starts partway through it,
        // since p.pedaco counts from the first piece.
        quebra_->quebrar(texto, pedacos_);
        // With 58 of 60 lines used, a line of 5 pieces gives two here and the next page starts at
        // its third, pedaco 2.
        for (; p.pedaco < int(pedacos_.size()) && usadas < porPagina_; ++p.pedaco, ++usadas)
            if (linha)
                linha(QStringView(texto).mid(pedacos_[size_t(p.pedaco)].inicio,
                                             pedacos_[size_t(p.pedaco)].tamanho));
        // False only when the page filled up first; the position then stays on this line for the
        // next page.
        if (p.pedaco == int(pedacos_.size())) {
            p = {p.bloco, p.linha + 1, 0};
            assentar(p);
        }
    }
    return p;
}

bool Relatorio::proximaPagina()
{
    // The first page always exists: an empty text prints one blank page.
    if (!inicios_.empty() && fim_.bloco >= memo_.blocos())
        return false;
    inicios_.push_back(fim_);
    fim_ = percorrer(fim_, {});
    return true;
}

int Relatorio::estimar() const
{
    // No block is finished yet, so there is nothing to divide by and the memo's own estimate
    // serves. Later, 3 pages for 2 of 5 blocks give 7.5 + 0.999, cut to 8.
    if (fim_.bloco == 0)
        return int(std::max<qsizetype>(1, (memo_.linhasEstimadas() + porPagina_ - 1) / porPagina_));
    // The pages so far, for the blocks so far, stretched to every block.
    return int(double(conhecidas()) * double(memo_.blocos()) / double(fim_.bloco) + 0.999);
}

void Relatorio::pintar(int pagina, QPainter& pintor)
{
    pintor.save();
    pintor.setFont(fonte());
    pintor.setPen(Qt::black);  // paper is white, whatever the desktop's colours
    double y = topo_;
    // The walk is the one that laid the page out, so it stops at the same piece where the next
    // page begins.
    percorrer(inicios_[size_t(pagina)], [&](QStringView texto) {
        pintor.drawText(QPointF(esquerda_, y), texto.toString());
        y += alturaDaLinha_;
    });
    pintor.restore();
}

int Relatorio::paginar(QPagedPaintDevice& dispositivo)
{
    preparar(dispositivo);
    while (avancar(1000)) {
    }
    return conhecidas();
}

int Relatorio::imprimir(QPagedPaintDevice& dispositivo,
                        const std::function<bool(int, int)>& aCadaPagina)
{
    return imprimirEmPaginas(*this, dispositivo, aCadaPagina);
}
