/*
 * Reads a workbook by following the relationships between the parts of its package. The
 * constructor finds the workbook part, lists its sheets with the part of each, and loads what
 * cells refer to by number: the shape of each cell style and the shared texts. emTexto then
 * streams one sheet's part, places each cell, and picks the FolhaEmTexto method from the cell's
 * type and, for plain numbers, from its style. Dates are only numbers here, so they depend on the
 * style and on the day count the workbook declares, both loaded beforehand.
 */
#include "leituraxlsx.h"

#include "entradadozip.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cmath>
#include <map>

namespace {

QString atributo(const QXmlStreamReader& xml, QLatin1StringView nome)
{
    // Compares the name without its prefix, so "id" finds r:id on a sheet. A missing attribute
    // gives an empty text, which toInt reads as 0.
    for (const QXmlStreamAttribute& a : xml.attributes())
        if (a.name() == nome)
            return a.value().toString();
    return {};
}

// Where a part named from `base` (another part) is: relative to base's folder, or from the root.
QString caminho(const QString& base, const QString& alvo)
{
    if (alvo.startsWith(u'/'))
        return alvo.mid(1);
    // For "xl/workbook.xml" and "worksheets/sheet1.xml" this gives "xl/worksheets/sheet1.xml"; a
    // base with no folder leaves the target as it is.
    const qsizetype barra = base.lastIndexOf(u'/');
    QString junto = (barra < 0 ? QString() : base.left(barra + 1)) + alvo;
    // "xl/worksheets/../sharedStrings.xml"
    static const QRegularExpression subida(QStringLiteral("[^/]+/\\.\\./"));
    // One pass is not enough for nested steps: "a/b/../../c" becomes "a/../c", then "c". Each pass
    // shortens the path, so the loop ends.
    while (junto.contains(subida))
        junto.replace(subida, QString());
    return junto;
}

// The relationships of a part (of the package itself, for an empty name): its
// "_rels/NAME.rels", id → (type, target part).
struct Relacao {
    QString tipo;
    // Already resolved by caminho, so it can be given to the zip as it is.
    QString parte;
};
std::map<QString, Relacao> relacoes(ZipNaMemoria& zip, const QString& parte)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". With no slash barra is -1, so left(0)
    // and mid(0) turn the empty name into "_rels/.rels".
    const qsizetype barra = parte.lastIndexOf(u'/');
    const QString rels = parte.left(barra + 1) + QStringLiteral("_rels/") + parte.mid(barra + 1) +
                         QStringLiteral(".rels");
    std::map<QString, Relacao> achadas;
    // A part without relationships is not an error: the callers find nothing in the empty map and
    // use their defaults.
    if (!zip.tem(rels))
        return achadas;
    const auto entrada = zip.abrir(rels);
    QXmlStreamReader xml(entrada.get());
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("Relationship"))
            achadas[atributo(xml, QLatin1String("Id"))] = {
                atributo(xml, QLatin1String("Type")),
                caminho(parte, atributo(xml, QLatin1String("Target")))};
    if (xml.hasError())
        zip.refusar(*entrada);
    return achadas;
}

const Relacao* doTipo(const std::map<QString, Relacao>& rels, QLatin1StringView fim)
{
    // Only the end of the type is compared, because its beginning differs between the variants of
    // the format. The pointer leads into the map, which must outlive it; with several of one type,
    // the first by id is returned.
    for (const auto& [id, rel] : rels)
        if (rel.tipo.endsWith(fim))
            return &rel;
    return nullptr;
}

// A text as the format keeps it: "_x000D_" is the character of that code.
QString semEscapes(QString texto)
{
    if (!texto.contains(QLatin1String("_x")))
        return texto;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString feito;
    qsizetype de = 0;
    // Goes through the text once and never rereads what it wrote: in "_x005F_x000D_" the first
    // escape gives "_", and the "x000D_" left has no underscore before it, so the result is the
    // literal "_x000D_".
    for (auto it = escape.globalMatch(texto); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        feito += QStringView(texto).mid(de, m.capturedStart() - de);
        feito += QChar(m.capturedView(1).toUShort(nullptr, 16));
        de = m.capturedEnd();
    }
    // What follows the last escape, or the whole text when "_x" was there but no full escape.
    feito += QStringView(texto).mid(de);
    return feito;
}

// The text of an element holding runs of text (<t>), leaving out the phonetic guides (<rPh>).
QString textoDe(QXmlStreamReader& xml)
{
    QString texto;
    int dentroDeGuia = 0;
    // Starts with the element already open and leaves the reader at its end, so the caller can go
    // on with the next one.
    for (int nivel = 1; nivel > 0 && !xml.atEnd();) {
        switch (xml.readNext()) {
            case QXmlStreamReader::StartElement:
                ++nivel;
                if (xml.name() == QLatin1String("rPh"))
                    ++dentroDeGuia;
                else if (xml.name() == QLatin1String("t") && dentroDeGuia == 0) {
                    texto += xml.readElementText(QXmlStreamReader::IncludeChildElements);
                    // readElementText has already taken the end of the run, which would otherwise
                    // have lowered the level.
                    --nivel;
                }
                break;
            case QXmlStreamReader::EndElement:
                --nivel;
                if (xml.name() == QLatin1String("rPh"))
                    --dentroDeGuia;
                break;
            default:
                break;
        }
    }
    // Decoded once the runs are joined, not run by run.
    return semEscapes(texto);
}

// "BC12" → column 54 (counting from 0), row 11; -1 for a part not there.
void posicao(QStringView referencia, int& coluna, int& linha)
{
    // Letters are digits of base 26 running from 1 to 26, with no zero: "BC" is 2 * 26 + 3 = 55,
    // less 1 to count from 0. An empty reference leaves both results at -1, and emTexto then goes
    // by its own count.
    int c = 0;
    qsizetype i = 0;
    for (; i < referencia.size() && referencia[i].isLetter(); ++i)
        c = c * 26 + (referencia[i].toUpper().unicode() - u'A' + 1);
    coluna = i > 0 ? c - 1 : -1;
    bool ok = false;
    const int l = referencia.mid(i).toInt(&ok);
    linha = ok ? l - 1 : -1;
}

// A day's number in the workbook's system as a moment; none for the day the 1900 system counts
// though it never was (29 February 1900) and for one before the system's start. `semDiaFalso`:
// the workbook counts from 30 December 1899 straight through, without that day, as LibreOffice
// Calc writes them.
std::optional<std::pair<QDate, QTime>> momento(double dias, bool de1904, bool semDiaFalso)
{
    if (!std::isfinite(dias) || dias < 0 || dias > 2958466)
        return std::nullopt;
    // Rounded to whole seconds before the day is split off, so that a fraction just short of 1
    // carries into the next day instead of giving 24:00:00. 1.5 is 129600 seconds: day 1 and 43200
    // seconds, noon.
    qint64 segundos = std::llround(dias * 86400.0);
    qint64 dia = segundos / 86400;
    segundos %= 86400;
    QDate data;
    // The base moves by a day around the false one: 59 from 31 December 1899 is 28 February 1900,
    // and 61 from 30 December is 1 March. Without the change, each date after February 1900 would
    // be a day late. The 1904 system has no such day, and its day 0 is 1 January 1904.
    if (de1904)
        data = QDate(1904, 1, 1).addDays(dia);
    else if (semDiaFalso)
        data = QDate(1899, 12, 30).addDays(dia);
    else if (dia == 60)
        return std::nullopt;
    else
        data = QDate(1899, 12, dia < 60 ? 31 : 30).addDays(dia);
    return std::pair{data, QTime(0, 0).addSecs(int(segundos))};
}

}  // namespace

LeituraXlsx::Forma LeituraXlsx::formaDoFormato(int numero, const QString& codigo)
{
    // Built-in formats are known by their number alone, as the file need not carry their code.
    // Those a workbook defines start at 164 and are judged by the code further down.
    if (numero == 9 || numero == 10)
        return Forma::Percentual;
    if ((numero >= 14 && numero <= 17) || (numero >= 27 && numero <= 36) ||
        (numero >= 50 && numero <= 58))
        return Forma::Data;
    if ((numero >= 18 && numero <= 21) || (numero >= 45 && numero <= 47))
        return Forma::Hora;
    if (numero == 22)
        return Forma::DataHora;
    // A built-in number not caught above, or a format whose code was not found, is shown as a
    // plain number.
    if (numero < 164 || codigo.isEmpty())
        return Forma::Numero;
    // Only what the format shows counts: not its quoted texts, escaped characters, colours and
    // conditions, and only the first of its sections.
    QString visto;
    bool aspas = false;
    // Gathers in "visto" the letters that say what is shown. For a format "dia "0, with its text
    // in quotes, only the 0 is left; the d of the quoted word would have made it a date.
    for (qsizetype i = 0, colchete = 0; i < codigo.size(); ++i) {
        const QChar c = codigo[i];
        if (aspas) {
            aspas = c != u'"';
        } else if (c == u'"') {
            aspas = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // Each of these takes the next character as a literal, a width or a filler, so that
            // one is jumped over too.
            ++i;
        } else if (c == u'[') {
            colchete = codigo.indexOf(u']', i);
            const QString dentro = codigo.mid(i + 1, colchete - i - 1).toLower();
            if (!dentro.isEmpty() && (dentro[0] == u'h' || dentro[0] == u'm' || dentro[0] == u's'))
                visto += dentro[0];  // an elapsed time: [h]:mm
            // Without a closing bracket colchete is -1, and moving i there would start the scan
            // again without end.
            if (colchete < 0)
                break;
            i = colchete;
        } else if (c == u';') {
            // What follows is for other cases, such as negative numbers.
            break;
        } else {
            visto += c.toLower();
        }
    }
    visto.remove(QLatin1String("general"));
    // An m is a month or a minute. Alone or beside y or d it makes a date ("mm/yyyy"), while
    // beside h or s it is left to them ("mm:ss" is a time). "dd/mm/yyyy hh:mm" satisfies both
    // tests, which is why the pair is checked first.
    const bool data = visto.contains(u'y') || visto.contains(u'd') ||
                      (visto.contains(u'm') && !visto.contains(u'h') && !visto.contains(u's'));
    const bool hora = visto.contains(u'h') || visto.contains(u's');
    if (data && hora)
        return Forma::DataHora;
    if (data)
        return Forma::Data;
    if (hora)
        return Forma::Hora;
    if (visto.contains(u'%'))
        return Forma::Percentual;
    return Forma::Numero;
}

LeituraXlsx::LeituraXlsx(ZipNaMemoria& zip, QString nome, const Limites& limites)
    : zip_(zip), nome_(std::move(nome)), limites_(limites)
{
    // The package's own relationships name its workbook ("_rels/.rels").
    const std::map<QString, Relacao> doPacote = relacoes(zip_, QString());
    const Relacao* principal = doTipo(doPacote, QLatin1String("/officeDocument"));
    const QString livro = principal ? principal->parte : QStringLiteral("xl/workbook.xml");
    // Needed before the workbook is read: its sheets give only a relationship id, and the part
    // comes from here.
    const std::map<QString, Relacao> doLivro = relacoes(zip_, livro);

    const auto entrada = zip_.abrir(livro);
    QXmlStreamReader xml(entrada.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("fileVersion")) {
            doCalc_ = atributo(xml, QLatin1String("appName")) == QLatin1String("Calc");
        } else if (xml.name() == QLatin1String("workbookPr")) {
            const QString sistema = atributo(xml, QLatin1String("date1904"));
            // Either spelling of true counts; a workbook without the attribute uses the 1900
            // system.
            de1904_ = sistema == QLatin1String("1") || sistema == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            const auto rel = doLivro.find(atributo(xml, QLatin1String("id")));
            if (rel == doLivro.end())
                continue;  // a chart sheet or a damaged entry: nothing to import
            // This list and the next grow together, so one position gives both a sheet's name and
            // its part.
            folhas_.append(atributo(xml, QLatin1String("name")));
            partesDasFolhas_.append(rel->second.parte);
        }
    }
    if (xml.hasError())
        zip_.refusar(*entrada);
    // Both parts may be missing: cells are then plain numbers, and a reference to a shared text is
    // refused in emTexto.
    if (const Relacao* estilos = doTipo(doLivro, QLatin1String("/styles")))
        lerEstilos(estilos->parte);
    if (const Relacao* textos = doTipo(doLivro, QLatin1String("/sharedStrings")))
        lerTextos(textos->parte);
}

void LeituraXlsx::lerEstilos(const QString& parte)
{
    if (!zip_.tem(parte))
        return;
    // Filled by the numFmt elements, which the format puts ahead of cellXfs, so each code is known
    // when a cell style asks for it.
    std::map<int, QString> codigos;
    const auto entrada = zip_.abrir(parte);
    QXmlStreamReader xml(entrada.get());
    // xf elements also occur in the list of named styles. Cells count only those in cellXfs, and
    // taking the others would shift every position.
    bool nosDasCelulas = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            nosDasCelulas = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("numFmt"))
            codigos[atributo(xml, QLatin1String("numFmtId")).toInt()] =
                atributo(xml, QLatin1String("formatCode"));
        else if (xml.name() == QLatin1String("cellXfs"))
            nosDasCelulas = true;
        else if (nosDasCelulas && xml.name() == QLatin1String("xf")) {
            const int numero = atributo(xml, QLatin1String("numFmtId")).toInt();
            const auto codigo = codigos.find(numero);
            const QString texto = codigo == codigos.end() ? QString() : codigo->second;
            // formas_ and zeros_ get one entry for each xf, in file order, so the number in a
            // cell's "s" indexes both.
            formas_.push_back(formaDoFormato(numero, texto));
            static const QRegularExpression soZeros(QStringLiteral("^0{2,}$"));
            // "000000" gives 6. A lone "0" is an ordinary whole number and gives 0, as does a code
            // with anything besides zeros.
            zeros_.push_back(soZeros.match(texto).hasMatch() ? int(texto.size()) : 0);
        }
    }
    if (xml.hasError())
        zip_.refusar(*entrada);
}

void LeituraXlsx::lerTextos(const QString& parte)
{
    if (!zip_.tem(parte))
        return;
    const auto entrada = zip_.abrir(parte);
    QXmlStreamReader xml(entrada.get());
    qint64 caracteres = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("si"))
            continue;
        // Appended even when empty, since cells refer to these texts by position.
        textos_.append(textoDe(xml));
        // Kept as UTF-16, twice the bytes of the lines they will be.
        caracteres += textos_.back().size();
        // Checked after each text, so that memory stops growing soon after the limit. With 1 << 29
        // bytes, that is past 268435456 characters.
        if (caracteres * 2 > limites_.texto)
            throw PlanilhaRecusada{tr("A planilha %1 tem textos demais para serem lidos de uma "
                                      "vez (mais de %2 MB).")
                                       .arg(nome_)
                                       .arg(limites_.texto >> 20)};
    }
    if (xml.hasError())
        zip_.refusar(*entrada);
}

qint64 LeituraXlsx::tamanho(int folha) const
{
    // Each sheet is a part of its own, so this is the size of the one that emTexto opens with
    // "lido".
    return zip_.tamanho(partesDasFolhas_.value(folha));
}

QByteArray LeituraXlsx::emTexto(int folha, std::atomic<qint64>& lido,
                                const std::atomic<bool>& cancelado)
{
    FolhaEmTexto saida(limites_);
    const auto entrada = zip_.abrir(partesDasFolhas_.value(folha), &lido);
    QXmlStreamReader xml(entrada.get());
    // Both positions follow the file but can do without it, as rows and cells may leave out their
    // references.
    int linha = -1;
    int coluna = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            if (cancelado)
                throw PlanilhaRecusada{tr("A leitura da planilha foi cancelada.")};
            bool ok = false;
            const int r = atributo(xml, QLatin1String("r")).toInt(&ok);
            // Row "5" is 4 counting from 0; a row with no number comes right after the one before.
            linha = ok ? r - 1 : linha + 1;
            // Back before the first column, so that a cell with no reference starts the row at 0.
            coluna = -1;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        int c = -1, l = -1;
        const QXmlStreamAttributes atributos = xml.attributes();  // once for the cell
        const QString referencia = atributos.value(QLatin1String("r")).toString();
        posicao(referencia, c, l);
        // The place is settled before the value is looked at, so an empty cell still moves those
        // after it that have no reference. The cell's own row, when given, wins over the row
        // element's.
        coluna = c >= 0 ? c : coluna + 1;
        if (l >= 0)
            linha = l;
        const QString tipo = atributos.value(QLatin1String("t")).toString();
        // A cell with no style gets 0, the first entry of cellXfs.
        const int estilo = atributos.value(QLatin1String("s")).toInt();
        QString valor;
        QString emLinha;
        bool temEmLinha = false;
        // Each child is read to its end by one of the three calls, so the only end met here is the
        // cell's, and nivel needs no increment.
        for (int nivel = 1; nivel > 0 && !xml.atEnd();) {
            const auto token = xml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                --nivel;
            } else if (token == QXmlStreamReader::StartElement) {
                if (xml.name() == QLatin1String("v")) {
                    valor = xml.readElementText();
                } else if (xml.name() == QLatin1String("is")) {
                    emLinha = textoDe(xml);
                    temEmLinha = true;
                } else {
                    xml.skipCurrentElement();  // the formula itself, and what else comes
                }
            }
        }
        // An inline text is taken whatever type the cell declares, and ahead of the test for an
        // empty value, as such a cell has no v element.
        if (tipo == QLatin1String("inlineStr") || temEmLinha) {
            saida.texto(linha, coluna, emLinha);
        } else if (valor.isEmpty()) {
            // A cell that holds only formatting, or a formula with no stored result.
            continue;
        } else if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int indice = valor.toInt(&ok);
            // The value is a position in textos_. One outside it refuses the file and names the
            // cell, instead of leaving a blank.
            if (!ok || indice < 0 || indice >= textos_.size())
                throw PlanilhaRecusada{tr("O arquivo %1 está danificado: a célula %2 da folha "
                                          "%3 se refere a um texto que não existe.")
                                           .arg(nome_, referencia, folhas_.value(folha))};
            saida.texto(linha, coluna, textos_[indice]);
        } else if (tipo == QLatin1String("str") || tipo == QLatin1String("e")) {
            // The text a formula gave, or an error such as "#DIV/0!", which is written as a text
            // too.
            saida.texto(linha, coluna, semEscapes(valor));
        } else if (tipo == QLatin1String("b")) {
            saida.booleano(linha, coluna, valor.trimmed() == QLatin1String("1"));
        } else if (tipo == QLatin1String("d")) {
            // A date alone is read as the start of its day, and dataHora leaves out a time of
            // 00:00.
            const QDateTime quando = QDateTime::fromString(valor, Qt::ISODate);
            if (quando.isValid())
                saida.dataHora(linha, coluna, quando.date(), quando.time());
            else
                saida.texto(linha, coluna, valor);
        } else {
            // A style number outside the list is not refused: the cell is written as a plain
            // number.
            const Forma forma = estilo >= 0 && estilo < int(formas_.size())
                                    ? formas_[size_t(estilo)]
                                    : Forma::Numero;
            // Converted only for the shapes with a date or time. Empty therefore means either a
            // number or a day that momento does not accept, and the branches below tell the two
            // apart through "forma".
            const std::optional<std::pair<QDate, QTime>> quando =
                forma == Forma::Numero || forma == Forma::Percentual
                    ? std::nullopt
                    : momento(valor.toDouble(), de1904_, doCalc_);
            const int zeros =
                estilo >= 0 && estilo < int(zeros_.size()) ? zeros_[size_t(estilo)] : 0;
            bool inteiro = false;
            const qlonglong codigo = valor.toLongLong(&inteiro);
            // Comes first because a format of zeros has the shape of a number, and 149 would lose
            // the zeros of "000149". Day 60 of the 1900 system, for which momento gives nothing,
            // is written as the text the sheet shows; other values it does not accept are written
            // as numbers. A time of 1 or more keeps its day: 1.5 in the 1900 system is 01/01/1900
            // with 12:00:00.
            if (zeros > 0 && inteiro && codigo >= 0)  // a code with its leading zeros: a text
                saida.texto(linha, coluna, QString::number(codigo).rightJustified(zeros, u'0'));
            else if (forma == Forma::Percentual)
                saida.percentual(linha, coluna, valor);
            else if (!quando && forma != Forma::Numero && valor.toDouble() == 60 && !de1904_ &&
                     !doCalc_)
                saida.texto(linha, coluna, QStringLiteral("29/02/1900"));
            else if (!quando)
                saida.numero(linha, coluna, valor);
            else if (forma == Forma::Data)
                saida.data(linha, coluna, quando->first);
            else if (forma == Forma::Hora && valor.toDouble() < 1)
                saida.hora(linha, coluna, quando->second);
            else
                saida.dataHora(linha, coluna, quando->first, quando->second);
        }
    }
    // The inner loops also stop on a parse error, so it is looked for here, before the lines are
    // handed over.
    if (xml.hasError())
        zip_.refusar(*entrada);
    return saida.concluir();
}
