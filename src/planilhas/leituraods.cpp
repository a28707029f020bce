/*
 * Streams content.xml twice: the constructor lists the tables, and emTexto goes through it again
 * to write the one asked for. Before the cells, emTexto feeds the style elements of styles.xml and
 * content.xml to estilo, so that zeros can tell which numbers are codes with leading zeros. Each
 * row is first gathered in memory, then sent cell by cell to a FolhaEmTexto as many times as it
 * repeats. Sheets are known by their position among the tables, which both passes count in the
 * same way.
 */
#include "leituraods.h"

#include "entradadozip.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

const QString kConteudo = QStringLiteral("content.xml");

QStringView atributo(const QXmlStreamReader& xml, QLatin1StringView nome)
{
    // Compares the name without its prefix, so "value-type" finds office:value-type. The view is
    // no copy: it must be used, or turned into a QString, before the reader moves on.
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == nome)
            return a.value();
    return {};
}

int repeticoes(const QXmlStreamReader& xml, QLatin1StringView nome)
{
    bool ok = false;
    const int n = atributo(xml, nome).toInt(&ok);
    // A count that is absent, unreadable, zero or negative means once, so callers can loop on it
    // and add it to a position.
    return ok && n > 1 ? n : 1;
}

// The text of a cell: its paragraphs, one a line, with their spaces (<text:s text:c="3"/>),
// tabs and line breaks; notes left out.
QString textoDaCelula(QXmlStreamReader& xml)
{
    QString texto;
    int paragrafos = 0;
    int nota = 0;
    // Starts with the cell's own element open and stops when its end brings nivel to 0, leaving
    // the reader there. A broken file ends the loop through atEnd(), and the caller's hasError()
    // finds it.
    for (int nivel = 1; nivel > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++nivel;
                if (xml.name() == QLatin1String("annotation")) {
                    // Counted rather than flagged, so that text is taken again only when the
                    // outermost note closes.
                    ++nota;
                } else if (nota > 0) {
                } else if (xml.name() == QLatin1String("p") || xml.name() == QLatin1String("h")) {
                    // The break goes before each paragraph but the first, so a text never ends in
                    // a spare one.
                    if (paragrafos++ > 0)
                        texto += u'\n';
                } else if (xml.name() == QLatin1String("s")) {
                    bool ok = false;
                    const int n = atributo(xml, QLatin1String("c")).toInt(&ok);
                    texto += QString(ok && n > 0 ? n : 1, u' ');
                } else if (xml.name() == QLatin1String("tab")) {
                    texto += u'\t';
                } else if (xml.name() == QLatin1String("line-break")) {
                    texto += u'\n';
                }
                break;
            case QXmlStreamReader::EndElement:
                --nivel;
                if (xml.name() == QLatin1String("annotation"))
                    --nota;
                break;
            case QXmlStreamReader::Characters:
                if (nota == 0)
                    texto += xml.text();
                break;
            default:
                break;
        }
    }
    return texto;
}

// "PT10H30M05S" (hours may pass 24, seconds have a fraction).
std::optional<QTime> duracao(QStringView escrito)
{
    static const QRegularExpression forma(
        QStringLiteral(R"(^-?P(?:\d+D)?T?(?:(\d+)H)?(?:(\d+)M)?(?:(\d+(?:[.,]\d+)?)S)?$)"));
    const QRegularExpressionMatch m = forma.match(escrito.trimmed().toString());
    if (!m.hasMatch())
        return std::nullopt;
    const qint64 segundos = m.capturedView(1).toLongLong() * 3600 +
                            m.capturedView(2).toLongLong() * 60 +
                            qRound64(m.capturedView(3).toString().replace(u',', u'.').toDouble());
    // QTime holds less than a day. The test comes after the rounding because "PT23H59M59.5S"
    // becomes 86340 + 60 = 86400; emTexto then writes the duration as the file has it.
    if (segundos >= 86400)
        return std::nullopt;
    return QTime(0, 0).addSecs(int(segundos));
}

}  // namespace

LeituraOds::LeituraOds(ZipNaMemoria& zip, QString nome, const Limites& limites)
    : zip_(zip), nome_(std::move(nome)), limites_(limites)
{
    const auto entrada = zip_.abrir(kConteudo);
    QXmlStreamReader xml(entrada.get());
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("table")) {
            folhas_.append(atributo(xml, QLatin1String("name")).toString());
            // Passes over the whole table, so that one nested in a cell is not listed as a sheet
            // and the positions stay those emTexto counts.
            xml.skipCurrentElement();
        }
    // atEnd() is also true after a parse error, so the loop alone cannot tell a full list from a
    // cut one.
    if (xml.hasError())
        zip_.refusar(*entrada);
}

qint64 LeituraOds::tamanho() const
{
    // The part holds all the sheets, so this is the same for each of them; emTexto opens this same
    // part with the counter "lido".
    return zip_.tamanho(kConteudo);
}

void LeituraOds::estilo(const QXmlStreamReader& xml)
{
    if (xml.name() == QLatin1String("number-style")) {
        // Kept between calls: the digits come in a later element, and this is the name they are
        // filed under.
        numeroAberto_ = atributo(xml, QLatin1String("name")).toString();
    } else if (xml.name() == QLatin1String("number") && !numeroAberto_.isEmpty()) {
        // Whole numbers shown with at least so many digits: a code kept with its zeros.
        const int digitos = atributo(xml, QLatin1String("min-integer-digits")).toInt();
        if (digitos > 1 && atributo(xml, QLatin1String("decimal-places")).toInt() == 0 &&
            atributo(xml, QLatin1String("grouping")) != QLatin1String("true"))
            zerosDoFormato_[numeroAberto_] = digitos;
        // From here on number elements are passed over until another number-style opens, so only
        // its first one counts.
        numeroAberto_.clear();
    } else if (xml.name() == QLatin1String("style") &&
               atributo(xml, QLatin1String("family")) == QLatin1String("table-cell")) {
        // A later style of the same name replaces the earlier, so what content.xml says wins over
        // styles.xml, which emTexto reads first.
        formatoDoEstilo_[atributo(xml, QLatin1String("name")).toString()] =
            atributo(xml, QLatin1String("data-style-name")).toString();
    }
}

int LeituraOds::zeros(const QString& estilo) const
{
    // Two steps: the cell style gives the name of its format, and the format gives the digits. A
    // style unknown at either step fills nothing.
    const auto formato = formatoDoEstilo_.find(estilo);
    if (formato == formatoDoEstilo_.end())
        return 0;
    const auto zeros = zerosDoFormato_.find(formato->second);
    return zeros == zerosDoFormato_.end() ? 0 : zeros->second;
}

QByteArray LeituraOds::emTexto(int folha, std::atomic<qint64>& lido,
                               const std::atomic<bool>& cancelado)
{
    // The named styles first: a cell's style may take its format from them.
    if (zip_.tem(QStringLiteral("styles.xml"))) {
        const auto estilos = zip_.abrir(QStringLiteral("styles.xml"));
        QXmlStreamReader xml(estilos.get());
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement)
                estilo(xml);
        if (xml.hasError())
            zip_.refusar(*estilos);
    }
    FolhaEmTexto saida(limites_);
    const auto entrada = zip_.abrir(kConteudo, &lido);
    QXmlStreamReader xml(entrada.get());
    // Stays -1 until the first table opens; after that it is the position of the last table met,
    // compared with "folha".
    int tabela = -1;
    int linha = 0;
    std::vector<QString> estilosDasColunas;  // each column's style for its cells, as far as told
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Styles are taken only ahead of the first table, which spares every row and cell the
        // look.
        if (tabela < 0)
            estilo(xml);
        // The count goes up only on a table element, as && stops before it on others. A sheet not
        // asked for is skipped whole, so its rows are never looked at.
        if (xml.name() == QLatin1String("table") && ++tabela != folha) {
            xml.skipCurrentElement();
            continue;
        }
        if (tabela == folha && xml.name() == QLatin1String("table-column")) {
            const int vezes = repeticoes(xml, QLatin1String("number-columns-repeated"));
            const QString estilo =
                atributo(xml, QLatin1String("default-cell-style-name")).toString();
            // Capped at the column limit, since one element can claim any number of repeats.
            for (int v = 0; v < vezes && int(estilosDasColunas.size()) < limites_.colunas; ++v)
                estilosDasColunas.push_back(estilo);
            continue;
        }
        // Looks at each element of the table at whatever depth, so rows inside groups or header
        // rows are found too.
        if (tabela != folha || xml.name() != QLatin1String("table-row"))
            continue;
        if (cancelado)
            throw PlanilhaRecusada{tr("A leitura da planilha foi cancelada.")};
        // A row repeated is written once for each time, but only once something is in it: the
        // file fills its sheets to their last row with one empty row repeated.
        const int vezes = repeticoes(xml, QLatin1String("number-rows-repeated"));
        struct Celula {
            int coluna;
            int vezes;
            QString tipo;
            QString valor;
        };
        // The reader cannot go back, so a row that repeats has to be held whole before it is
        // written the first time.
        std::vector<Celula> celulas;
        int coluna = 0;
        // Each cell is read to its end by textoDaCelula and anything else by skipCurrentElement,
        // so the only end met here is the row's own, and nivel needs no increment.
        for (int nivel = 1; nivel > 0 && !xml.atEnd();) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --nivel;
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            // A cell hidden under a merged one: it takes up its columns, but its content is not
            // written.
            const bool coberta = xml.name() == QLatin1String("covered-table-cell");
            if (!coberta && xml.name() != QLatin1String("table-cell")) {
                xml.skipCurrentElement();
                continue;
            }
            const int repetida = repeticoes(xml, QLatin1String("number-columns-repeated"));
            QString tipo = atributo(xml, QLatin1String("value-type")).toString();
            QString estiloDaCelula = atributo(xml, QLatin1String("style-name")).toString();
            // The cell's own style comes first; without one, the default of its column applies.
            if (estiloDaCelula.isEmpty() && coluna < int(estilosDasColunas.size()))
                estiloDaCelula = estilosDasColunas[size_t(coluna)];
            QString valor;
            if (tipo == QLatin1String("float") || tipo == QLatin1String("currency") ||
                tipo == QLatin1String("percentage"))
                valor = atributo(xml, QLatin1String("value")).toString();
            else if (tipo == QLatin1String("date"))
                valor = atributo(xml, QLatin1String("date-value")).toString();
            else if (tipo == QLatin1String("time"))
                valor = atributo(xml, QLatin1String("time-value")).toString();
            else if (tipo == QLatin1String("boolean"))
                valor = atributo(xml, QLatin1String("boolean-value")).toString();
            else if (!atributo(xml, QLatin1String("string-value")).isEmpty())
                valor = atributo(xml, QLatin1String("string-value")).toString();
            // Called even when the value is already known, because it moves the reader past the
            // cell. The attributes above must be read before it.
            QString texto = textoDaCelula(xml);
            if (tipo == QLatin1String("string") || tipo.isEmpty())
                valor = valor.isEmpty() ? texto : valor;
            // With 6 digits, 149 becomes "000149". A value with a fraction fails toLongLong and
            // stays a number, as does a negative one, whose sign would end up behind the zeros. A
            // code longer than the digits is kept whole.
            bool inteiro = false;
            const qlonglong codigo = valor.toLongLong(&inteiro);
            if (const int digitos = zeros(estiloDaCelula);
                digitos > 0 && tipo == QLatin1String("float") && inteiro && codigo >= 0) {
                tipo = QStringLiteral("string");  // a code with its leading zeros: a text
                valor = QString::number(codigo).rightJustified(digitos, u'0');
            }
            if (!coberta && !valor.isEmpty())
                celulas.push_back(
                    {coluna, repetida, tipo.isEmpty() ? QStringLiteral("string") : tipo, valor});
            // Moves on for empty and covered cells too, or those after them would land too far
            // left.
            coluna += repetida;
        }
        // Only the position moves. Nothing reaches FolhaEmTexto, so filler rows running to the end
        // of the sheet cannot trip its limits.
        if (celulas.empty()) {
            linha += vezes;
            continue;
        }
        for (int v = 0; v < vezes; ++v, ++linha) {
            if (linha >= limites_.linhas)
                saida.texto(linha, 0, QString());  // refused as the sheet's size
            for (const Celula& c : celulas)
                for (int n = 0; n < c.vezes; ++n) {
                    const int col = c.coluna + n;
                    if (col >= limites_.colunas) {
                        saida.texto(linha, col, c.valor);  // raises
                    } else if (c.tipo == QLatin1String("float") ||
                               c.tipo == QLatin1String("currency")) {
                        saida.numero(linha, col, c.valor);
                    } else if (c.tipo == QLatin1String("percentage")) {
                        saida.percentual(linha, col, c.valor);
                    } else if (c.tipo == QLatin1String("date")) {
                        const QDateTime quando = QDateTime::fromString(c.valor, Qt::ISODate);
                        const QDate dia = QDate::fromString(c.valor, Qt::ISODate);
                        if (dia.isValid())
                            saida.data(linha, col, dia);
                        else if (quando.isValid())
                            saida.dataHora(linha, col, quando.date(), quando.time());
                        else
                            saida.texto(linha, col, c.valor);
                    } else if (c.tipo == QLatin1String("time")) {
                        if (const std::optional<QTime> hora = duracao(c.valor))
                            saida.hora(linha, col, *hora);
                        else
                            saida.texto(linha, col, c.valor);
                    } else if (c.tipo == QLatin1String("boolean")) {
                        saida.booleano(linha, col, c.valor == QLatin1String("true"));
                    } else {
                        saida.texto(linha, col, c.valor);
                    }
                }
        }
    }
    // Errors inside the row and cell loops end up here as well, ahead of concluir, so a partial
    // sheet is not handed over as a whole one.
    if (xml.hasError())
        zip_.refusar(*entrada);
    return saida.concluir();
}
