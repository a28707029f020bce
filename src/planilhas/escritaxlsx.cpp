/*
 * Builds the workbook's zip part by part. `cabecalho` writes the small fixed parts through
 * `parte`, then leaves the sheet's entry open in `folha_`; `linha` appends each record's XML to
 * `bloco_`, which `descarregar` passes to the zip once it is large enough; `concluir` ends the
 * sheet and closes the zip. The calls must come in that order, and a null `folha_` makes `linha`
 * and `concluir` return false. The styles are settled in `cabecalho`, since their part is written
 * before the first row. A failed write leaves its message in `erro_`.
 */
#include "escritaxlsx.h"

#include "valores.h"

#include <quazip.h>
#include <quazipfile.h>
#include <zlib.h>

#include <map>

namespace {

constexpr qsizetype kBloco = 1 << 16;  // bytes of the sheet gathered before each write
constexpr int kMaiorTexto = 32767;     // characters a cell holds

// The styles of the cells, by their place in the styles' list below.
enum Estilo {
    // Has to be 0: a cell without an `s` attribute takes style 0, and `texto` leaves the attribute
    // out for this one.
    Normal,
    Negrito,
    Moeda,
    Percentual,
    Data,
    Hora,
    // For times of 86400 seconds or more: its [hh] goes on counting past 24, where the hh of Hora
    // would start again at 0.
    Horas,
    SimNao,
    Quebra,
    // Stays last, at 9: `cabecalho` numbers the decimal styles from here on, one for each
    // different number of places.
    PrimeiroDecimal
};

// These names are identifiers that readers compare exactly, not pages to fetch: with one character
// changed, the part is no longer recognised.
const QByteArray kPrincipal = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRelacoes = "http://schemas.openxmlformats.org/package/2006/relationships";
const QByteArray kDoDocumento =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// For text inside a double-quoted attribute, as the sheet's name is. Texts of cells go through
// `acrescentarTexto`, which also handles control characters.
QByteArray escapado(const QString& texto)
{
    return texto.toHtmlEscaped().toUtf8();
}

// A text as the format keeps it: the XML escapes, a character XML cannot carry as "_xHHHH_",
// and a text that is such a code kept from being read as one ("_x005F_" is the "_").
void acrescentarTexto(QByteArray& saida, const QString& texto)
{
    // Most texts need nothing of that: they are written as they are.
    if (std::all_of(texto.begin(), texto.end(), [](QChar c) {
            return c.unicode() >= 0x20 && c.unicode() < 0x7F && c != u'&' && c != u'<' &&
                   c != u'>' && c != u'"' && c != u'_';
        })) {
        // One byte for each character, since the test above lets only printable ASCII through. The
        // buffer grows once instead of at each character; an empty text also comes this way and
        // adds nothing.
        const qsizetype antes = saida.size();
        saida.resize(antes + texto.size());
        char* destino = saida.data() + antes;
        for (const QChar c : texto)
            *destino++ = char(c.unicode());
        return;
    }
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        switch (c.unicode()) {
            case u'&':
                saida += "&amp;";
                continue;
            case u'<':
                saida += "&lt;";
                continue;
            case u'>':
                saida += "&gt;";
                continue;
            case u'"':
                saida += "&quot;";
                continue;
            // Tabs and line feeds stay as they are. A carriage return is left to the code below,
            // as _x000D_, because an XML parser would turn it into a line feed.
            case u'\t':
            case u'\n':
                saida += char(c.unicode());
                continue;
            default:
                break;
        }
        if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            saida +=
                "_x" + QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0') + '_';
            continue;
        }
        // Such a code is seven characters long, so its last underscore is at i + 6. The text
        // _x0041_ would be read back as A; it goes out as _x005F_x0041_, its own underscore being
        // added further down.
        if (c == u'_' && i + 6 < texto.size() && texto[i + 1] == u'x' && texto[i + 6] == u'_') {
            bool ok = false;
            texto.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok)
                saida += "_x005F";
        }
        if (c.unicode() < 0x80) {
            saida += char(c.unicode());
        } else if (c.isHighSurrogate() && i + 1 < texto.size()) {
            // Both halves of the pair are converted together, as one half alone has no UTF-8 form;
            // the second is then skipped.
            saida += QStringView(texto).mid(i, 2).toUtf8();
            ++i;
        } else {
            saida += QString(c).toUtf8();
        }
    }
}

// Turns a column's index, from 0, into its letters, the last letter first. There is no zero digit,
// hence the n - 1: index 25 gives Z, and index 26 starts with n = 27, gives A, goes on with n = 1
// and gives AA.
QByteArray letrasDaColuna(size_t coluna)
{
    QByteArray letras;
    for (size_t n = coluna + 1; n > 0; n = (n - 1) / 26)
        letras.prepend(char('A' + (n - 1) % 26));
    return letras;
}

// The code is written with the comma for thousands and the point for decimals whatever the
// language; the program showing it puts in its own separators. 2 places give #,##0.00 and 0 give
// #,##0.
QByteArray codigoDecimal(int casas)
{
    return casas > 0 ? "#,##0." + QByteArray(casas, '0') : QByteArray("#,##0");
}

}  // namespace

// A failed opening is only noted here: `cabecalho` then finds the zip closed and returns false,
// with the message ready in `erro`. `saida` must outlive this object, whose destructor may still
// write to it.
EscritaXlsx::EscritaXlsx(QIODevice& saida, const QString& folha)
    : zip_(std::make_unique<QuaZip>(&saida)), nome_(nomeDeFolha(folha))
{
    // The file stays open for its owner to put in place.
    zip_->setAutoClose(false);
    if (!zip_->open(QuaZip::mdCreate))
        erro_ = tr("Não foi possível criar a pasta de trabalho.");
}

EscritaXlsx::~EscritaXlsx()
{
    // Needed when an export is given up midway; after a `concluir` that went well both are closed
    // already. The sheet's entry has to end before its zip does. Rows still in `bloco_` are
    // dropped.
    if (folha_)
        folha_->close();
    if (zip_->isOpen())
        zip_->close();
}

bool EscritaXlsx::falhou()
{
    // An earlier message is kept, being nearer to the cause. The result is false in every case, so
    // that callers can write `return falhou()` or `ok || falhou()`.
    if (erro_.isEmpty())
        erro_ = tr("Não foi possível gravar a pasta de trabalho (erro %1 do zip).")
                    .arg(zip_->getZipError());
    return false;
}

bool EscritaXlsx::parte(const QString& nome, const QByteArray& bytes)
{
    // A zip being written takes one open entry at a time, so this can be called only before
    // `folha_` is opened.
    QuaZipFile arquivo(zip_.get());
    if (!arquivo.open(QIODevice::WriteOnly, QuaZipNewInfo(nome), nullptr, 0, Z_DEFLATED,
                      Z_BEST_SPEED) ||
        arquivo.write(bytes) != bytes.size())
        return falhou();
    arquivo.close();
    // Closing ends the compressed data and can itself fail, so the error is read after it.
    return arquivo.getZipError() == 0 || falhou();
}

// To be called once, before any `linha`: it fills the lists that the rows look up by column.
// `larguras` needs an entry for each field.
bool EscritaXlsx::cabecalho(const std::vector<Campo>& campos, const std::vector<int>& larguras)
{
    if (!zip_->isOpen())
        return false;
    // The decimals of each number of places get a format and a style of their own.
    std::map<int, int> estiloDasCasas;
    // Ids below 164 belong to the built-in formats, so those of the workbook start there.
    QByteArray formatos =
        "<numFmt numFmtId=\"164\" formatCode=\"[$R$-416] #,##0.00;-[$R$-416] #,##0.00\"/>"
        "<numFmt numFmtId=\"165\" formatCode=\"0.00%\"/>"
        "<numFmt numFmtId=\"166\" formatCode=\"dd/mm/yyyy\"/>"
        "<numFmt numFmtId=\"167\" formatCode=\"hh:mm:ss\"/>"
        "<numFmt numFmtId=\"168\" formatCode=\"[hh]:mm:ss\"/>"
        // The code LibreOffice Calc knows as its yes/no format.
        "<numFmt numFmtId=\"169\" "
        "formatCode=\"&quot;TRUE&quot;;&quot;TRUE&quot;;&quot;FALSE&quot;\"/>";
    // A cell names its style by its position in this list, so the order must be that of Estilo:
    // these two are 0 and 1, the loop adds 2 to 7, the wrapped text is 8 and the decimals follow
    // from 9.
    QByteArray estilos =
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyFont=\"1\"/>";
    for (const int formato : {164, 165, 166, 167, 168, 169})
        estilos += "<xf numFmtId=\"" + QByteArray::number(formato) +
                   "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                   "applyNumberFormat=\"1\"/>";
    estilos +=
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
        "applyAlignment=\"1\"><alignment wrapText=\"1\" vertical=\"top\"/></xf>";
    int proximo = PrimeiroDecimal;
    for (const Campo& campo : campos) {
        colunas_.push_back(letrasDaColuna(colunas_.size()));
        longos_.push_back(campo.tipo == TipoDeCampo::TextoLongo);
        if (formaDo(campo.tipo) != Forma::Decimal) {
            estilosDecimais_.push_back(Normal);
            continue;
        }
        const int casas = casasDoFormato(campo);
        // Fields with 2, 0 and 2 places give format 170 with style 9, format 171 with style 10,
        // and style 9 again for the third.
        if (!estiloDasCasas.count(casas)) {
            const QByteArray id = QByteArray::number(170 + estiloDasCasas.size());
            formatos +=
                "<numFmt numFmtId=\"" + id + "\" formatCode=\"" + codigoDecimal(casas) + "\"/>";
            estilos += "<xf numFmtId=\"" + id +
                       "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" "
                       "applyNumberFormat=\"1\"/>";
            estiloDasCasas[casas] = proximo++;
        }
        estilosDecimais_.push_back(estiloDasCasas[casas]);
    }
    const QByteArray declaracao = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray tipo = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    // The parts refer to each other by path and by id: rId1 leads from the workbook to the sheet
    // and rId2 to the styles, so a renamed part has to be changed in each place. The first one
    // that fails stops the rest.
    if (!parte(QStringLiteral("[Content_Types].xml"),
               declaracao +
                   "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                   "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-"
                   "package.relationships+xml\"/><Default Extension=\"xml\" "
                   "ContentType=\"application/xml\"/>"
                   "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
                   tipo +
                   "sheet.main+xml\"/>"
                   "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" +
                   tipo +
                   "worksheet+xml\"/>"
                   "<Override PartName=\"/xl/styles.xml\" ContentType=\"" +
                   tipo + "styles+xml\"/></Types>") ||
        !parte(QStringLiteral("_rels/.rels"),
               declaracao + "<Relationships xmlns=\"" + kRelacoes +
                   "\"><Relationship Id=\"rId1\" Type=\"" + kDoDocumento +
                   "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>") ||
        !parte(QStringLiteral("xl/workbook.xml"),
               declaracao + "<workbook xmlns=\"" + kPrincipal + "\" xmlns:r=\"" + kDoDocumento +
                   "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"" +
                   escapado(nome_) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>") ||
        !parte(QStringLiteral("xl/_rels/workbook.xml.rels"),
               declaracao + "<Relationships xmlns=\"" + kRelacoes +
                   "\"><Relationship Id=\"rId1\" Type=\"" + kDoDocumento +
                   "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
                   "Type=\"" +
                   kDoDocumento + "/styles\" Target=\"styles.xml\"/></Relationships>") ||
        !parte(QStringLiteral("xl/styles.xml"),
               declaracao + "<styleSheet xmlns=\"" + kPrincipal + "\"><numFmts>" + formatos +
                   "</numFmts><fonts><font><sz val=\"11\"/><name val=\"Calibri\"/></font><font>"
                   "<b/><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts><fills><fill>"
                   "<patternFill patternType=\"none\"/></fill><fill><patternFill "
                   "patternType=\"gray125\"/></fill></fills><borders><border><left/><right/>"
                   "<top/><bottom/><diagonal/></border></borders><cellStyleXfs><xf "
                   "numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                   "<cellXfs>" +
                   estilos +
                   "</cellXfs><cellStyles><cellStyle name=\"Normal\" xfId=\"0\" "
                   "builtinId=\"0\"/></cellStyles></styleSheet>"))
        return false;

    // From here until `concluir` the zip is taken by this entry.
    folha_ = std::make_unique<QuaZipFile>(zip_.get());
    if (!folha_->open(QIODevice::WriteOnly,
                      QuaZipNewInfo(QStringLiteral("xl/worksheets/sheet1.xml")), nullptr, 0,
                      Z_DEFLATED, Z_BEST_SPEED)) {
        // Left null, so that later calls to `linha` and `concluir` return false instead of writing
        // to a closed entry.
        folha_.reset();
        return falhou();
    }
    bloco_ = declaracao + "<worksheet xmlns=\"" + kPrincipal + "\" xmlns:r=\"" + kDoDocumento +
             "\"><sheetViews><sheetView workbookViewId=\"0\"><pane ySplit=\"1\" "
             "topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/><selection "
             "pane=\"bottomLeft\"/></sheetView></sheetViews><sheetFormatPr "
             "defaultRowHeight=\"15\"/><cols>";
    for (size_t c = 0; c < campos.size(); ++c)
        bloco_ += "<col min=\"" + QByteArray::number(c + 1) + "\" max=\"" +
                  QByteArray::number(c + 1) + "\" width=\"" + QByteArray::number(larguras[c]) +
                  "\" customWidth=\"1\"/>";
    bloco_ += "</cols><sheetData>";
    // Set before the header's cells, because `texto` builds each reference, such as B1, from the
    // column's letters and this number.
    numeroDaLinha_ = "1";
    bloco_ += "<row r=\"1\">";
    for (size_t c = 0; c < campos.size(); ++c)
        texto(c, campos[c].nomeVisto(), Negrito);
    bloco_ += "</row>";
    linha_ = 1;
    return descarregar(false);
}

// `valor` goes in unescaped, so it must already be a plain number with a decimal point.
// `atributos` follows a closing quote, so it is empty or starts with a space.
void EscritaXlsx::numero(size_t coluna, const char* atributos, QByteArrayView valor)
{
    bloco_ += "<c r=\"";
    bloco_ += colunas_[coluna];
    bloco_ += numeroDaLinha_;
    bloco_ += '"';
    bloco_ += atributos;
    bloco_ += "><v>";
    bloco_ += valor;
    bloco_ += "</v></c>";
}

// The text is kept in the cell itself, not in a shared table, which would have to be held in
// memory until the end. Without xml:space, spaces at its ends could be lost.
void EscritaXlsx::texto(size_t coluna, const QString& texto, int estilo)
{
    bloco_ += "<c r=\"";
    bloco_ += colunas_[coluna];
    bloco_ += numeroDaLinha_;
    bloco_ += "\" t=\"inlineStr\"";
    if (estilo != Normal)
        bloco_ += " s=\"" + QByteArray::number(estilo) + '"';
    bloco_ += "><is><t xml:space=\"preserve\">";
    acrescentarTexto(bloco_, texto);
    bloco_ += "</t></is></c>";
}

bool EscritaXlsx::linha(const std::vector<CelulaDoCampo>& celulas)
{
    using Tipo = CelulaDoCampo::Tipo;
    if (!folha_)
        return false;
    // The header is row 1, so the first record becomes row 2.
    ++linha_;
    numeroDaLinha_.setNum(linha_);
    bloco_ += "<row r=\"" + numeroDaLinha_ + "\">";
    const auto estilo = [](int s) -> const QByteArray& {
        // Made once and kept, as this runs for nearly every number. It holds styles 0 to 63, which
        // leaves 55 for decimals; `at` throws beyond them.
        static const std::vector<QByteArray> atributos = [] {
            std::vector<QByteArray> feitos;
            for (int n = 0; n < 64; ++n)
                feitos.push_back(" s=\"" + QByteArray::number(n) + '"');
            return feitos;
        }();
        return atributos.at(size_t(s));
    };
    for (size_t c = 0; c < celulas.size(); ++c) {
        const CelulaDoCampo& celula = celulas[c];
        switch (celula.tipo) {
            // Nothing is written: each cell carries its own reference, so those after the gap keep
            // their columns.
            case Tipo::Vazia:
                break;
            case Tipo::Numero:
                numero(c, estilo(estilosDecimais_[c]).constData(), celula.escrito.toLatin1());
                break;
            case Tipo::Inteiro:
                numero(c, "", celula.escrito.toLatin1());
                break;
            case Tipo::Moeda:
                numero(c, estilo(Moeda).constData(), celula.escrito.toLatin1());
                break;
            case Tipo::Percentual:
                numero(c, estilo(Percentual).constData(), celula.escrito.toLatin1());
                break;
            // Dates are day counts from 30 December 1899: 1 March 1900 is 61, the first day on
            // which the programs agree.
            case Tipo::Data:
                // Before March 1900 the programs count the days differently: a text says it.
                if (celula.data < QDate(1900, 3, 1))
                    texto(c, valores::textoDaData(int32_t(celula.data.toJulianDay())), Normal);
                else
                    numero(c, estilo(Data).constData(),
                           QByteArray::number(QDate(1899, 12, 30).daysTo(celula.data)));
                break;
            // A time is a fraction of a day: 21600 seconds give 0.25, shown as 06:00:00, and 90000
            // give about 1.0417, shown as 25:00:00. Seventeen digits keep the double exact.
            case Tipo::Hora:
                numero(c, estilo(celula.numero >= 86400 ? Horas : Hora).constData(),
                       QByteArray::number(celula.numero / 86400.0, 'g', 17));
                break;
            case Tipo::Booleano:
                // The style is spelled out in the literal below, so a change in the order of
                // Estilo must stop the build here.
                static_assert(SimNao == 7);
                numero(c, " s=\"7\" t=\"b\"", celula.sim ? "1" : "0");
                break;
            case Tipo::Texto:
                // A text of 32767 UTF-16 units still fits. A longer one ends the export rather
                // than being cut, and its row stays unfinished in `bloco_`.
                if (celula.texto.size() > kMaiorTexto) {
                    erro_ = tr("Um texto da linha %1 passa de 32.767 caracteres, o máximo de uma "
                               "célula do formato .xlsx. Exporte para .ods ou .csv.")
                                .arg(linha_);
                    return false;
                }
                texto(c, celula.texto, longos_[c] ? Quebra : Normal);
                break;
        }
    }
    bloco_ += "</row>";
    return descarregar(false);
}

// Called after each whole row, so a block may pass 65536 bytes by part of a row. `sempre` writes
// out whatever is left, however little.
bool EscritaXlsx::descarregar(bool sempre)
{
    if (!sempre && bloco_.size() < kBloco)
        return true;
    if (folha_->write(bloco_) != bloco_.size())
        return falhou();
    bloco_.resize(0);  // keeps its memory for the next block
    return true;
}

bool EscritaXlsx::concluir()
{
    if (!folha_)
        return false;
    bloco_ += "</sheetData></worksheet>";
    if (!descarregar(true))
        return false;
    // The sheet's error is read before the object goes, and its entry ends before the zip, whose
    // closing writes the directory that readers need to find the parts.
    folha_->close();
    const bool escrita = folha_->getZipError() == 0;
    folha_.reset();
    zip_->close();
    return (escrita && zip_->getZipError() == 0) || falhou();
}
