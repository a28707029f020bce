/*
 * Places records on sheets of labels by arithmetic alone: a label's position on its sheet gives
 * both its rectangle and its record, so no page depends on the one before and the page count is
 * exact from the start. comecar sets the scale and the sheet's corner, which pintar needs to turn
 * the format's millimetres into device pixels. A test sheet takes the same path through the
 * rectangles but draws outlines and numbers instead of records.
 */
#include "relatoriodeetiquetas.h"

#include "camposdaimpressao.h"
#include "relatorio.h"
#include "tabledataset.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <algorithm>

// A start beyond the sheet is brought back to its last label, and one below 1 to the first. The
// inner max keeps the upper bound from falling under the lower, which std::clamp does not allow.
RelatorioDeEtiquetas::RelatorioDeEtiquetas(const TableDataset& dados, FormatoDeEtiqueta formato,
                                           std::vector<int> campos, int inicio, bool teste)
    : dados_(dados),
      formato_(std::move(formato)),
      campos_(std::move(campos)),
      inicio_(std::clamp(inicio, 1, std::max(1, formato_.porFolha()))),
      teste_(teste)
{
}

void RelatorioDeEtiquetas::prepararPagina(QPagedPaintDevice& dispositivo,
                                          const FormatoDeEtiqueta& formato)
{
    dispositivo.setPageSize(QPageSize(formato.papel));
    dispositivo.setPageOrientation(QPageLayout::Portrait);
    dispositivo.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Positions run across, then down: with 3 columns, position 7 is column 1 of row 2, both from 0.
// The pitch is the label plus the gap, so the gaps lie only between labels.
QRectF RelatorioDeEtiquetas::retangulo(const FormatoDeEtiqueta& formato, int posicao)
{
    const int coluna = posicao % formato.colunas;
    const int linha = posicao / formato.colunas;
    return {formato.margemEsquerda + coluna * (formato.largura + formato.espacoHorizontal),
            formato.margemSuperior + linha * (formato.altura + formato.espacoVertical),
            formato.largura, formato.altura};
}

void RelatorioDeEtiquetas::comecar(QPagedPaintDevice& dispositivo)
{
    // One scale, from the horizontal resolution, serves both axes, and the rectangles below are
    // asked for at that same resolution.
    porMm_ = dispositivo.logicalDpiX() / 25.4;
    // A printer that cannot print to the edge keeps margins of its own: positions still count
    // from the sheet's corner.
    const QPageLayout pagina = dispositivo.pageLayout();
    const QRect inteira = pagina.fullRectPixels(dispositivo.logicalDpiX());
    const QRect util = pagina.paintRectPixels(dispositivo.logicalDpiX());
    // The painter's origin is the corner of the printable area. If that starts 50 pixels into the
    // sheet, the origin becomes -50 and pintar moves back to the paper's edge.
    origemX_ = inteira.left() - util.left();
    origemY_ = inteira.top() - util.top();
}

int RelatorioDeEtiquetas::folhas() const
{
    if (teste_)
        return 1;
    // The labels skipped on the first sheet count as used: 30 records from label 5 take 34
    // positions, which at 16 a sheet make (34 + 15) / 16 = 3 sheets. Without records there is
    // still one sheet.
    const qsizetype posicoes = inicio_ - 1 + dados_.recordCount();
    return int(std::max<qsizetype>(1, (posicoes + formato_.porFolha() - 1) / formato_.porFolha()));
}

bool RelatorioDeEtiquetas::proximaPagina()
{
    return conhecidas() < folhas();
}

int RelatorioDeEtiquetas::estimar() const
{
    return folhas();
}

void RelatorioDeEtiquetas::pintarEtiqueta(QPainter& pintor, const QRectF& area, qsizetype registro)
{
    QStringList linhas;
    for (int c : campos_) {
        const Campo campo = impressao::semMascara(dados_.field(c));
        linhas += impressao::linhasDoTexto(
            impressao::valorImpresso(campo, dados_.textAt(int(registro), c)));
    }
    const QRectF dentro = area.adjusted(kFolgaInterna * porMm_, kFolgaInterna * porMm_,
                                        -kFolgaInterna * porMm_, -kFolgaInterna * porMm_);
    // 10 points, smaller when the lines would not fit the label's height (never below 6).
    QFont fonte = Relatorio::fonte();
    double altura = QFontMetricsF(fonte, pintor.device()).lineSpacing();
    // Ten lines of 12 in a height of 90 bring the font to 10 * 90 / 120 = 7.5 points. At the floor
    // of 6 the lines may still be too tall, and the clip below cuts them.
    if (!linhas.isEmpty() && altura * linhas.size() > dentro.height()) {
        fonte.setPointSizeF(std::max(6.0, 10 * dentro.height() / (altura * linhas.size())));
        altura = QFontMetricsF(fonte, pintor.device()).lineSpacing();
    }
    pintor.setFont(fonte);
    // Taken after the size is settled, so that lines are shortened by the widths they are drawn
    // with.
    const QFontMetricsF medidas(fonte, pintor.device());
    pintor.save();
    pintor.setClipRect(dentro);
    double y = dentro.top();
    for (const QString& l : linhas) {
        pintor.drawText(QRectF(dentro.left(), y, dentro.width(), altura),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        medidas.elidedText(l, Qt::ElideRight, dentro.width()));
        y += altura;
    }
    pintor.restore();
}

void RelatorioDeEtiquetas::pintar(int pagina, QPainter& pintor)
{
    pintor.save();
    pintor.setPen(Qt::black);
    pintor.translate(origemX_, origemY_);
    const auto emPontos = [this](const QRectF& mm) {
        return QRectF(mm.left() * porMm_, mm.top() * porMm_, mm.width() * porMm_,
                      mm.height() * porMm_);
    };
    if (teste_)
        pintor.setPen(QPen(Qt::black, 0.25 * porMm_));  // an outline the eye sees on paper
    for (int p = 0; p < formato_.porFolha(); ++p) {
        const QRectF area = emPontos(retangulo(formato_, p));
        if (teste_) {
            pintor.drawRect(area);
            pintor.setFont(Relatorio::fonte());
            pintor.drawText(area, Qt::AlignCenter, QString::number(p + 1));
            continue;
        }
        // With 16 labels a sheet and a start at label 5, position 4 of the first sheet gives
        // record 0 and position 0 of the second gives record 12. Negative results are the labels
        // already used, and results past the last record are the unused end; both stay blank.
        const qsizetype registro = qsizetype(pagina) * formato_.porFolha() + p - (inicio_ - 1);
        if (registro >= 0 && registro < dados_.recordCount())
            pintarEtiqueta(pintor, area, registro);
    }
    pintor.restore();
}
