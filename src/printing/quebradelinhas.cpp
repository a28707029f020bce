/*
 * Splits a text into pieces that fit a width, first by adding up stored character widths and, when
 * that sum cannot vouch for the fit, by measuring and then laying out the text.
 */
#include "quebradelinhas.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace {

// Room left for what shaping adds over the characters' own widths (a kerning pair that
// widens), so that a line said to fit always does when measured.
constexpr double kFolga = 0.97;

}  // namespace

QuebraDeLinhas::QuebraDeLinhas(const QFont& fonte, QPaintDevice& dispositivo, double largura)
    : fonte_(fonte), dispositivo_(&dispositivo), largura_(largura)
{
    const QFontMetricsF medidas(fonte_, dispositivo_);
    // A width of -1 marks a character that must not be added up; one of them sends the whole text
    // to be measured.
    for (char16_t c = 0x20; c < larguras_.size(); ++c)
        larguras_[c] = (c >= 0x7f && c < 0xa0) ? -1.0f : float(medidas.horizontalAdvance(QChar(c)));
    for (char16_t c = 0; c < 0x20; ++c)
        larguras_[c] = -1.0f;  // control characters: measured
}

bool QuebraDeLinhas::cabeSemMedir(const QString& texto) const
{
    // For a width of 1000, a sum of 970 is accepted; 980 is not refused, only measured.
    const double limite = largura_ * kFolga;
    double soma = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= larguras_.size() || larguras_[u] < 0)
            return false;
        soma += larguras_[u];
        if (soma > limite)
            return false;
    }
    return true;
}

void QuebraDeLinhas::quebrar(const QString& texto, std::vector<Pedaco>& pedacos) const
{
    pedacos.clear();
    // An empty text sums to nothing and leaves here as the piece {0, 0}.
    if (cabeSemMedir(texto) ||
        QFontMetricsF(fonte_, dispositivo_).horizontalAdvance(texto) <= largura_) {
        pedacos.push_back({0, int(texto.size())});
        return;
    }
    QTextLayout layout(texto, fonte_, dispositivo_);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        // The width decides how much text the line takes, so it is set before the start and length
        // are read.
        l.setLineWidth(largura_);
        pedacos.push_back({l.textStart(), l.textLength()});
    }
    layout.endLayout();
}
