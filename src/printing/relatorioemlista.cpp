/*
 * Prints records as rows of a table, with headings and sums when they are grouped. The constructor
 * settles the print order once; medir then sizes the columns for the device, and faixasDe turns
 * each position in that order into its bands, with one more item for the grand total. Two
 * numberings run through the code: a position in the print order and a record's index in the
 * dataset, joined by registroNaOrdem. Bands point into colunas_ and read the fonts when painted,
 * so they hold only until the next medir.
 */
#include "relatorioemlista.h"

#include "relatorio.h"
#include "tabledataset.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <numeric>

namespace {

// Records measured for the columns' widths: the first ones and a spread over the rest, so that
// a million records are sized by a few thousand.
constexpr qsizetype kAmostra = 2000;
// No column grows past this, in millimetres: longer texts wrap.
constexpr double kLarguraMaxima = 90;
// The floor, in millimetres, both for a natural width and for a text column being narrowed.
constexpr double kLarguraMinima = 12;
// Millimetres between neighbours; nothing is added after the last column, so n columns take n - 1
// gaps.
constexpr double kEntreColunas = 4;

QFont fonteDaLista(double pontos, bool negrito = false)
{
    QFont f = Relatorio::fonte();
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    return f;
}

// Up to 1999 records all are taken. Of a million, the first 1000 and then every 1000th make 1999.
// The indices rise and none comes twice.
std::vector<qsizetype> amostra(qsizetype registros)
{
    std::vector<qsizetype> escolhidos;
    const qsizetype primeiros = std::min(registros, kAmostra / 2);
    for (qsizetype i = 0; i < primeiros; ++i)
        escolhidos.push_back(i);
    const qsizetype passo = std::max<qsizetype>(1, registros / (kAmostra / 2));
    for (qsizetype i = primeiros; i < registros; i += passo)
        escolhidos.push_back(i);
    return escolhidos;
}

}  // namespace

RelatorioEmLista::RelatorioEmLista(const TableDataset& dados, OpcoesDaLista opcoes)
    : dados_(dados), opcoes_(std::move(opcoes))
{
    // Done once, here: a new device measures the columns again but keeps this order, so records
    // changed afterwards would not be regrouped.
    agruparRegistros();
}

// Sorts by counting, in two passes over the records. For the values B, A, B the groups are B and A
// with sizes 2 and 1, inicios_ becomes {0, 2, 3} and ordem_ {0, 2, 1}: both B records, then A.
void RelatorioEmLista::agruparRegistros()
{
    const qsizetype registros = dados_.recordCount();
    if (opcoes_.agrupar < 0) {
        // One group holds everything, and ordem_ stays empty, which registroNaOrdem takes as the
        // dataset's own order.
        inicios_ = {0, registros};
        return;
    }
    // Each group where its first record comes; within it, the records in their order.
    QHash<QString, int> grupos;
    std::vector<int> grupoDoRegistro(static_cast<size_t>(registros));
    std::vector<qsizetype> tamanhos;
    for (qsizetype r = 0; r < registros; ++r) {
        // Groups are told apart by the text as the dataset gives it, before it is formatted for
        // print; two texts that print alike but differ here make two groups.
        const QString valor = dados_.textAt(int(r), opcoes_.agrupar);
        auto onde = grupos.constFind(valor);
        if (onde == grupos.constEnd()) {
            // A new value takes the next number, so group numbers follow the first appearance.
            onde = grupos.insert(valor, int(tamanhos.size()));
            tamanhos.push_back(0);
        }
        grupoDoRegistro[size_t(r)] = *onde;
        ++tamanhos[size_t(*onde)];
    }
    // Running sums of the sizes, with one entry more than there are groups: group g covers the
    // positions from inicios_[g] up to, but not including, inicios_[g + 1].
    inicios_.assign(1, 0);
    for (qsizetype t : tamanhos)
        inicios_.push_back(inicios_.back() + t);
    // The next free position of each group, starting at the group's beginning; the last entry of
    // inicios_ is an end, not a group, and is left out.
    std::vector<qsizetype> proximo(inicios_.begin(), inicios_.end() - 1);
    ordem_.resize(size_t(registros));
    // Going through the records in rising order is what keeps each group's records in their own
    // order.
    for (qsizetype r = 0; r < registros; ++r)
        ordem_[size_t(proximo[size_t(grupoDoRegistro[size_t(r)])]++)] = uint32_t(r);
    // Without records the sums leave a lone 0; the second entry keeps the rule that a start is
    // followed by an end.
    if (registros == 0)
        inicios_ = {0, 0};
}

qsizetype RelatorioEmLista::registroNaOrdem(qsizetype i) const
{
    return ordem_.empty() ? i : qsizetype(ordem_[size_t(i)]);
}

// upper_bound finds the first start after i, and the group is the one before it. With {0, 2, 3},
// position 1 gives entry 1 and so group 0; position 2 gives entry 2 and so group 1. The position
// must be below the last entry, or the answer is one past the last group.
int RelatorioEmLista::grupoDe(qsizetype i) const
{
    return int(std::upper_bound(inicios_.begin(), inicios_.end(), i) - inicios_.begin()) - 1;
}

// The widths come back in millimetres, not pixels, so that pedePaisagem can compare them with the
// paper; medir converts them for its device. Only the sampled records are read, and a longer text
// outside the sample wraps in its column.
std::vector<double> RelatorioEmLista::largurasNaturais(const TableDataset& dados,
                                                       const std::vector<int>& colunas,
                                                       QPaintDevice& dispositivo)
{
    const QFontMetricsF medidas(fonteDaLista(9), &dispositivo);
    const QFontMetricsF negrito(fonteDaLista(9, true), &dispositivo);
    const double porMm = dispositivo.logicalDpiX() / 25.4;
    const std::vector<qsizetype> escolhidos = amostra(dados.recordCount());
    std::vector<double> larguras;
    for (int c : colunas) {
        const Campo campo = impressao::semMascara(dados.field(c));
        // The column's name is printed in bold, so it is measured in bold and sets the least its
        // values can ask for.
        double maior = negrito.horizontalAdvance(impressao::nomeImpresso(campo));
        double valores = 0;
        for (qsizetype r : escolhidos)
            for (const QString& l : impressao::linhasDoTexto(
                     impressao::valorImpresso(campo, dados.textAt(int(r), c), true)))
                valores = std::max(valores, medidas.horizontalAdvance(l));
        // A sum of many values takes a few digits more than the widest of them.
        if (impressao::somavel(campo.tipo))
            valores += negrito.horizontalAdvance(QStringLiteral("0.000"));
        maior = std::max(maior, valores);
        // Half a millimetre is added before the limits: 8 mm becomes 12, 40 becomes 40.5 and 120
        // becomes 90.
        larguras.push_back(std::clamp(maior / porMm + 0.5, kLarguraMinima, kLarguraMaxima));
    }
    return larguras;
}

bool RelatorioEmLista::pedePaisagem(const TableDataset& dados, const std::vector<int>& colunas)
{
    // This printer serves only as something to measure on; nothing is painted on it.
    QPrinter medida(QPrinter::HighResolution);
    prepararPagina(medida, false);
    const std::vector<double> larguras = largurasNaturais(dados, colunas, medida);
    const double total = std::accumulate(larguras.begin(), larguras.end(), 0.0) +
                         kEntreColunas * double(std::max<size_t>(1, larguras.size()) - 1);
    // A4 upright is 210 mm wide and the margins take 10 on each side. Six columns of 30 mm with
    // five gaps of 4 need 200, so they ask for landscape.
    return total > 190.0;
}

void RelatorioEmLista::prepararPagina(QPagedPaintDevice& dispositivo, bool paisagem)
{
    Relatorio::prepararPagina(dispositivo);
    // After the report's own page, which sets portrait and would undo a landscape chosen earlier.
    dispositivo.setPageOrientation(paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void RelatorioEmLista::medir(QPagedPaintDevice& dispositivo)
{
    // Kept because totais measures its label when a band is made, well after this call; the device
    // must still exist then.
    dispositivo_ = &dispositivo;
    fonte_ = fonteDaLista(9);
    negrito_ = fonteDaLista(9, true);
    titulo_ = fonteDaLista(13, true);
    const QFontMetricsF medidas(fonte_, &dispositivo);
    linha_ = medidas.lineSpacing();
    folga_ = mm(0.8);

    // The natural widths, the text columns narrowed (never below their minimum) when together
    // they are wider than the page.
    std::vector<double> larguras = largurasNaturais(dados_, opcoes_.colunas, dispositivo);
    const double entre = mm(kEntreColunas);
    // The gaps are set aside first and never shrink. The inner max keeps the unsigned subtraction
    // from wrapping round when there are no columns.
    const double disponivel = largura() - entre * double(std::max<size_t>(1, larguras.size()) - 1);
    for (double& l : larguras)
        l = mm(l);
    double soma = std::accumulate(larguras.begin(), larguras.end(), 0.0);
    if (soma > disponivel) {
        // What the columns not aligned to the right can give up, each down to its minimum;
        // right-aligned ones keep their width at this stage, since a number broken over two lines
        // is hard to read.
        double encolhivel = 0;
        for (size_t i = 0; i < larguras.size(); ++i)
            if (!impressao::alinhadoADireita(dados_.field(opcoes_.colunas[i]).tipo))
                encolhivel += larguras[i] - mm(kLarguraMinima);
        // The share of that room each text column keeps. With 190 available and 220 wanted,
        // columns of 72 and 52 over a minimum of 12 can give 60 + 40 = 100; the factor is 1 - 30 /
        // 100 = 0.7, and they become 54 and 40, just 30 less. The max stops at the minimum when
        // the excess is larger than the room, and a factor of 1 avoids dividing by zero.
        const double fator =
            encolhivel > 0 ? std::max(0.0, 1 - (soma - disponivel) / encolhivel) : 1;
        for (size_t i = 0; i < larguras.size(); ++i)
            if (!impressao::alinhadoADireita(dados_.field(opcoes_.colunas[i]).tipo))
                larguras[i] = mm(kLarguraMinima) + (larguras[i] - mm(kLarguraMinima)) * fator;
        // Summed again, since the narrowing may have stopped at the minimum. The scaling that
        // follows spares no column, so text columns can then end up below that minimum.
        soma = std::accumulate(larguras.begin(), larguras.end(), 0.0);
        if (soma > disponivel)  // numbers alone too wide: every column its share
            for (double& l : larguras)
                l *= disponivel / soma;
    }
    // Rebuilt from nothing, as medir runs for each new device. Stored bands point to the old
    // columns, and comecar has already dropped them when it gets here.
    colunas_.clear();
    double x = 0;
    for (size_t i = 0; i < larguras.size(); ++i) {
        const int campo = opcoes_.colunas[i];
        Coluna c{campo, impressao::semMascara(dados_.field(campo)), 0, 0, false, false, {}};
        c.x = x;
        c.largura = larguras[i];
        c.direita = impressao::alinhadoADireita(c.forma.tipo);
        c.somada = impressao::somavel(c.forma.tipo);
        // Each column wraps by its own final width, so the breaker is made only after the
        // narrowing.
        c.quebra.emplace(fonte_, dispositivo, c.largura);
        colunas_.push_back(std::move(c));
        x += larguras[i] + entre;
    }
    const QFontMetricsF grande(titulo_, &dispositivo);
    // Title, filter line and column names. pintarCabecalho uses 2 of the 3 mm between them, which
    // leaves 1 mm under its rule before the first band.
    alturaDoCabecalho_ = grande.lineSpacing() + 2 * linha_ + mm(3);
    alturaDoRodape_ = linha_ + mm(2);
}

qsizetype RelatorioEmLista::itens() const
{
    // With no records, item 0 is already the totals, so the list still prints a line saying so.
    return dados_.recordCount() + 1;  // the last item gives the totals
}

QString RelatorioEmLista::textoDaCelula(const Coluna& coluna, qsizetype registro) const
{
    // Formatted just as largurasNaturais does for measuring, so the widths were taken from the
    // text printed here.
    return impressao::valorImpresso(coluna.forma, dados_.textAt(int(registro), coluna.campo), true);
}

// `registro` is the dataset's index, already taken through registroNaOrdem. All cells are wrapped
// here, because the row's height must be known before it can be placed on a page.
PaginasEmFaixas::Faixa RelatorioEmLista::linhaDoRegistro(qsizetype registro)
{
    struct Celula {
        QStringList pedacos;
        const Coluna* coluna;
    };
    std::vector<Celula> celulas;
    // Starts at 1 so that a record with nothing to show still takes a line.
    int linhas = 1;
    std::vector<QuebraDeLinhas::Pedaco> pedacos;
    for (const Coluna& c : colunas_) {
        Celula celula{{}, &c};
        for (const QString& l : impressao::linhasDoTexto(textoDaCelula(c, registro))) {
            c.quebra->quebrar(l, pedacos);
            for (const QuebraDeLinhas::Pedaco& p : pedacos)
                celula.pedacos.append(l.mid(p.inicio, p.tamanho));
        }
        // The tallest cell rules: cells of 1, 3 and 2 pieces make a row of 3 lines, each cell
        // starting at the top.
        linhas = std::max(linhas, int(celula.pedacos.size()));
        celulas.push_back(std::move(celula));
    }
    Faixa faixa;
    faixa.altura = linhas * linha_ + folga_;
    // The cells move into the painter, which can then run at any time the band is kept without
    // reading the record again.
    faixa.pintar = [this, celulas = std::move(celulas)](QPainter& pintor) {
        pintor.setFont(fonte_);
        for (const Celula& celula : celulas) {
            double y = 0;
            for (const QString& p : celula.pedacos) {
                pintor.drawText(QRectF(celula.coluna->x, y, celula.coluna->largura, linha_),
                                (celula.coluna->direita ? Qt::AlignRight : Qt::AlignLeft) |
                                    Qt::AlignVCenter | Qt::TextDontClip,
                                p);
                y += linha_;
            }
        }
    };
    return faixa;
}

PaginasEmFaixas::Faixa RelatorioEmLista::titulo(const QString& texto)
{
    Faixa faixa;
    // The 1.5 mm lie above the text, setting the heading apart from the group before it.
    faixa.altura = linha_ + folga_ + mm(1.5);
    faixa.pintar = [this, texto](QPainter& pintor) {
        pintor.setFont(negrito_);
        pintor.drawText(QRectF(0, mm(1.5), largura(), linha_),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, texto);
    };
    return faixa;
}

// Sums the positions from `de` up to, but not including, `ate`. They are places in the print
// order, so each goes through registroNaOrdem. The range is read once for every summed column,
// which for the grand total means the whole dataset.
PaginasEmFaixas::Faixa RelatorioEmLista::totais(const QString& rotulo, qsizetype de, qsizetype ate)
{
    std::vector<std::pair<const Coluna*, QString>> somas;
    for (const Coluna& c : colunas_) {
        if (!c.somada)
            continue;
        // Starts afresh for each column, with that column's decimal places.
        impressao::Soma soma(c.forma.casasDecimais);
        for (qsizetype i = de; i < ate; ++i)
            soma.somar(dados_.textAt(int(registroNaOrdem(i)), c.campo));
        // An empty result prints a dash; any other is formatted like the column's cells, so the
        // sum lines up under them.
        const QString texto = soma.texto();
        somas.emplace_back(&c, texto.isEmpty() ? QStringLiteral("—")
                                               : impressao::valorImpresso(c.forma, texto, true));
    }
    // The words on the sums' line when they end before the first sum; above it otherwise.
    const QFontMetricsF medidas(negrito_, dispositivo_);
    const double ateASoma = somas.empty() ? largura() : somas.front().first->x;
    // The label needs 2 mm to spare before the first sum. One of 60 mm with a sum at 58 goes on a
    // line of its own, and the band grows to two lines. With no sums it stays on one line whatever
    // its length.
    const bool juntos = somas.empty() || medidas.horizontalAdvance(rotulo) + mm(2) <= ateASoma;
    Faixa faixa;
    // Depends on `juntos`, so that has to be settled here and not while painting: the page is cut
    // by this height.
    faixa.altura = (juntos ? 1 : 2) * linha_ + folga_ + mm(1);
    faixa.pintar = [this, rotulo, somas, juntos](QPainter& pintor) {
        pintor.setFont(negrito_);
        pintor.drawLine(QPointF(0, mm(0.3)), QPointF(largura(), mm(0.3)));
        const double y = mm(0.6);
        pintor.drawText(QRectF(0, y, largura(), linha_),
                        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, rotulo);
        const double ySomas = juntos ? y : y + linha_;
        // Sums sit in their columns' own rectangles, aligned right like the numbers above them.
        for (const auto& [c, texto] : somas)
            pintor.drawText(QRectF(c->x, ySomas, c->largura, linha_),
                            Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, texto);
    };
    return faixa;
}

// The bands of one position, top to bottom: the heading if it opens a group, the record, and the
// sums if it closes one. A group of a single record gives all three.
std::vector<PaginasEmFaixas::Faixa> RelatorioEmLista::faixasDe(qsizetype item)
{
    const qsizetype registros = dados_.recordCount();
    // Settled first, because this position lies past the last record and has neither a record nor
    // a group.
    if (item == registros)
        return {totais(
            registros == 1
                ? QCoreApplication::translate("RelatorioEmLista", "Total geral: 1 registro")
                : QCoreApplication::translate("RelatorioEmLista", "Total geral: %1 registros")
                      .arg(QLocale().toString(registros)),
            0, registros)};
    std::vector<Faixa> faixas;
    const bool agrupado = opcoes_.agrupar >= 0;
    const int grupo = agrupado ? grupoDe(item) : 0;
    // From here `item` is compared with the groups' borders, while `registro` is used to read the
    // dataset.
    const qsizetype registro = registroNaOrdem(item);
    QString valorDoGrupo;
    if (agrupado) {
        const Campo campo = impressao::semMascara(dados_.field(opcoes_.agrupar));
        valorDoGrupo =
            impressao::valorImpresso(campo, dados_.textAt(int(registro), opcoes_.agrupar));
        // Put in before the heading is made, so that the heading and the total name an empty group
        // in the same way.
        if (valorDoGrupo.isEmpty())
            valorDoGrupo = QCoreApplication::translate("RelatorioEmLista", "(vazio)");
        if (item == inicios_[size_t(grupo)])
            faixas.push_back(
                titulo(impressao::nomeImpresso(campo) + QStringLiteral(": ") + valorDoGrupo));
    }
    faixas.push_back(linhaDoRegistro(registro));
    // The next position is the group's end. For the last group that is the number of records, the
    // final entry of inicios_.
    if (agrupado && item + 1 == inicios_[size_t(grupo) + 1]) {
        const qsizetype quantos = inicios_[size_t(grupo) + 1] - inicios_[size_t(grupo)];
        faixas.push_back(totais(
            quantos == 1
                ? QCoreApplication::translate("RelatorioEmLista", "Total de %1: 1 registro")
                      .arg(valorDoGrupo)
                : QCoreApplication::translate("RelatorioEmLista", "Total de %1: %2 registros")
                      .arg(valorDoGrupo, QLocale().toString(quantos)),
            inicios_[size_t(grupo)], inicios_[size_t(grupo) + 1]));
    }
    return faixas;
}

// The steps down the page must add up to no more than alturaDoCabecalho_, since the bands start
// there whatever is drawn here.
void RelatorioEmLista::pintarCabecalho(QPainter& pintor, int)
{
    const QFontMetricsF grande(titulo_, pintor.device());
    pintor.setFont(titulo_);
    pintor.drawText(QRectF(0, 0, largura(), grande.lineSpacing()),
                    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, opcoes_.cadastro);
    pintor.setFont(fonte_);
    // The date shares the title's strip at the other side; in the smaller font, centring keeps the
    // two level.
    pintor.drawText(QRectF(0, 0, largura(), grande.lineSpacing()),
                    Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                    opcoes_.data.toString(QStringLiteral("dd/MM/yyyy")));
    double y = grande.lineSpacing();
    pintor.drawText(QRectF(0, y, largura(), linha_), Qt::AlignLeft | Qt::AlignVCenter,
                    opcoes_.filtro.isEmpty()
                        ? QCoreApplication::translate("RelatorioEmLista", "Todos os registros")
                        : opcoes_.filtro);
    y += linha_ + mm(1.5);
    pintor.setFont(negrito_);
    // Same place, width and side as the cells below. A name wider than its column is cut and does
    // not wrap, as only one line is reserved for it.
    for (const Coluna& c : colunas_)
        pintor.drawText(QRectF(c.x, y, c.largura, linha_),
                        (c.direita ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                        impressao::nomeImpresso(c.forma));
    y += linha_ + mm(0.5);
    pintor.drawLine(QPointF(0, y), QPointF(largura(), y));
}

void RelatorioEmLista::pintarRodape(QPainter& pintor, int pagina, int total, bool exato)
{
    pintor.setFont(fonte_);
    // Starts 2 mm down, the same space alturaDoRodape_ adds to the line.
    pintor.drawText(QRectF(0, mm(2), largura(), linha_), Qt::AlignHCenter | Qt::AlignVCenter,
                    paginaDeTotal(pagina, total, exato));
}
