/*
 * Checks that spreadsheets survive the trip into and out of the program: a workbook's bytes become
 * semicolon-separated text, that text becomes fields and database rows, and database rows become a
 * workbook again. Small .xlsx archives are built in memory by helpers, while realistic ones are
 * made by running LibreOffice Calc, which also acts as an independent reader of the exported
 * files. Refusals come as exceptions, which one helper turns into plain values that the tests
 * compare. The tests share one database connection, emptied before each run, and one temporary
 * folder. Those needing Calc are skipped when it is not installed.
 */
#include "bancodeteste.h"
#include "datasetdobanco.h"
#include "exportacaodeplanilha.h"
#include "importacao.h"
#include "importar.h"
#include "mensagensroteirizadas.h"
#include "planilha.h"
#include "planilhaaberta.h"
#include "planilhadoescritorio.h"
#include "tabelaaberta.h"

#include <quazip.h>
#include <quazipfile.h>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// Gives an empty array when the file cannot be opened, so a file that was not produced shows up in
// the caller's comparison as missing content.
QByteArray lerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// A zip of the parts given, in their order, as a spreadsheet program writes one.
QByteArray zip(const QList<std::pair<QString, QByteArray>>& partes)
{
    // The archive is built in memory; QuaZip opens the buffer itself when the zip is opened.
    QBuffer buffer;
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdCreate))
        return {};
    for (const auto& [nome, bytes] : partes) {
        QuaZipFile parte(&zip);
        // QuaZip allows one open entry at a time on a shared archive, so each part is closed
        // before the next one starts.
        parte.open(QIODevice::WriteOnly, QuaZipNewInfo(nome));
        parte.write(bytes);
        parte.close();
    }
    // Closing writes the zip's central directory. The buffer is a readable archive only after
    // this, so it must come before the bytes are returned.
    zip.close();
    return buffer.data();
}

// A workbook of the Office Open format with `folhas` (name, sheetData's inner XML), the date
// system from 1904 when asked, the shared texts given and a few date formats: style 1 is a
// date, 2 a time, 3 a date and time, 4 a percent, 5 a custom "dd/mm/yy", 6 the number format
// "General" kept as a custom one.
QByteArray xlsx(const QList<std::pair<QString, QByteArray>>& folhas, bool de1904 = false,
                const QByteArray& textos = {})
{
    // This XML and the relationships below are left open here, gain one element per sheet in the
    // loop, and are closed when they are added to the parts. Names and sheet XML are pasted in as
    // given, so a caller must pass text that is already valid XML.
    QByteArray livro =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/"
        "spreadsheetml/2006/main\" xmlns:r=\"http://schemas.openxmlformats.org/"
        "officeDocument/2006/relationships\"><workbookPr date1904=\"" +
        QByteArray(de1904 ? "1" : "0") + "\"/><sheets>";
    // The ids rS and rT cannot clash with the sheets' ids, which are r1, r2 and so on.
    QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas."
        "openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rS\" Type=\"http://x/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rT\" Type=\"http://x/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/>";
    // A cell's style number is a position in cellXfs, counted from 0: s="2" is the third xf,
    // number format 21. The lone xf in cellStyleXfs comes earlier and must not be counted, or each
    // style would shift by one and style 2 would read as the date of style 1.
    QList<std::pair<QString, QByteArray>> partes = {
        {QStringLiteral("[Content_Types].xml"), "<Types/>"},
        {QStringLiteral("_rels/.rels"),
         "<Relationships><Relationship Id=\"r1\" Type=\"http://x/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {QStringLiteral("xl/styles.xml"),
         "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yy\"/>"
         "<numFmt numFmtId=\"165\" formatCode=\"General\"/></numFmts>"
         "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs><xf numFmtId=\"0\"/>"
         "<xf numFmtId=\"14\"/><xf numFmtId=\"21\"/><xf numFmtId=\"22\"/><xf numFmtId=\"10\"/>"
         "<xf numFmtId=\"164\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>"},
        {QStringLiteral("xl/sharedStrings.xml"), "<sst>" + textos + "</sst>"}};
    // Sheet 0 gets the number 1: id r1 and the part xl/worksheets/folha1.xml. The relationship's
    // target starts with a slash, so it is resolved from the archive's root, while the styles'
    // target is relative to xl/; a reader has to handle both.
    for (qsizetype i = 0; i < folhas.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        livro += "<sheet name=\"" + folhas[i].first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"r" +
                 n + "\"/>";
        rels += "<Relationship Id=\"r" + n + "\" Type=\"http://x/worksheet\" Target=\"/xl/" +
                "worksheets/folha" + n + ".xml\"/>";
        partes.append({QStringLiteral("xl/worksheets/folha%1.xml").arg(i + 1),
                       "<worksheet><sheetData>" + folhas[i].second + "</sheetData></worksheet>"});
    }
    // The workbook and its relationships can only be added once the loop has listed the sheets, so
    // they stand after the sheets in the archive and must be found by name, not by order.
    partes.append({QStringLiteral("xl/workbook.xml"), livro + "</sheets></workbook>"});
    partes.append({QStringLiteral("xl/_rels/workbook.xml.rels"), rels + "</Relationships>"});
    return zip(partes);
}

// Every cell of an OpenDocument spreadsheet's first sheet as "type value", one row a line, as
// the file declares them: what a spreadsheet program sees, not how it shows it.
QStringList celulasDoOds(const QByteArray& ods)
{
    QBuffer buffer;
    buffer.setData(ods);
    QuaZip zip(&buffer);
    // A failure is returned as a line of its own, so the comparison in the test prints the reason
    // and not just an empty list.
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(QStringLiteral("content.xml")))
        return {QStringLiteral("sem content.xml")};
    QuaZipFile conteudo(&zip);
    conteudo.open(QIODevice::ReadOnly);
    QXmlStreamReader xml(&conteudo);
    QStringList linhas;
    QStringList celulas;
    // atEnd() is also true after an XML error, so a damaged file ends the loop with the rows read
    // so far. The names compared are without their prefix, while the attributes are looked up with
    // it.
    while (!xml.atEnd()) {
        xml.readNext();
        // The end of the first table stops the reading, which leaves the later sheets out.
        if (xml.isEndElement() && xml.name() == QLatin1String("table"))
            break;
        if (xml.isEndElement() && xml.name() == QLatin1String("table-row")) {
            // Blank cells at the end of a row are dropped, and a row left with none is not listed.
            // Blanks before or between filled cells stay: an empty first cell gives a line
            // starting with " | ". A repeated row is listed once.
            while (!celulas.isEmpty() && celulas.back().isEmpty())
                celulas.removeLast();
            if (!celulas.isEmpty())
                linhas.append(celulas.join(QStringLiteral(" | ")));
            celulas.clear();
        }
        if (!xml.isStartElement() || xml.name() != QLatin1String("table-cell"))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const QString tipo = a.value(QStringLiteral("office:value-type")).toString();
        QString valor;
        // A typed cell declares its value in the attribute that matches its type, such as
        // office:date-value for a date. Reading it and not the cell's text is what tells a true
        // date from a text that looks like one.
        for (const char* nome :
             {"office:value", "office:date-value", "office:time-value", "office:boolean-value"})
            if (a.hasAttribute(QLatin1String(nome)))
                valor = a.value(QLatin1String(nome)).toString();
        QStringList paragrafos;
        // Walks to the cell's own end tag: the level starts at 1 for the open cell, rises at each
        // start tag and falls at each end tag, so nested elements do not end the walk early. Each
        // paragraph becomes one line of the text.
        for (int nivel = 1; nivel > 0 && !xml.atEnd();) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("p"))
                paragrafos.append(QString());
            else if (xml.isStartElement() && xml.name() == QLatin1String("s"))
                paragrafos.back() += QString(
                    std::max(1, xml.attributes().value(QStringLiteral("text:c")).toInt()), u' ');
            else if (xml.isCharacters() && !paragrafos.isEmpty())
                paragrafos.back() += xml.text();
            if (xml.isStartElement())
                ++nivel;
            else if (xml.isEndElement())
                --nivel;
        }
        // A text has its value in its paragraphs; for the other types the paragraphs only hold
        // what is shown, and are ignored.
        if (tipo == QLatin1String("string"))
            valor = paragrafos.join(u'\n');
        // Equal neighbouring cells are stored once with a count; a missing count reads as 0 and
        // becomes 1.
        const int vezes =
            std::max(1, a.value(QStringLiteral("table:number-columns-repeated")).toInt());
        // A blank cell can be repeated up to the sheet's last column, so the cap of 64 avoids
        // adding thousands of blanks that the end of the row would remove anyway. It also means
        // that a run of more than 64 equal filled cells would be cut.
        for (int i = 0; i < std::min(vezes, 64); ++i)
            celulas.append(tipo.isEmpty() ? QString() : tipo + u' ' + valor);
    }
    return linhas;
}

// A sheet's lines, or why it was refused.
struct Lido {
    // Empty when the reading was refused, but filled when only the progress did not add up.
    QByteArray texto;
    // Empty when all went well; otherwise the refusal's message, or the progress count that did
    // not match.
    QString recusa;
    QStringList folhas;
};
// Reads one sheet, counted from 0, and turns a refusal into a value that can be compared. The name
// given is p.xlsx even when the bytes are an .ods, so the tests of that format need it recognised
// by its content; the same name appears in the messages expected below.
Lido ler(const QByteArray& bytes, int folha = 0, const Limites& limites = {})
{
    Lido lido;
    try {
        PlanilhaDoEscritorio planilha(bytes, QStringLiteral("p.xlsx"), limites);
        // Taken before the sheet is read, so the names are kept even when reading the sheet is
        // refused.
        lido.folhas = planilha.folhas();
        std::atomic<qint64> feito = 0;
        lido.texto = planilha.emTexto(folha, feito, false);
        // The progress must end exactly at the sheet's size. A mismatch is put in the refusal, so
        // a test that expects no refusal checks the progress as well.
        if (feito != planilha.tamanho(folha))
            lido.recusa =
                QStringLiteral("progresso %1 de %2").arg(feito).arg(planilha.tamanho(folha));
    } catch (const PlanilhaRecusada& recusa) {
        lido.recusa = recusa.motivo;
    }
    return lido;
}

// A sheet of every type, as LibreOffice Calc keeps it, saved by Calc itself as .xlsx and .ods.
const char kTodosOsTipos[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" office:version="1.2"
 office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
 <number:date-style style:name="N37"><number:day number:style="long"/><number:text>/</number:text>
  <number:month number:style="long"/><number:text>/</number:text><number:year number:style="long"/>
 </number:date-style>
 <number:time-style style:name="N40"><number:hours number:style="long"/><number:text>:</number:text>
  <number:minutes number:style="long"/><number:text>:</number:text>
  <number:seconds number:style="long"/></number:time-style>
 <number:percentage-style style:name="N11"><number:number number:decimal-places="1"
  number:min-integer-digits="1"/><number:text>%</number:text></number:percentage-style>
 <number:boolean-style style:name="N99"><number:boolean/></number:boolean-style>
 <number:number-style style:name="N60"><number:number number:decimal-places="0"
  number:min-decimal-places="0" number:min-integer-digits="6"/></number:number-style>
 <style:style style:name="ce1" style:family="table-cell" style:data-style-name="N37"/>
 <style:style style:name="ce2" style:family="table-cell" style:data-style-name="N40"/>
 <style:style style:name="ce3" style:family="table-cell" style:data-style-name="N11"/>
 <style:style style:name="ce4" style:family="table-cell" style:data-style-name="N99"/>
 <style:style style:name="ce6" style:family="table-cell" style:data-style-name="N60"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
<table:table table:name="Clientes">
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Nome</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Saldo</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Nascimento</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Chegada</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Ativo</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Taxa</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Codigo</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Dobro</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>Conta</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>Ana; "Silva"</text:p>
  <text:p>segunda  linha</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="1234.56"/>
 <table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="2014-12-25"/>
 <table:table-cell table:style-name="ce2" office:value-type="time" office:time-value="PT10H30M05S"/>
 <table:table-cell table:style-name="ce4" office:value-type="boolean" office:boolean-value="true"/>
 <table:table-cell table:style-name="ce3" office:value-type="percentage" office:value="0.125"/>
 <table:table-cell office:value-type="string"><text:p>000149</text:p></table:table-cell>
 <table:table-cell table:formula="of:=[.B2]*2" office:value-type="float" office:value="2469.12"/>
 <table:table-cell table:style-name="ce6" office:value-type="float" office:value="149"/>
</table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="9"/>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>=Bruno</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="-5"/>
 <table:table-cell table:style-name="ce1" office:value-type="date" office:date-value="1900-01-01"/>
 <table:table-cell table:style-name="ce2" office:value-type="time" office:time-value="PT00H00M00S"/>
 <table:table-cell table:style-name="ce4" office:value-type="boolean" office:boolean-value="false"/>
 <table:table-cell table:number-columns-repeated="4"/>
</table:table-row>
</table:table>
<table:table table:name="Outra"><table:table-row><table:table-cell office:value-type="string">
 <text:p>X</text:p></table:table-cell></table:table-row></table:table>
</office:spreadsheet></office:body></office:document>
)";

// The text expected of the first sheet. Decimals have a comma, so 1234.56 is 1234,56; 0.125 in a
// percent format is 12,5%; 149 in a format of at least six digits is 000149, the same as the code
// typed as text. The field with quotes, a separator and a line break is quoted, with its quotes
// doubled. The two blank rows are bare line ends, while the last row keeps the separators of its
// four empty cells. The apostrophe before =Bruno marks it as text.
const QByteArray kTodosOsTiposLido =
    "Nome;Saldo;Nascimento;Chegada;Ativo;Taxa;Codigo;Dobro;Conta\n"
    "\"Ana; \"\"Silva\"\"\nsegunda  linha\";1234,56;25/12/2014;10:30:05;Sim;12,5%;000149;"
    "2469,12;000149\n"
    "\n\n"
    "'=Bruno;-5;01/01/1900;00:00:00;Não;;;;\n";

}  // namespace

// Test class run by Qt Test: each private slot is a test, and a slot ending in _data supplies the
// rows with which the slot of the same name is run.
class TestePlanilhas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test and before each of its data rows. The export test
    // creates the table Fichas once per format, so its second run would fail on an existing table
    // if the database were not emptied in between.
    void init() { VERIFICA_BD(esvaziarBanco(console)); }

    // The cells of a workbook Calc saved, each by its type: text with its line breaks, quotes
    // and separators, a number, a date, a time, a yes/no, a percent, a code with leading zeros,
    // a formula's value, a number shown as a code with its zeros, empty rows and cells; a text
    // that looks like a formula stays a text.
    // The fields a new cadastro would take from it are proposed by those types.
    void tiposDasCelulas_data()
    {
        // Both formats are made from the same source sheet and must give the same text, so one
        // expected value serves the two rows.
        QTest::addColumn<QString>("formato");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
        QTest::newRow("ods") << QStringLiteral("ods");
    }
    void tiposDasCelulas()
    {
        QFETCH(QString, formato);
        const QByteArray bytes = feitoPeloCalc(kTodosOsTipos, formato);
        const Lido lido = ler(bytes);
        QCOMPARE(lido.recusa, QString());
        QCOMPARE(lido.folhas, QStringList({"Clientes", "Outra"}));
        QCOMPARE(lido.texto, kTodosOsTiposLido);
        // The second sheet has a single cell, so reading it proves that the index picks the sheet.
        QCOMPARE(ler(bytes, 1).texto, QByteArray("X\n"));
        QList<TipoDeCampo> tipos;
        // The types are proposed from the text alone, without the workbook, so the text has to
        // keep what sets them apart: the percent sign, the date's slashes, Sim and Não. Codigo and
        // Conta are proposed as text, since as numbers 000149 would lose its zeros.
        for (const planilha::CampoProposto& campo : planilha::camposPropostos(lido.texto))
            tipos.append(campo.tipo);
        QCOMPARE(tipos, (QList<TipoDeCampo>{
                            TipoDeCampo::Texto, TipoDeCampo::Decimal, TipoDeCampo::Data,
                            TipoDeCampo::Hora, TipoDeCampo::SimNao, TipoDeCampo::Percentual,
                            TipoDeCampo::Texto, TipoDeCampo::Decimal, TipoDeCampo::Texto}));
    }

    // Workbooks as other programs write them: the days counted from 1900 (with the day it
    // counts that never was) or from 1904; texts shared (in runs, with phonetic guides left out)
    // or in the cell; a formula's text; an error; cells without their place; rows far apart.
    void xlsxDeOutrosProgramas_data()
    {
        QTest::addColumn<bool>("de1904");
        QTest::addColumn<QByteArray>("esperado");
        // From 1900, day 1 is 01/01/1900 and day 60 is 29/02/1900, a date that never existed, so
        // day 61 is 01/03/1900. Day 61.5 adds half a day: 12:00:00.
        QTest::newRow("1900") << false
                              << QByteArray(
                                     "Dia;Hora;Quando;Taxa;Curta;Geral\n"
                                     "01/01/1900;06:00:00;01/03/1900 12:00:00;12,5%;"
                                     "25/12/2014;1,5\n"
                                     "29/02/1900;;25/12/2014;;;\n");
        // From 1904, day 0 is 01/01/1904, so day 1 is 02/01/1904 and day 60 is 01/03/1904, 1904
        // being a true leap year. The same number lands 1462 days later than in the other system:
        // 41998 is 26/12/2018 and not 25/12/2014. Times and plain numbers do not change.
        QTest::newRow("1904") << true
                              << QByteArray(
                                     "Dia;Hora;Quando;Taxa;Curta;Geral\n"
                                     "02/01/1904;06:00:00;02/03/1904 12:00:00;12,5%;"
                                     "26/12/2018;1,5\n"
                                     "01/03/1904;;26/12/2018;;;\n");
    }
    void xlsxDeOutrosProgramas()
    {
        QFETCH(bool, de1904);
        QFETCH(QByteArray, esperado);
        // Only the first cell states its place; the others follow it, into B1 to F1. The header
        // mixes shared texts (t="s", a position in the list below), a text kept in the cell and
        // the text result of a formula.
        const QByteArray cabecalho =
            "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c>"
            "<c t=\"inlineStr\"><is><t>Quando</t></is></c><c t=\"str\"><f>X</f><v>Taxa</v></c>"
            "<c t=\"s\"><v>2</v></c><c t=\"s\"><v>3</v></c></row>";
        // The second row exercises styles 1 to 6 in order. The third skips B3 and ends at C3, so
        // its line needs an empty field in the gap and more at the end, up to the header's six. F2
        // has the custom format "General" and must stay the number 1,5.
        const QByteArray datas =
            "<row r=\"2\"><c r=\"A2\" s=\"1\"><v>1</v></c><c r=\"B2\" s=\"2\"><v>0.25</v></c>"
            "<c r=\"C2\" s=\"3\"><v>61.5</v></c><c r=\"D2\" s=\"4\"><v>0.125</v></c>"
            "<c r=\"E2\" s=\"5\"><v>41998</v></c><c r=\"F2\" s=\"6\"><v>1.5</v></c></row>"
            "<row r=\"3\"><c r=\"A3\" s=\"1\"><v>60</v></c><c r=\"C3\" s=\"1\"><v>41998</v></c>"
            "</row>";
        // Positions 0 to 3 are Dia, Hora, Curta and Geral. Hora is split into the runs "Ho" and
        // "ra", which must be joined, and the phonetic text beside them must not be added.
        const QByteArray textos =
            "<si><t>Dia</t></si><si><r><t>Ho</t></r><r><rPr/><t>ra</t></r><rPh><t>ほ</t></rPh>"
            "</si><si><t>Curta</t></si><si><t>Geral</t></si>";
        const Lido lido = ler(xlsx({{QStringLiteral("F"), cabecalho + datas}}, de1904, textos));
        QCOMPARE(lido.recusa, QString());
        QCOMPARE(lido.texto, esperado);

        // An error's text and a shared text read as they are; rows far apart keep their lines.
        const Lido espacado = ler(xlsx({{QStringLiteral("F"),
                                         "<row r=\"2\"><c r=\"B2\" t=\"s\"><v>0</v></c></row>"
                                         "<row r=\"5\"><c r=\"A5\" t=\"e\"><v>#DIV/0!</v></c>"
                                         "<c r=\"C5\" t=\"b\"><v>1</v></c></row>"}},
                                       de1904, textos));
        // Row 1 is absent and gives no line, while the absent rows 3 and 4 between filled ones
        // give an empty line each. The first line keeps its two fields although row 5 has three.
        QCOMPARE(espacado.texto, QByteArray(";Dia\n\n\n#DIV/0!;;Sim\n"));
    }

    // The largest sheet the office programs keep is read whole, its progress followed to the
    // end; a row past it is refused; a reading can be cancelled.
    void folhaDoTamanhoMaximo()
    {
        // Thousands of rows first, so that the sheet is read in many pieces as it unpacks.
        QByteArray linhas;
        // Each row holds its own number, so a lost or doubled row shows in the text.
        for (int r = 2; r <= 3000; ++r)
            linhas += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r) +
                      "\"><v>" + QByteArray::number(r) + "</v></c></row>";
        // Builds a sheet with a header in row 1, the rows 2 to 3000 above and a 7 in row `ultima`.
        // The file stays small because the rows in between are simply not written.
        const auto folha = [&](int ultima) {
            return xlsx({{QStringLiteral("F"),
                          "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>"
                          "N</t></is></c></row>" +
                              linhas + "<row r=\"" + QByteArray::number(ultima) + "\"><c r=\"A" +
                              QByteArray::number(ultima) + "\"><v>7</v></c></row>"}});
        };
        // 1048576 rows is the limit of the .xlsx format. Only 3001 rows are stored, but the gap
        // must come out as empty lines, which is why the line ends add up to the last row's
        // number.
        const Lido lido = ler(folha(1048576));
        QCOMPARE(lido.recusa, QString());
        QCOMPARE(lido.texto.count('\n'), 1048576);
        QVERIFY(lido.texto.startsWith("N\n2\n3\n"));
        QVERIFY(lido.texto.contains("\n2999\n3000\n\n"));
        QVERIFY(lido.texto.endsWith("\n\n7\n"));
        // One row past the limit; only the start of the message is compared.
        QVERIFY(
            ler(folha(1048577)).recusa.startsWith(QStringLiteral("A planilha passa de 1048576")));
        // Cancelled, the reading stops and gives nothing.
        PlanilhaDoEscritorio planilha(folha(1048576), QStringLiteral("p.xlsx"));
        std::atomic<qint64> feito = 0;
        QString recusa;
        try {
            // Cancellation is already asked for when the reading starts. The workbook is opened
            // outside the try, so the refusal caught can only come from reading the sheet.
            planilha.emTexto(0, feito, true);
        } catch (const PlanilhaRecusada& cancelada) {
            recusa = cancelada.motivo;
        }
        QCOMPARE(recusa, QStringLiteral("A leitura da planilha foi cancelada."));
    }

    // What is not a spreadsheet is refused, saying what it seems to be; a workbook cut short or
    // damaged is refused; one that unpacks past the limit is refused when the limit is reached,
    // and so never held in memory.
    void recusados_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("recusa");
        // Messages that name what the file seems to be share this beginning; %1 is that
        // description.
        const QString naoEh = QStringLiteral("O arquivo p.xlsx não é uma planilha: parece %1.");
        const QByteArray livro = xlsx({{QStringLiteral("F"), "<row><c><v>1</v></c></row>"}});
        // This archive has [Content_Types].xml, as a workbook does, so that part alone is not
        // enough to accept a file.
        QTest::newRow("documento do Word")
            << zip({{QStringLiteral("[Content_Types].xml"), "<Types/>"},
                    {QStringLiteral("word/document.xml"), "<w:document/>"}})
            << naoEh.arg(QStringLiteral("um documento do Word (.docx)"));
        QTest::newRow("zip") << zip({{QStringLiteral("leia-me.txt"), "oi"}})
                             << naoEh.arg(QStringLiteral("um arquivo compactado (.zip) sem "
                                                         "planilha dentro"));
        QTest::newRow("texto OpenDocument")
            << zip({{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"}})
            << naoEh.arg(QStringLiteral("um documento de texto (.odt)"));
        QTest::newRow("PDF") << QByteArray("%PDF-1.4\n...")
                             << naoEh.arg(QStringLiteral("um documento PDF"));
        // The length is given because the bytes end in two zeros, which would be lost if the array
        // were built as a C string.
        QTest::newRow("Office antigo")
            << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0", 10)
            << naoEh.arg(QStringLiteral("uma planilha ou um documento do formato antigo do Office "
                                        "(.xls, .doc)"));
        // A zip keeps its directory at the end, so the first half of one cannot be opened at all;
        // the message says so.
        QTest::newRow("cortado") << livro.left(livro.size() / 2)
                                 << QStringLiteral(
                                        "O arquivo p.xlsx está incompleto ou danificado: "
                                        "não é possível abri-lo.");
        QByteArray estragado = livro;
        estragado.replace("<row><c><v>1</v></c></row>", "<row><c><v>1</v></c></rox>");
        // The archive itself is whole, but the row is closed by a tag of another name, so the
        // damage is in the sheet's XML. The message therefore ends without saying that the file
        // cannot be opened.
        QTest::newRow("XML estragado")
            << xlsx({{QStringLiteral("F"), "<row><c><v>1</v></c></rox>"}})
            << QStringLiteral("O arquivo p.xlsx está incompleto ou danificado.");
        // Each row is 49 bytes, so 200000 of them unpack to 9.8 million bytes, well past the limit
        // of 1048576 that the test sets, while the repetition packs into a small file.
        QTest::newRow("folha que se desdobra")
            << xlsx({{QStringLiteral("F"),
                      QByteArray("<row><c t=\"inlineStr\"><is><t>x</t></is></c></row>")
                          .repeated(200000)}})
            << QStringLiteral(
                   "O arquivo p.xlsx se desdobra em mais de 1 MB: grande demais para "
                   "uma planilha, ou feito para esgotar a memória. Nada foi lido.");
    }
    void recusados()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, recusa);
        Limites limites;
        // Lowered to 1 MB for all the rows of data, so that the oversized sheet can stay modest;
        // the other samples are far below it.
        limites.porEntrada = 1 << 20;
        const Lido lido = ler(bytes, 0, limites);
        // Compares as many characters as the expected text has, so a row may give just the
        // beginning of a message.
        QCOMPARE(lido.recusa.left(recusa.size()), recusa);
        // A refused file must give no text at all, not even the part read before the fault was
        // found.
        QCOMPARE(lido.texto, QByteArray());
    }

    // Through the window's road: a workbook of several sheets asks which, and the sheet chosen
    // is imported as a CSV file would be, its refused values seen before anything is written.
    void importaAFolhaEscolhida()
    {
        // The table has no Taxa, Dobro or Conta, which the sheet has, so the import must cope with
        // columns that match no field. The column comment marks Ativo as a yes/no, which its
        // TINYINT type alone does not say.
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Clientes (`index` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
            "Nome VARCHAR(255), Saldo DECIMAL(18,2), Nascimento DATE, Chegada TIME, "
            "Ativo TINYINT(1) COMMENT 'tabelora:{\"tipo\":\"simnao\"}', Codigo VARCHAR(20)) "
            "ENGINE=InnoDB")));
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("clientes.xlsx"));
        QFile saida(arquivo);
        QVERIFY(saida.open(QIODevice::WriteOnly));
        saida.write(feitoPeloCalc(kTodosOsTipos, QStringLiteral("xlsx")));
        // Closed before the reading so that the bytes written are on disk when the file is opened
        // by its name.
        saida.close();
        MensagensRoteirizadas mensagens;
        // No answer has been scripted yet, so the question about the sheet is asked and recorded
        // but gets no choice, and no text is returned.
        QVERIFY(!PlanilhaAberta::ler(nullptr, mensagens, arquivo));  // the user gave up
        QCOMPARE(mensagens.escolhas.size(), 1);
        QCOMPARE(mensagens.escolhas[0].opcoes, QStringList({"Clientes", "Outra"}));
        // The scripted answer is the position in the options offered: 0 is Clientes.
        mensagens.escolhidas = {0};
        const std::optional<QByteArray> texto = PlanilhaAberta::ler(nullptr, mensagens, arquivo);
        QVERIFY(texto);
        std::vector<Campo> campos;
        VERIFICA_BD(campos = camposDaTabela(QStringLiteral("Clientes")));
        Importacao importacao(*texto, campos, QStringLiteral("index"));
        std::atomic<qint64> lido = 0;
        // Checking comes first and writes nothing: it gives the row count and the refusals that
        // are looked at before the import below.
        importacao.conferir(lido, false);
        // The sheet has two blank rows between Ana and Bruno; they do not count as records.
        QCOMPARE(importacao.linhas(), 2);
        QCOMPARE(importacao.recusas().size(), size_t(0));
        VERIFICA_BD(
            QCOMPARE(importar(importacao, console, QStringLiteral("Clientes"), nullptr, lido), 2));
        QStringList linhas;
        for (const BoundRow& linha : console.select(
                 QStringLiteral("SELECT Nome, Saldo, Nascimento, Chegada, Ativo, Codigo FROM "
                                "Clientes ORDER BY `index`"),
                 {})) {
            QStringList valores;
            // A null is shown as NULL, to tell it from an empty text.
            for (const auto& valor : linha)
                valores.append(valor ? QString::fromUtf8(*valor) : QStringLiteral("NULL"));
            linhas.append(valores.join(u'|'));
        }
        // The values as the database holds them: Sim is 1, the comma is a point, the dates start
        // with the year, and -5 has the two decimals of its column. =Bruno has lost the apostrophe
        // that marked it as text, and Bruno's empty code is NULL.
        QCOMPARE(linhas, QStringList({"Ana; \"Silva\"\nsegunda  linha|1234.56|2014-12-25|"
                                      "10:30:05|1|000149",
                                      "=Bruno|-5.00|1900-01-01|00:00:00|0|NULL"}));
    }

    // Our workbooks, opened by LibreOffice Calc and saved again by it, have every cell's type and
    // value as the record holds it: numbers, amounts and percents as numbers, dates and times as
    // such, yes/no as booleans, texts (a document as shown, a long text with its line breaks, a
    // text that looks like a formula) as texts, and the header the names as typed.
    void exportadaLidaPeloCalc_data()
    {
        QTest::addColumn<QString>("formato");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
        QTest::newRow("ods") << QStringLiteral("ods");
    }
    void exportadaLidaPeloCalc()
    {
        QFETCH(QString, formato);
        // Makes the column comment that tells the program a field's type when the SQL type cannot:
        // moeda and percentual are both plain DECIMAL columns.
        const auto marca = [](const char* tipo) {
            return QStringLiteral("COMMENT 'tabelora:{\"tipo\":\"%1\"}'").arg(QLatin1String(tipo));
        };
        VERIFICA_BD(console.execute(
            QStringLiteral(
                "CREATE TABLE Fichas (`index` BIGINT NOT NULL AUTO_INCREMENT PRIMARY "
                "KEY, Nome_Completo VARCHAR(255) COMMENT 'tabelora:{\"nome\":\"Nome Completo\"}', "
                "Saldo DECIMAL(18,2), Preco DECIMAL(15,2) %1, Taxa DECIMAL(9,4) %2, "
                "Nascimento DATE, Chegada TIME, Ativo TINYINT(1) %3, Obs TEXT %4, "
                "Cpf CHAR(11) %5, Idade INT) ENGINE=InnoDB")
                .arg(marca("moeda"), marca("percentual"), marca("simnao"), marca("textolongo"),
                     marca("cpf"))));
        // The second record holds the edge cases: nulls, midnight, a false, the first day of 1900
        // and an amount that uses all 18 digits of DECIMAL(18,2), more than a double can keep
        // exactly.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Fichas (Nome_Completo, Saldo, Preco, Taxa, Nascimento, Chegada, Ativo, "
            "Obs, Cpf, "
            "Idade) VALUES ('=Ana  e  Bia', -1234.5, 1234.56, 0.125, '2014-12-25', '10:30:05', 1, "
            "'linha 1\\nlinha 2', '12345678909', -7),"
            "(NULL, 9999999999999999.99, NULL, NULL, '1900-01-01', '00:00:00', 0, NULL, NULL, "
            "NULL)")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Fichas"));
        VERIFICA_BD(dados.open());
        const QString arquivo = pasta_.filePath(QStringLiteral("nosso.") + formato);
        std::atomic<qint64> feitos = 0;
        // The columns are positions in the table; 0, the `index` column, is left out, and the
        // header expected below does not have it.
        const Exportacao::Desfecho desfecho =
            ExportacaoDePlanilha::exportar(dados, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, arquivo,
                                           QStringLiteral("Fichas"), feitos, false);
        QCOMPARE(desfecho.erro, QString());
        // The progress counts records, not cells: two were inserted.
        QCOMPARE(feitos, qint64(2));
        // Read back by the import, they are the records again.
        const Lido lido = ler(lerArquivo(arquivo));
        QCOMPARE(lido.recusa, QString());
        // The large amount comes back with its thousands separators because it was written as
        // text, while -1234.5 was written as a number and comes back without them. The Cpf is
        // stored as bare digits but exported with its punctuation.
        QCOMPARE(lido.texto,
                 "Nome Completo;Saldo;Preco;Taxa;Nascimento;Chegada;Ativo;Obs;Cpf;Idade\n"
                 "'=Ana  e  Bia;-1234,5;1234,56;12,5%;25/12/2014;10:30:05;Sim;\"linha 1\nlinha "
                 "2\";123.456.789-09;-7\n"
                 ";9.999.999.999.999.999,99;;;01/01/1900;00:00:00;Não;;;\n");
        // Calc saves either format as .ods, so a single reader of cells serves both. The result
        // goes to another folder, so an exported .ods is not overwritten by its own conversion.
        const QStringList celulas =
            celulasDoOds(convertidoPeloCalc(arquivo, QStringLiteral("ods")));
        // The amount of 18 digits must be a string, since as a number its last digits would be
        // rounded. The second record ends at its boolean because celulasDoOds drops the blank
        // cells after it.
        QCOMPARE(celulas,
                 QStringList(
                     {"string Nome Completo | string Saldo | string Preco | string Taxa | "
                      "string Nascimento | string Chegada | string Ativo | string Obs | "
                      "string Cpf | string Idade",
                      "string =Ana  e  Bia | float -1234.5 | currency 1234.56 | percentage 0.125 | "
                      "date 2014-12-25 | time PT10H30M05S | boolean true | string linha 1\nlinha "
                      "2 | string 123.456.789-09 | float -7",
                      // Before March 1900 the formats count days apart: .xlsx has a text.
                      " | string 9.999.999.999.999.999,99 |  |  | " +
                          QString(formato == QLatin1String("xlsx") ? "string 01/01/1900"
                                                                   : "date 1900-01-01") +
                          " | time PT00H00M00S | boolean false"}));
    }

private:
    // `arquivo` opened by LibreOffice Calc and saved again as `formato`.
    QByteArray convertidoPeloCalc(const QString& arquivo, const QString& formato)
    {
        // Looks for soffice in the PATH.
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        // The QSKIP macro returns without a value, which does not compile in a function that
        // returns bytes, so the function behind it is called directly. That call can come back,
        // which is why the same condition is tested again to leave.
        if (soffice.isEmpty())
            QTest::qSkip(
                "LibreOffice Calc (soffice) não está instalado: sem planilhas feitas por "
                "ele",
                __FILE__, __LINE__);
        if (soffice.isEmpty())
            return {};
        // Removed with its contents when the method returns; the result is read into memory before
        // that.
        QTemporaryDir saida;
        QProcess calc;
        // A profile of its own, so that runs side by side do not share one, as root or not.
        calc.start(soffice, {QStringLiteral("-env:UserInstallation=file://") +
                                 pasta_.filePath(QStringLiteral("perfil")),
                             QStringLiteral("--headless"), QStringLiteral("--convert-to"), formato,
                             QStringLiteral("--outdir"), saida.path(), arquivo});
        // Waits up to three minutes. A failure is only logged here; if there is no output file,
        // the empty bytes returned make the caller's comparison fail.
        if (!calc.waitForFinished(180000) || calc.exitCode() != 0)
            qWarning("soffice: %s", calc.readAllStandardError().constData());
        // The converted file keeps the base name and takes the new extension: nosso.xlsx becomes
        // nosso.ods.
        return lerArquivo(saida.filePath(QFileInfo(arquivo).completeBaseName() + u'.' + formato));
    }

    // A file that LibreOffice Calc made from `fods` (a flat OpenDocument sheet), saved as
    // `formato`; the test is skipped where Calc is not installed.
    QByteArray feitoPeloCalc(const QByteArray& fods, const QString& formato)
    {
        const QString entrada = pasta_.filePath(QStringLiteral("planilha.fods"));
        QFile arquivo(entrada);
        // WriteOnly truncates, so the file left by an earlier call is replaced. It must be closed
        // before the conversion, as another process reads it.
        arquivo.open(QIODevice::WriteOnly);
        arquivo.write(fods);
        arquivo.close();
        return convertidoPeloCalc(entrada, formato);
    }

    // Builds the fields from the table as the server describes it. The column's comment is passed
    // along with its type, so marks such as simnao reach the import.
    std::vector<Campo> camposDaTabela(const QString& tabela)
    {
        std::vector<Campo> campos;
        for (const auto& coluna : TabelaAberta::colunasNoServidor(console, tabela))
            campos.push_back(campoDaColuna(coluna.nome, coluna.tipo, coluna.comentario));
        return campos;
    }

    // Lives as long as the test object and holds the source sheets, the exported workbooks and the
    // Calc profile, which later conversions reuse.
    QTemporaryDir pasta_;
    // The one connection used to empty the database, create the tables and read the results back.
    Connection console{configuracaoDeTeste()};
};

// The class is declared in a .cpp, so the code moc generates for it has to be included here, after
// the declaration, for its slots to be found and the program to link.
TABELORA_TEST_MAIN(TestePlanilhas)
#include "tst_planilhas.moc"
