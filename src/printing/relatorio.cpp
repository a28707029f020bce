#include "relatorio.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace {

double pontos(double mm, int dpi)
{
    return mm / 25.4 * dpi;
}

}  // namespace

Relatorio::Relatorio(QStringList linhas) : linhas_(std::move(linhas)) {}

QFont Relatorio::fonte()
{
    // Arial where there is Arial; otherwise a face of the same widths, so that lines wrap at the
    // same places.
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")});
    f.setPointSizeF(10);
    return f;
}

void Relatorio::quebrar(int linha, const QFont& fonte, QPaintDevice& dispositivo, double largura)
{
    const QString& texto = linhas_[linha];
    if (QFontMetricsF(fonte, &dispositivo).horizontalAdvance(texto) <= largura) {
        visuais_.push_back({linha, 0, int(texto.size())});
        return;
    }
    QTextLayout layout(texto, fonte, &dispositivo);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(largura);
        visuais_.push_back({linha, l.textStart(), l.textLength()});
    }
    layout.endLayout();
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

int Relatorio::estimarPaginas(qsizetype linhas, QPagedPaintDevice& dispositivo)
{
    const double altura = QFontMetricsF(fonte(), &dispositivo).lineSpacing();
    const qsizetype porPagina = std::max<qsizetype>(1, qsizetype(alturaUtil(dispositivo) / altura));
    return int(std::max<qsizetype>(1, (linhas + porPagina - 1) / porPagina));
}

int Relatorio::paginar(QPagedPaintDevice& dispositivo)
{
    dpi_ = dispositivo.logicalDpiY();
    const QFont f = fonte();
    const QFontMetricsF medidas(f, &dispositivo);
    alturaDaLinha_ = medidas.lineSpacing();
    // The block keeps its width, but never runs off a narrower paper the user picked.
    const double largura =
        std::min(pontos(kLarguraMm, dispositivo.logicalDpiX()),
                 dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX()).width() -
                     pontos(kEsquerdaMm, dispositivo.logicalDpiX()));
    const double altura = alturaUtil(dispositivo);

    visuais_.clear();
    visuais_.reserve(size_t(linhas_.size()));
    for (int i = 0; i < linhas_.size(); ++i)
        quebrar(i, f, dispositivo, largura);
    const size_t porPagina = std::max<size_t>(1, size_t(altura / alturaDaLinha_));
    inicioDaPagina_.clear();
    for (size_t i = 0; i < visuais_.size(); i += porPagina)
        inicioDaPagina_.push_back(i);
    if (inicioDaPagina_.empty())
        inicioDaPagina_.push_back(0);  // the blank page of an empty text
    return int(inicioDaPagina_.size());
}

int Relatorio::imprimir(QPagedPaintDevice& dispositivo,
                        const std::function<bool(int, int)>& aCadaPagina)
{
    const int paginas = paginar(dispositivo);
    QPainter pintor(&dispositivo);
    pintor.setFont(fonte());
    pintor.setPen(Qt::black);  // paper is white, whatever the desktop's colours
    const QFontMetricsF medidas(fonte(), &dispositivo);
    const double esquerda = pontos(kEsquerdaMm, dispositivo.logicalDpiX());
    const double topo = pontos(kTopoMm, dpi_) + medidas.ascent();
    for (int p = 0; p < paginas; ++p) {
        if (p > 0)
            dispositivo.newPage();
        const size_t fim = p + 1 < paginas ? inicioDaPagina_[p + 1] : visuais_.size();
        double y = topo;
        for (size_t v = inicioDaPagina_[p]; v < fim; ++v, y += alturaDaLinha_) {
            const LinhaVisual& l = visuais_[v];
            pintor.drawText(QPointF(esquerda, y),
                            QStringView(linhas_[l.linha]).mid(l.inicio, l.tamanho).toString());
        }
        if (aCadaPagina && !aCadaPagina(p + 1, paginas))
            return p + 1;
    }
    return paginas;
}
