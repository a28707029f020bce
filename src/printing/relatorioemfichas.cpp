/*
 * Turns each record into one framed band, which the base class stacks into pages. medir fixes the
 * fonts, the names' column and the line breaker, and has to run before faixasDe, which wraps
 * values by them. A band carries its lines already broken and placed, so painting only draws; the
 * header and footer are drawn from the same line height that their reserved heights use.
 */
#include "relatorioemfichas.h"

#include "camposdaimpressao.h"
#include "relatorio.h"
#include "tabledataset.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace {

constexpr double kMoldura = 2.0;      // mm inside the frame
constexpr double kEntreFichas = 4.0;  // mm below each form

}  // namespace

RelatorioEmFichas::RelatorioEmFichas(const TableDataset& dados, QString cadastro, QDate data)
    : dados_(dados),
      cadastro_(std::move(cadastro)),
      data_(data),
      campos_(impressao::camposImpressos(dados))
{
}

// The names' width comes first because the values get what it leaves: on 190 mm, names of 40 leave
// 190 - 40 - 2 * 2 = 146 for a value.
void RelatorioEmFichas::medir(QPagedPaintDevice& dispositivo)
{
    fonte_ = Relatorio::fonte();
    negrito_ = fonte_;
    negrito_.setBold(true);
    linha_ = QFontMetricsF(fonte_, &dispositivo).lineSpacing();
    const QFontMetricsF medidas(negrito_, &dispositivo);
    colunaDosNomes_ = 0;
    for (int c : campos_)
        colunaDosNomes_ = std::max(
            colunaDosNomes_,
            medidas.horizontalAdvance(impressao::nomeImpresso(dados_.field(c)) + QLatin1Char(':')));
    // The names take at most a third of the width; a longer one wraps like a value.
    colunaDosNomes_ = std::min(colunaDosNomes_ + mm(3), largura() / 3);
    quebra_.emplace(fonte_, dispositivo, largura() - colunaDosNomes_ - 2 * mm(kMoldura));
}

qsizetype RelatorioEmFichas::itens() const
{
    return dados_.recordCount();
}

std::vector<PaginasEmFaixas::Faixa> RelatorioEmFichas::faixasDe(qsizetype item)
{
    struct Linha {
        double y;
        QString nome;  // on the first line of a field only
        QString valor;
    };
    std::vector<Linha> linhas;
    std::vector<QuebraDeLinhas::Pedaco> pedacos;
    // Each y counts from the band's own top, since the band is painted with its corner at the
    // origin.
    double y = mm(kMoldura);
    for (int c : campos_) {
        const Campo campo = impressao::semMascara(dados_.field(c));
        QString nome = impressao::nomeImpresso(campo) + QLatin1Char(':');
        for (const QString& l : impressao::linhasDoTexto(
                 impressao::valorImpresso(campo, dados_.textAt(int(item), c)))) {
            quebra_->quebrar(l, pedacos);
            for (const QuebraDeLinhas::Pedaco& p : pedacos) {
                // std::exchange gives the name to the field's first piece and empties it, so the
                // following pieces carry none and the name is printed once.
                linhas.push_back({y, std::exchange(nome, QString()), l.mid(p.inicio, p.tamanho)});
                y += linha_;
            }
        }
    }
    const double altura = y + mm(kMoldura);
    Faixa faixa;
    // The gap below belongs to the band but not to the frame, which is drawn with `altura` alone.
    faixa.altura = altura + mm(kEntreFichas);
    // The painter keeps `this` and reads the fonts and column width when it runs, so the band must
    // not outlive the report or a new medir.
    faixa.pintar = [this, linhas = std::move(linhas), altura](QPainter& pintor) {
        // One pixel short of the width, so that the right side falls inside the clip set around
        // the band.
        pintor.drawRect(QRectF(0, 0, largura() - 1, altura));
        const double x = mm(kMoldura);
        for (const Linha& l : linhas) {
            if (!l.nome.isEmpty()) {
                pintor.setFont(negrito_);
                pintor.drawText(QRectF(x, l.y, colunaDosNomes_, linha_),
                                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, l.nome);
            }
            pintor.setFont(fonte_);
            // The value was already broken to fit, so the rectangle only needs to be wide enough
            // not to cut it.
            pintor.drawText(QRectF(x + colunaDosNomes_, l.y, largura(), linha_),
                            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, l.valor);
        }
    };
    return {faixa};
}

void RelatorioEmFichas::pintarCabecalho(QPainter& pintor, int)
{
    QFont grande = negrito_;
    grande.setPointSizeF(12);
    pintor.setFont(grande);
    // The strip matches the 1.6 lines in alturaDoCabecalho, whose other 3 mm stay blank above the
    // first form.
    const QRectF faixa(0, 0, largura(), linha_ * 1.6);
    pintor.drawText(faixa, Qt::AlignLeft | Qt::AlignVCenter, cadastro_);
    pintor.setFont(fonte_);
    pintor.drawText(faixa, Qt::AlignRight | Qt::AlignVCenter,
                    data_.toString(QStringLiteral("dd/MM/yyyy")));
}

void RelatorioEmFichas::pintarRodape(QPainter& pintor, int pagina, int total, bool exato)
{
    pintor.setFont(fonte_);
    // The 2 mm left above the text are those alturaDoRodape adds to the line.
    pintor.drawText(QRectF(0, mm(2), largura(), linha_), Qt::AlignHCenter | Qt::AlignVCenter,
                    paginaDeTotal(pagina, total, exato));
}
