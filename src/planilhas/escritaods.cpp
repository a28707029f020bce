/*
 * Writes an OpenDocument spreadsheet straight into a zip, row by row, without holding the sheet in
 * memory. The constructor writes the small fixed parts and leaves content.xml open; cabecalho then
 * writes the styles, the columns and the header row, each linha adds a row, and concluir closes
 * the XML, the entry and the zip, in that order. conteudo_ being null marks a writer that could
 * not start or has finished. Failures go through falhou, which keeps the first message in erro_.
 */
#include "escritaods.h"

#include <quazip.h>
#include <quazipfile.h>
#include <zlib.h>

#include <set>

namespace {

// The XML writer finds an element's prefix by these addresses, so each one used in a document has
// to be declared there with writeNamespace. They are fixed by the format and must match it to the
// letter.
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kConfig = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");

// Used both for the mimetype entry and for the root line of the manifest, which have to say the
// same.
const QByteArray kTipo = "application/vnd.oasis.opendocument.spreadsheet";

// Lists the document itself and its XML parts. A part added to the zip in the constructor needs a
// line here too; mimetype and the manifest itself have none.
QByteArray manifesto()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:"
           "1.0\" manifest:version=\"1.2\">"
           "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
           "manifest:media-type=\"" +
           kTipo +
           "\"/>"
           "<manifest:file-entry manifest:full-path=\"content.xml\" "
           "manifest:media-type=\"text/xml\"/>"
           "<manifest:file-entry manifest:full-path=\"settings.xml\" "
           "manifest:media-type=\"text/xml\"/>"
           "</manifest:manifest>";
}

// The view keeps the header row in place: the sheet split below its first row.
QByteArray ajustes(const QString& folha)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.writeStartDocument();
    // Declared before the first element is started, so that the declarations land on the root and
    // hold for the whole document.
    xml.writeNamespace(kOffice, QStringLiteral("office"));
    xml.writeNamespace(kConfig, QStringLiteral("config"));
    xml.writeStartElement(kOffice, QStringLiteral("document-settings"));
    xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(kOffice, QStringLiteral("settings"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-set"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("ooo:view-settings"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-indexed"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("Views"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-entry"));
    const auto item = [&](const char* nome, const char* tipo, const QString& valor) {
        xml.writeStartElement(kConfig, QStringLiteral("config-item"));
        xml.writeAttribute(kConfig, QStringLiteral("name"), QLatin1String(nome));
        xml.writeAttribute(kConfig, QStringLiteral("type"), QLatin1String(tipo));
        xml.writeCharacters(valor);
        xml.writeEndElement();
    };
    item("ViewId", "string", QStringLiteral("view1"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-named"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("Tables"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-entry"));
    // Has to be the very name cabecalho gives the table, or the split applies to no sheet. Both
    // take it from folha_, already cleaned by nomeDeFolha.
    xml.writeAttribute(kConfig, QStringLiteral("name"), folha);
    item("VerticalSplitMode", "short", QStringLiteral("2"));
    // Rows count from 0 here: one row stays above the split, the upper pane starts at row 0 and
    // the lower one at row 1, the first record.
    item("VerticalSplitPosition", "int", QStringLiteral("1"));
    item("ActiveSplitRange", "short", QStringLiteral("2"));
    item("PositionTop", "int", QStringLiteral("0"));
    item("PositionBottom", "int", QStringLiteral("1"));
    // Also closes the elements still open, which is why none of them is closed by hand above.
    xml.writeEndDocument();
    return bytes;
}

// The least number of decimals equals the number shown, so end zeros are kept: with two places
// 1234.5 shows both decimals, as in 1234.50. The attributes can follow writeEmptyElement because
// the tag stays open until the next thing is written.
void numeroDeCasas(QXmlStreamWriter& xml, int casas, bool milhar)
{
    xml.writeEmptyElement(kNumber, QStringLiteral("number"));
    xml.writeAttribute(kNumber, QStringLiteral("decimal-places"), QString::number(casas));
    xml.writeAttribute(kNumber, QStringLiteral("min-decimal-places"), QString::number(casas));
    xml.writeAttribute(kNumber, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
    if (milhar)
        xml.writeAttribute(kNumber, QStringLiteral("grouping"), QStringLiteral("true"));
}

void textoDoFormato(QXmlStreamWriter& xml, const QString& texto)
{
    xml.writeTextElement(kNumber, QStringLiteral("text"), texto);
}

// A cell does not name a number format directly: it names a cell style such as "cD", and that one
// points to the data style "ND" through formato. An empty formato leaves the pointer out, for
// styles that only change the looks.
void estiloDaCelula(QXmlStreamWriter& xml, const QString& nome, const QString& formato,
                    bool quebra = false)
{
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), nome);
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
    if (!formato.isEmpty())
        xml.writeAttribute(kStyle, QStringLiteral("data-style-name"), formato);
    if (quebra) {
        xml.writeEmptyElement(kStyle, QStringLiteral("table-cell-properties"));
        xml.writeAttribute(kFo, QStringLiteral("wrap-option"), QStringLiteral("wrap"));
    }
    xml.writeEndElement();
}

// 3723 gives "PT01H02M03S". The hours are not wrapped at a day, so 90000 gives "PT25H00M00S".
QString horaIso(int segundos)
{
    return QStringLiteral("PT%1H%2M%3S")
        .arg(segundos / 3600, 2, 10, QChar(u'0'))
        .arg(segundos / 60 % 60, 2, 10, QChar(u'0'))
        .arg(segundos % 60, 2, 10, QChar(u'0'));
}

}  // namespace

// Cannot report failure by a result: it leaves conteudo_ null and the reason in erro_, and
// cabecalho and concluir then return false. saida is used until the zip is closed, so it has to
// outlive this object.
EscritaOds::EscritaOds(QIODevice& saida, const QString& folha)
    : zip_(std::make_unique<QuaZip>(&saida)), folha_(nomeDeFolha(folha))
{
    // The file stays open for its owner to put in place.
    zip_->setAutoClose(false);
    if (!zip_->open(QuaZip::mdCreate)) {
        erro_ = tr("Não foi possível criar a planilha.");
        return;
    }
    // The type first and not compressed, where programs look for it.
    if (!parte(QStringLiteral("mimetype"), kTipo, true) ||
        !parte(QStringLiteral("META-INF/manifest.xml"), manifesto()) ||
        !parte(QStringLiteral("settings.xml"), ajustes(folha_)))
        return;
    // A zip is written one entry at a time, so the small parts above are finished before this one
    // opens, and nothing else can be added until concluir closes it.
    conteudo_ = std::make_unique<QuaZipFile>(zip_.get());
    if (!conteudo_->open(QIODevice::WriteOnly, QuaZipNewInfo(QStringLiteral("content.xml")),
                         nullptr, 0, Z_DEFLATED, Z_BEST_SPEED)) {
        // Called before the reset, while the zip still holds the error of the failed open.
        falhou();
        conteudo_.reset();
        return;
    }
    xml_.setDevice(conteudo_.get());
}

// Closes what an abandoned or failed writing left open; after concluir there is nothing more to
// close. The XML writer lets go of the entry first, since it keeps a bare pointer to it.
EscritaOds::~EscritaOds()
{
    xml_.setDevice(nullptr);
    if (conteudo_)
        conteudo_->close();
    if (zip_->isOpen())
        zip_->close();
}

// Only the first failure is worded, as later ones tend to follow from it. The result is false in
// each case, so callers can end with "|| falhou()".
bool EscritaOds::falhou()
{
    if (erro_.isEmpty())
        erro_ = tr("Não foi possível gravar a planilha (erro %1 do zip).").arg(zip_->getZipError());
    return false;
}

// Writes a whole entry at once; with guardada, method and level 0 store it uncompressed. A short
// write is a failure, and the error is asked for again after close, since closing still writes to
// the zip.
bool EscritaOds::parte(const QString& nome, const QByteArray& bytes, bool guardada)
{
    QuaZipFile arquivo(zip_.get());
    if (!arquivo.open(QIODevice::WriteOnly, QuaZipNewInfo(nome), nullptr, 0,
                      guardada ? 0 : Z_DEFLATED, guardada ? 0 : Z_BEST_SPEED) ||
        arquivo.write(bytes) != bytes.size())
        return falhou();
    arquivo.close();
    return arquivo.getZipError() == 0 || falhou();
}

// To be called once, before linha, which depends on the estilos_ filled here. larguras needs at
// least one width for each field, as it is read by the field's position.
bool EscritaOds::cabecalho(const std::vector<Campo>& campos, const std::vector<int>& larguras)
{
    if (!conteudo_)
        return false;
    QXmlStreamWriter& xml = xml_;
    xml.writeStartDocument();
    xml.writeNamespace(kOffice, QStringLiteral("office"));
    xml.writeNamespace(kTable, QStringLiteral("table"));
    xml.writeNamespace(kText, QStringLiteral("text"));
    xml.writeNamespace(kStyle, QStringLiteral("style"));
    xml.writeNamespace(kNumber, QStringLiteral("number"));
    xml.writeNamespace(kFo, QStringLiteral("fo"));
    xml.writeStartElement(kOffice, QStringLiteral("document-content"));
    xml.writeAttribute(kOffice, QStringLiteral("version"), QStringLiteral("1.2"));

    // The formats: one for the decimals of each number of places, amounts, percents, dates,
    // times, yes/no; a column style for each width.
    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    // A set, so that fields with the same number of places share one format: two fields with 2
    // places give a single "N2" with its cell style "cN2". Amounts and percents are left out
    // because they have formats of their own below.
    std::set<int> casas;
    for (const Campo& campo : campos)
        if (formaDo(campo.tipo) == Forma::Decimal && campo.tipo != TipoDeCampo::Moeda &&
            campo.tipo != TipoDeCampo::Percentual)
            casas.insert(casasDoFormato(campo));
    for (const int n : casas) {
        xml.writeStartElement(kNumber, QStringLiteral("number-style"));
        xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("N%1").arg(n));
        numeroDeCasas(xml, n, true);
        xml.writeEndElement();
        estiloDaCelula(xml, QStringLiteral("cN%1").arg(n), QStringLiteral("N%1").arg(n));
    }
    // The pieces are shown in the order they are written: the symbol, a space, then the number
    // with thousands grouped and two decimals.
    xml.writeStartElement(kNumber, QStringLiteral("currency-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("NM"));
    xml.writeStartElement(kNumber, QStringLiteral("currency-symbol"));
    xml.writeAttribute(kNumber, QStringLiteral("language"), QStringLiteral("pt"));
    xml.writeAttribute(kNumber, QStringLiteral("country"), QStringLiteral("BR"));
    xml.writeCharacters(QStringLiteral("R$"));
    xml.writeEndElement();
    textoDoFormato(xml, QStringLiteral(" "));
    numeroDeCasas(xml, 2, true);
    xml.writeEndElement();
    xml.writeStartElement(kNumber, QStringLiteral("percentage-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("NP"));
    // The cell holds the fraction and the format multiplies it for display: 0.125 shows as 12.5
    // percent, with two decimals.
    numeroDeCasas(xml, 2, false);
    textoDoFormato(xml, QStringLiteral("%"));
    xml.writeEndElement();
    xml.writeStartElement(kNumber, QStringLiteral("date-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("ND"));
    // The separators become fixed text and the other words are the names of the format's elements.
    // The long style gives two digits for day and month and four for the year.
    for (const char* parte : {"day", "/", "month", "/", "year"}) {
        if (parte[0] == '/') {
            textoDoFormato(xml, QStringLiteral("/"));
            continue;
        }
        xml.writeEmptyElement(kNumber, QLatin1String(parte));
        xml.writeAttribute(kNumber, QStringLiteral("style"), QStringLiteral("long"));
    }
    xml.writeEndElement();
    xml.writeStartElement(kNumber, QStringLiteral("time-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("NH"));
    // Lets the hours run past a day: a time of 90000 seconds shows as 25:00:00 instead of starting
    // again at 01:00:00.
    xml.writeAttribute(kNumber, QStringLiteral("truncate-on-overflow"), QStringLiteral("false"));
    for (const char* parte : {"hours", ":", "minutes", ":", "seconds"}) {
        if (parte[0] == ':') {
            textoDoFormato(xml, QStringLiteral(":"));
            continue;
        }
        xml.writeEmptyElement(kNumber, QLatin1String(parte));
        xml.writeAttribute(kNumber, QStringLiteral("style"), QStringLiteral("long"));
    }
    xml.writeEndElement();
    xml.writeStartElement(kNumber, QStringLiteral("boolean-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("NB"));
    xml.writeEmptyElement(kNumber, QStringLiteral("boolean"));
    xml.writeEndElement();
    estiloDaCelula(xml, QStringLiteral("cM"), QStringLiteral("NM"));
    estiloDaCelula(xml, QStringLiteral("cP"), QStringLiteral("NP"));
    estiloDaCelula(xml, QStringLiteral("cD"), QStringLiteral("ND"));
    estiloDaCelula(xml, QStringLiteral("cH"), QStringLiteral("NH"));
    estiloDaCelula(xml, QStringLiteral("cB"), QStringLiteral("NB"));
    // No data style, only wrapping: linha gives it to cells of long text fields.
    estiloDaCelula(xml, QStringLiteral("cL"), QString(), true);
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    // Written out here because estiloDaCelula has no way to set the bold of the header cells.
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("cC"));
    xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-cell"));
    xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
    xml.writeAttribute(kFo, QStringLiteral("font-weight"), QStringLiteral("bold"));
    xml.writeEndElement();
    // One style for each column, "co0" onwards, named again by the table's columns below. Ten
    // characters give 0.3 + 10 * 0.2 = 2.30cm; the number is written with a point whatever the
    // locale, as XML needs.
    for (size_t c = 0; c < campos.size(); ++c) {
        xml.writeStartElement(kStyle, QStringLiteral("style"));
        xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("co%1").arg(c));
        xml.writeAttribute(kStyle, QStringLiteral("family"), QStringLiteral("table-column"));
        xml.writeEmptyElement(kStyle, QStringLiteral("table-column-properties"));
        // About the width of a digit in the default font.
        xml.writeAttribute(kStyle, QStringLiteral("column-width"),
                           QStringLiteral("%1cm").arg(0.3 + larguras[c] * 0.2, 0, 'f', 2));
        xml.writeEndElement();
    }
    xml.writeEndElement();  // automatic-styles

    xml.writeStartElement(kOffice, QStringLiteral("body"));
    xml.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
    // The table, the spreadsheet and the body stay open when this method returns, so that linha
    // can add rows; concluir closes them.
    xml.writeStartElement(kTable, QStringLiteral("table"));
    xml.writeAttribute(kTable, QStringLiteral("name"), folha_);
    for (size_t c = 0; c < campos.size(); ++c) {
        xml.writeEmptyElement(kTable, QStringLiteral("table-column"));
        xml.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("co%1").arg(c));
        const Campo& campo = campos[c];
        // What depends on the field and not on the cell is settled once here, in column order, for
        // linha to look up by position. An empty entry means that no style is written.
        estilos_.push_back(campo.tipo == TipoDeCampo::TextoLongo ? QStringLiteral("cL")
                           : formaDo(campo.tipo) == Forma::Decimal
                               ? QStringLiteral("cN%1").arg(casasDoFormato(campo))
                               : QString());
    }
    xml.writeStartElement(kTable, QStringLiteral("table-header-rows"));
    xml.writeStartElement(kTable, QStringLiteral("table-row"));
    for (const Campo& campo : campos) {
        xml.writeStartElement(kTable, QStringLiteral("table-cell"));
        xml.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("cC"));
        xml.writeAttribute(kOffice, QStringLiteral("value-type"), QStringLiteral("string"));
        texto(campo.nomeVisto());
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    // A failed write to the entry shows up as an error of the XML writer.
    return !xml.hasError() || falhou();
}

void EscritaOds::texto(const QString& texto)
{
    // One paragraph a line; runs of spaces, and a space at either end, kept as such, since the
    // format folds blanks; a tab as a tab. Characters XML cannot carry are left out.
    QXmlStreamWriter& xml = xml_;
    QString linhas = texto;
    // The pair goes first: replacing the lone "\r" before it would turn each "\r\n" into two line
    // breaks and add an empty paragraph.
    linhas.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    for (const QStringView linha : QStringView(linhas).split(u'\n')) {
        xml.writeStartElement(kText, QStringLiteral("p"));
        QString corrido;
        for (qsizetype i = 0; i < linha.size();) {
            const QChar c = linha[i];
            if (c == u' ') {
                qsizetype fim = i;
                while (fim < linha.size() && linha[fim] == u' ')
                    ++fim;
                const qsizetype n = fim - i;
                // A single space between two other characters can stay as it is. In "a  b" the run
                // of two becomes one s element with a count of 2; a lone space at the start or end
                // becomes an s with no count, which means one.
                if (n == 1 && i > 0 && fim < linha.size()) {
                    corrido += c;
                } else {
                    // What was gathered so far has to go out before the element, or the blank
                    // would land ahead of the text it follows.
                    xml.writeCharacters(corrido);
                    corrido.clear();
                    xml.writeEmptyElement(kText, QStringLiteral("s"));
                    if (n > 1)
                        xml.writeAttribute(kText, QStringLiteral("c"), QString::number(n));
                }
                i = fim;
                continue;
            }
            if (c == u'\t') {
                xml.writeCharacters(corrido);
                corrido.clear();
                xml.writeEmptyElement(kText, QStringLiteral("tab"));
            } else if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF) {
                corrido += c;
            }
            ++i;
        }
        xml.writeCharacters(corrido);
        xml.writeEndElement();
    }
}

// Cells are matched to columns by position, so there can be no more of them than the fields given
// to cabecalho, which must have succeeded before.
bool EscritaOds::linha(const std::vector<CelulaDoCampo>& celulas)
{
    using Tipo = CelulaDoCampo::Tipo;
    QXmlStreamWriter& xml = xml_;
    xml.writeStartElement(kTable, QStringLiteral("table-row"));
    for (size_t c = 0; c < celulas.size(); ++c) {
        const CelulaDoCampo& celula = celulas[c];
        // An empty cell is still written, since leaving it out would shift the rest of the row one
        // column to the left.
        if (celula.tipo == Tipo::Vazia) {
            xml.writeEmptyElement(kTable, QStringLiteral("table-cell"));
            continue;
        }
        xml.writeStartElement(kTable, QStringLiteral("table-cell"));
        // Writes attributes, so it has to run before texto puts content in the cell and closes the
        // opening tag.
        const auto tipo = [&](const char* valor, const char* estilo) {
            xml.writeAttribute(kOffice, QStringLiteral("value-type"), QLatin1String(valor));
            if (estilo)
                xml.writeAttribute(kTable, QStringLiteral("style-name"), QLatin1String(estilo));
        };
        switch (celula.tipo) {
            case Tipo::Vazia:
                break;
            case Tipo::Numero:
            case Tipo::Inteiro:
                tipo("float", nullptr);
                if (!estilos_[c].isEmpty())
                    xml.writeAttribute(kTable, QStringLiteral("style-name"), estilos_[c]);
                // The number goes out as it was stored, not formatted again from the double, so
                // "0.10" stays "0.10".
                xml.writeAttribute(kOffice, QStringLiteral("value"), celula.escrito);
                break;
            case Tipo::Moeda:
                tipo("currency", "cM");
                xml.writeAttribute(kOffice, QStringLiteral("currency"), QStringLiteral("BRL"));
                xml.writeAttribute(kOffice, QStringLiteral("value"), celula.escrito);
                break;
            case Tipo::Percentual:
                tipo("percentage", "cP");
                xml.writeAttribute(kOffice, QStringLiteral("value"), celula.escrito);
                break;
            case Tipo::Data:
                tipo("date", "cD");
                // 05/03/2024 is written as 2024-03-05, whatever the display format.
                xml.writeAttribute(kOffice, QStringLiteral("date-value"),
                                   celula.data.toString(Qt::ISODate));
                break;
            case Tipo::Hora:
                tipo("time", "cH");
                // For a time, numero holds whole seconds, so the cast loses nothing.
                xml.writeAttribute(kOffice, QStringLiteral("time-value"),
                                   horaIso(int(celula.numero)));
                break;
            case Tipo::Booleano:
                tipo("boolean", "cB");
                xml.writeAttribute(kOffice, QStringLiteral("boolean-value"),
                                   celula.sim ? QStringLiteral("true") : QStringLiteral("false"));
                break;
            case Tipo::Texto:
                tipo("string", nullptr);
                if (!estilos_[c].isEmpty())
                    xml.writeAttribute(kTable, QStringLiteral("style-name"), estilos_[c]);
                texto(celula.texto);
                break;
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    return !xml.hasError() || falhou();
}

// The order matters: the XML is ended while its entry is open, the entry is closed before the zip,
// and closing the zip writes its directory, without which the file cannot be opened. A second call
// returns false, as conteudo_ is null by then.
bool EscritaOds::concluir()
{
    if (!conteudo_)
        return false;
    xml_.writeEndDocument();
    xml_.setDevice(nullptr);
    conteudo_->close();
    // Read now, because the entry and its error are gone after the reset.
    const bool escrito = conteudo_->getZipError() == 0;
    conteudo_.reset();
    zip_->close();
    return (escrito && zip_->getZipError() == 0) || falhou();
}
