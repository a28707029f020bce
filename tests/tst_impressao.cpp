/*
 * Tests the printing of a table's records from database to paper. A click on the dialog walks the
 * dataset into the lines of QRMemo1, the preview lays those lines out in pages, and the checks
 * read back either the memo or a PDF, the latter through pdftotext, pdfinfo and pdftoppm. Before
 * each test, init rebuilds the Fichas table and opens a new dataset and dialog on it. The tables
 * are changed through console while the dataset reads through conexao, so rows added after init
 * need dados->refresh() before a click. Scripted answers must be set before the click that raises
 * the question.
 */
#include "bancodeteste.h"
#include "datasetdobanco.h"
#include "marcador.h"
#include "mensagensroteirizadas.h"
#include "relatorio.h"
#include "tabledataset.h"
#include "tfrmimpressao.h"
#include "tfrmvisualizacao.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kSite = QStringLiteral("http://www.orvalen.example");
// Built from kSite while statics are initialised, so it must stay below it: within one source file
// they are set up in order of definition.
const QString kFaixa = QStringLiteral("****Cadastro gerado pelo Tabelora - Orvalen / ") + kSite +
                       QStringLiteral("****");

// One printed record: an empty line, the band, then a line per field. The four printed fields of
// Fichas therefore make 6 lines, the figure that edicaoPendente and muitosRegistrosPerguntam count
// with.
QStringList bloco(const QStringList& campos)
{
    return QStringList{QString(), kFaixa} + campos;
}

// Only the standard output comes back. A tool that is not installed or fails gives an empty or
// short text and no error, so it shows up as a failed check in the caller.
QString executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A new printer with the report's page, writing a PDF file.
void paraPdf(QPrinter& impressora, const QString& arquivo)
{
    // Sets the report's own page, so a test that wants another paper has to choose it after this
    // call, as paginaEscolhidaECorDoTexto does.
    Relatorio::prepararPagina(impressora);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivo);
}

// The printout as it was laid out before pages were made lazily: every line measured, every
// page broken, then painted; kept here as the oracle the lazy pages must equal.
int imprimirDeUmaVez(const QStringList& linhas, QPrinter& impressora)
{
    const QFont fonte = Relatorio::fonte();
    // Measured against the printer and not the screen, because the widths and heights below are in
    // the printer's dots.
    const QFontMetricsF medidas(fonte, &impressora);
    // An inch is 25.4 mm, so 50.8 mm at 600 dpi gives 1200 dots.
    const auto pontos = [](double mm, int dpi) { return mm / 25.4 * dpi; };
    const int dpi = impressora.logicalDpiY();
    const double largura = pontos(Relatorio::kLarguraMm, impressora.logicalDpiX());
    const double altura =
        impressora.pageLayout().paintRectPixels(dpi).height() - pontos(Relatorio::kTopoMm, dpi);
    QStringList visuais;
    for (const QString& texto : linhas) {
        // A line that fits is kept whole. An empty one has no width, so it takes this path and
        // still fills a line on the page.
        if (medidas.horizontalAdvance(texto) <= largura) {
            visuais.append(texto);
            continue;
        }
        QTextLayout layout(texto, fonte, &impressora);
        QTextOption opcao;
        // Breaks between words where it can and inside a word otherwise; without the second part a
        // value such as 230 letters x in a row would run past the edge.
        opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            // The width decides how much text the line takes, so it must be set before textStart
            // and textLength are read.
            l.setLineWidth(largura);
            visuais.append(texto.mid(l.textStart(), l.textLength()));
        }
        layout.endLayout();
    }
    // Cut down to whole lines: room for 66.8 lines gives 66, and no line is printed in part at the
    // foot.
    const qsizetype porPagina = qsizetype(altura / medidas.lineSpacing());
    QPainter pintor(&impressora);
    pintor.setFont(fonte);
    int paginas = 0;
    // The test on paginas lets an empty list through once, which gives one blank page. With 130
    // lines and 66 to a page, i takes 0 and 66 and stops at 132, so 2 pages.
    for (qsizetype i = 0; i < visuais.size() || paginas == 0; i += porPagina, ++paginas) {
        // The painter already starts on the first page; a new one is asked for only from the
        // second on.
        if (i > 0)
            impressora.newPage();
        // drawText places the baseline at y, so the ascent is added to keep the first line's
        // letters below the top margin.
        double y = pontos(Relatorio::kTopoMm, dpi) + medidas.ascent();
        for (qsizetype v = i; v < std::min(visuais.size(), i + porPagina); ++v) {
            pintor.drawText(QPointF(pontos(Relatorio::kEsquerdaMm, impressora.logicalDpiX()), y),
                            visuais[v]);
            y += medidas.lineSpacing();
        }
    }
    return paginas;
}

// The text of each page of a PDF.
QStringList paginasDoPdf(const QString& arquivo)
{
    // pdftotext ends each page with a form feed, so the split leaves one empty piece after the
    // last page. Just that piece is dropped: two pages, the second blank, still count as two.
    QStringList paginas = executar(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"), arquivo, QStringLiteral("-")})
                              .split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

}  // namespace

class TesteImpressao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { app()->setMensagens(mensagens); }
    void init()
    {
        // Emptied by assignment, so the object already handed to the application stays the same
        // one, and neither answers nor recorded boxes pass from one test to the next.
        mensagens = {};
        VERIFICA_BD(esvaziarBanco(console));
        // The key's mixed-case name serves registroAtual, which expects the key to be left out of
        // the printout.
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Fichas (`InDeX` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(255), "
            "Valor DECIMAL(18,2), Nascimento DATE, Entrada TIME)")));
        // The order matters: Carla is the record the dataset opens on and the all-NULL one comes
        // next, as registroAtual expects. The amounts cover a thousands separator, a value below
        // one and a negative.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Fichas (Nome, Valor, Nascimento, Entrada) VALUES "
            "('Carla', 1234.50, '2014-12-25', '10:30:45'), (NULL, NULL, NULL, NULL), "
            "('Ana', 0.10, '2001-01-31', '08:00:00'), ('Bia', -2.00, NULL, '23:59:59')")));
        dados = std::make_unique<DatasetDoBanco>(conexao);
        dados->setTableName(QStringLiteral("Fichas"));
        VERIFICA_BD(dados->open());
        dialogo = std::make_unique<TFrmImpressao>(*dados, kSite, mensagens);
        previas = 0;
        connect(dialogo.get(), &TFrmImpressao::visualizacaoAberta, [this](QDialog* previa) {
            ++previas;
            // Closed once its own event loop runs, after its pages were made.
            auto* fechar = new QTimer(previa);
            // The timer repeats: a tick that finds the preview not yet visible does nothing and
            // the next one tries again. As a child of the preview it ends with it.
            connect(fechar, &QTimer::timeout, previa, [previa] {
                if (previa->isVisible())
                    previa->reject();
            });
            fechar->start(20);
        });
    }
    // Runs after each test and each data row, so an exception counted by the application fails the
    // test even when its own checks passed.
    void cleanup() { QCOMPARE(app()->excecoesSemGuarda(), 0); }

    void janela()
    {
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Impressão"));
        QCOMPARE(dialogo->size(), QSize(472, 90));
        QCOMPARE(dialogo->SpeedButton1->geometry(), QRect(16, 19, 209, 22));
        QCOMPARE(dialogo->SpeedButton2->text(),
                 QStringLiteral("Imprimir todos os registros filtrados"));
    }

    // A PDF asked for under a name that is a link is written only once the user agrees to the
    // link's target; refused, nothing is written and the target stays as it was.
    void pdfPorUmAtalho_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("sim") << true;
        QTest::newRow("não") << false;
    }
    void pdfPorUmAtalho()
    {
        QFETCH(bool, sim);
        QTemporaryDir pasta;
        const QString alvo = pasta.filePath(QStringLiteral("alvo"));
        QFile original(alvo);
        QVERIFY(original.open(QIODevice::WriteOnly));
        // Any content that does not begin with %PDF would do, since the last check tells a written
        // target from an untouched one by that mark.
        original.write("intocado");
        original.close();
        const QString atalho = pasta.filePath(QStringLiteral("fichas.pdf"));
        QVERIFY(QFile::link(alvo, atalho));
        mensagens.respostas = {sim ? Mensagens::Sim : Mensagens::Nao};
        QPrinter pdf;
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(atalho);
        // This handler runs after the one from init, in order of connection, and prints at once
        // while the signal is being emitted. The local name hides the database connection of the
        // class within this test.
        const auto conexao = connect(
            dialogo.get(), &TFrmImpressao::visualizacaoAberta,
            [&](QDialog* previa) { static_cast<TFrmVisualizacao*>(previa)->imprimirEm(pdf); });
        dialogo->SpeedButton1->click();
        // The dialog outlives this function while the handler refers to the local printer, so the
        // link is cut before the printer goes.
        disconnect(conexao);
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY(mensagens.dialogos[0].texto.contains(QStringLiteral(" é um atalho para ") + alvo));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll().startsWith("%PDF"), sim);
    }

    // The key in any case is left out; values in the plain Brazilian forms; no value ends
    // after ": ". Each press prints the record once.
    void registroAtual()
    {
        // Two presses and still one block in the memo: each press fills it anew instead of adding
        // to it.
        dialogo->SpeedButton1->click();
        dialogo->SpeedButton1->click();
        QCOMPARE(previas, 2);
        QCOMPARE(dialogo->QRMemo1.todas(), bloco({"Nome: Carla", "Valor: 1.234,50",
                                                  "Nascimento: 25/12/2014", "Entrada: 10:30:45"}));
        // The next record is all NULL. Each field still gets its line, with nothing after the
        // colon and space.
        dados->next();
        dialogo->SpeedButton1->click();
        QCOMPARE(dialogo->QRMemo1.todas(),
                 bloco({"Nome: ", "Valor: ", "Nascimento: ", "Entrada: "}));
    }

    // A value's line breaks start lines of their own, whichever form they take, and each
    // field is printed under the name the user typed, not the editor's capitals.
    void quebrasDeLinhaENomes()
    {
        // The comment goes into the SQL between single quotes, so any quote inside it is doubled.
        const QString comentario =
            comentarioDoMarcador({QString(), QStringLiteral("Observação"), {}})
                .replace(QLatin1Char('\''), QStringLiteral("''"));
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TABLE Notas (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, "
                           "Observacao VARCHAR(255) COMMENT '%1', Nome VARCHAR(20))")
                .arg(comentario)));
        // Holds the three forms of line break. The \r\n counts as a single break, so the value
        // gives four lines and not five.
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Notas (Observacao, Nome) VALUES (?, 'Ana')"),
            {QByteArray("Primeira linha\nSegunda linha\r\nTerceira\rQuarta")}));
        DatasetDoBanco notas(conexao);
        notas.setTableName(QStringLiteral("Notas"));
        VERIFICA_BD(notas.open());
        // Starts at 1 to pass over the key. The capitals set here must not reach the paper: the
        // expected names are Observação and Nome.
        for (int i = 1; i < notas.fieldCount(); ++i)
            notas.setFieldLabel(i, notas.field(i).nome.toUpper());  // as the editor's captions
        TFrmImpressao impressao(notas, kSite, mensagens);
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("notas.pdf"));
        QPrinter pdf(QPrinter::HighResolution);
        paraPdf(pdf, arquivo);
        // init wired only its own dialog, so this one has to close its preview itself. The zero
        // timer fires once the preview's event loop runs, which is after the printing.
        connect(&impressao, &TFrmImpressao::visualizacaoAberta, [&](QDialog* previa) {
            static_cast<TFrmVisualizacao*>(previa)->imprimirEm(pdf);
            QTimer::singleShot(0, previa, &QDialog::reject);
        });
        impressao.SpeedButton1->click();
        const QStringList esperadas = bloco(
            {"Observação: Primeira linha", "Segunda linha", "Terceira", "Quarta", "Nome: Ana"});
        QCOMPARE(impressao.QRMemo1.todas(), esperadas);
        QStringList impressas;
        // The page margins come out as spaces and empty lines, so lines are trimmed and blank ones
        // dropped. The comparison below leaves out the block's leading empty line for the same
        // reason.
        for (const QString& l : paginasDoPdf(arquivo).value(0).split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty())
                impressas.append(l.trimmed());
        QCOMPARE(impressas, esperadas.mid(1));
    }

    // The records the filter passes, in the sort order, one block each; the walk ends on the
    // last of them and bound controls hear of it once.
    void todosOsFiltrados()
    {
        VERIFICA_BD(dados->setSortedFields(QStringLiteral("Nome")));
        // The record whose Entrada is NULL matches none of these comparisons, so three of the four
        // records pass.
        VERIFICA_BD(
            dados->setFilter(QStringLiteral("Entrada = '10:30:45' OR Entrada = "
                                            "'08:00:00' OR Entrada = '23:59:59'")));
        VERIFICA_BD(dados->setFiltered(true));
        // Made after the sort and the filter are set, so that it counts only the notices of the
        // walk itself.
        QSignalSpy avisos(dados.get(), &TableDataset::registroMudou);
        dialogo->SpeedButton2->click();
        QCOMPARE(previas, 1);
        QCOMPARE(
            dialogo->QRMemo1.todas(),
            bloco({"Nome: Ana", "Valor: 0,10", "Nascimento: 31/01/2001", "Entrada: 08:00:00"}) +
                bloco({"Nome: Bia", "Valor: -2,00", "Nascimento: ", "Entrada: 23:59:59"}) +
                bloco({"Nome: Carla", "Valor: 1.234,50", "Nascimento: 25/12/2014",
                       "Entrada: 10:30:45"}));
        QCOMPARE(dados->fieldText(1), QStringLiteral("Carla"));
        QCOMPARE(avisos.size(), 1);
    }

    void semRegistros_data()
    {
        QTest::addColumn<bool>("todos");
        QTest::addColumn<QStringList>("linhas");
        // With no record, printing all gives not even the band, while printing the current one
        // gives a block with empty values, just like a record full of NULLs.
        QTest::newRow("todos: texto vazio") << true << QStringList();
        QTest::newRow("atual: valores vazios")
            << false << bloco({"Nome: ", "Valor: ", "Nascimento: ", "Entrada: "});
    }
    void semRegistros()
    {
        QFETCH(bool, todos);
        QFETCH(QStringList, linhas);
        // No record has this value, so the dataset is left empty.
        VERIFICA_BD(dados->setFilter(QStringLiteral("Valor = 99")));
        VERIFICA_BD(dados->setFiltered(true));
        (todos ? dialogo->SpeedButton2 : dialogo->SpeedButton1)->click();
        QCOMPARE(dialogo->QRMemo1.todas(), linhas);
        QPrinter pdf;
        QTemporaryDir pasta;
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(pasta.filePath(QStringLiteral("vazio.pdf")));
        QCOMPARE(Relatorio(QStringList()).imprimir(pdf), 1);  // one blank page
    }

    // The walk's first move ends a pending edit as any move does.
    void edicaoPendente_data()
    {
        QTest::addColumn<bool>("mudou");
        QTest::addColumn<int>("registros");
        // The table starts with 4 records: a saved insert makes 5, an abandoned one leaves 4.
        QTest::newRow("registro novo com valor é salvo") << true << 5;
        QTest::newRow("registro novo intocado é abandonado") << false << 4;
    }
    void edicaoPendente()
    {
        QFETCH(bool, mudou);
        QFETCH(int, registros);
        VERIFICA_BD(dados->insert());
        if (mudou)
            dados->setFieldText(1, QStringLiteral("Nova"));
        dialogo->SpeedButton2->click();
        QCOMPARE(dados->recordCount(), registros);
        // 6 lines to a record, so 30 lines for 5 records and 24 for 4.
        QCOMPARE(dialogo->QRMemo1.todas().size(), registros * 6);
        // Asked through the other connection, so the record is shown to be in the database and not
        // just in the dataset.
        QCOMPARE(console.select(QStringLiteral("SELECT COUNT(*) FROM Fichas"), {})[0][0],
                 QByteArray::number(registros));
    }

    // A long printout says its size before anything is built; Não builds and shows nothing and
    // leaves the editor on its record.
    void muitosRegistrosPerguntam()
    {
        // seq_1_to_600 is a table made up on the fly by MariaDB's Sequence engine, so the test
        // server has to offer it. With the 4 records from init this makes 604.
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Fichas (Nome) SELECT CONCAT('n', seq) FROM seq_1_to_600")));
        VERIFICA_BD(dados->refresh());
        mensagens.respostas = {Mensagens::Nao};
        dialogo->SpeedButton2->click();
        QCOMPARE(mensagens.dialogos.size(), 1);
        // 604 records of 6 lines, about 66 lines to an A4 page
        const QRegularExpression pergunta(QStringLiteral(
            "^Serão impressos 604 registros, em cerca de (\\d+) páginas. Deseja continuar\\?$"));
        const QRegularExpressionMatch achada = pergunta.match(mensagens.dialogos[0].texto);
        QVERIFY2(achada.hasMatch(), qPrintable(mensagens.dialogos[0].texto));
        // 604 records of 6 lines are 3624 lines, and at 66 to a page that is about 55 pages. The
        // range leaves room for fonts that measure a little differently.
        QVERIFY2(achada.captured(1).toInt() >= 50 && achada.captured(1).toInt() <= 60,
                 qPrintable(achada.captured(1)));
        QCOMPARE(previas, 0);
        QVERIFY(dialogo->QRMemo1.isEmpty());
        QCOMPARE(dados->fieldText(1), QStringLiteral("Carla"));
        mensagens.respostas = {Mensagens::Sim};
        dialogo->SpeedButton2->click();
        QCOMPARE(previas, 1);
    }

    // The pages as a PDF: every line in order, a long value wrapped, A4, several pages.
    void pdf()
    {
        QStringList linhas;
        const QString longo = QStringLiteral("inicio ") + QStringLiteral("palavra ").repeated(60) +
                              QStringLiteral("fim");
        // 300 blocks of 4 lines make 1200 lines, enough for many pages. Only record 7 has the long
        // value, of 490 characters.
        for (int r = 0; r < 300; ++r)
            linhas += bloco({QStringLiteral("Nome: pessoa %1").arg(r),
                             QStringLiteral("Obs: ") + (r == 7 ? longo : QStringLiteral("curta"))});
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("fichas.pdf"));
        QPrinter impressora(QPrinter::HighResolution);
        paraPdf(impressora, arquivo);
        const int paginas = Relatorio(linhas).imprimir(impressora);
        QVERIFY(paginas > 1);

        const QString info = executar(QStringLiteral("pdfinfo"), {arquivo});
        // The word boundary keeps a count of 18 from matching 180.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(paginas))),
                 qPrintable(info));
        QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
        const QStringList texto =
            executar(QStringLiteral("pdftotext"),
                     {QStringLiteral("-layout"), arquivo, QStringLiteral("-")})
                .split(QLatin1Char('\n'));
        // Each search starts just after the previous find. That checks the order, and makes
        // repeated lines such as the band or "Obs: curta" be found once for each record.
        int desde = 0;
        for (const QString& linha : linhas) {
            // Empty lines cannot be matched one by one in the extracted text, and the long line is
            // broken up; its two ends are looked for further down.
            if (linha.isEmpty() || linha == QStringLiteral("Obs: ") + longo)
                continue;
            const auto achada =
                std::find_if(texto.begin() + desde, texto.end(),
                             [&](const QString& t) { return t.trimmed() == linha; });
            QVERIFY2(achada != texto.end(), qPrintable(linha));
            desde = int(achada - texto.begin()) + 1;
        }
        const auto inicio = std::find_if(texto.begin(), texto.end(), [](const QString& t) {
            return t.trimmed().startsWith(QStringLiteral("Obs: inicio palavra"));
        });
        QVERIFY(inicio != texto.end());
        QVERIFY(!inicio->contains(QStringLiteral("fim")));  // wrapped: the end is further down
        // The end has to appear within the nine lines after the start, so a tail printed far away
        // does not pass.
        QVERIFY(std::any_of(inicio + 1, std::min(inicio + 10, texto.end()), [](const QString& t) {
            return t.trimmed().endsWith(QStringLiteral("palavra fim"));
        }));
    }

    // Every record the filter passes, printed page by page as the preview lays them out, gives
    // the same pages as laying every line out first; the count the preview first estimates is
    // corrected to the real one. Long values wrap, some across a page's end, some just wider or
    // just narrower than the line; letters outside the Latin ones take the measured path.
    void paginasSobDemandaIguaisAsDeUmaVez()
    {
        // With the 4 from init this makes 10000 records. The first matching case wins: 91 divides
        // by both 13 and 7 and gets the name with Japanese letters. "Quase" repeats 3 characters
        // 30 to 54 times, so its length runs from 96 to 168 and falls on either side of the line's
        // width.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Fichas (Nome, Valor, Nascimento, Entrada) SELECT CASE "
            "WHEN seq % 97 = 0 THEN CONCAT('Longo ', seq, ' ', REPEAT('palavra comprida ', 13)) "
            "WHEN seq % 89 = 0 THEN CONCAT(REPEAT('x', 230), seq) "
            "WHEN seq % 13 = 0 THEN CONCAT('Ærøskøbing 日本語 ', seq) "
            "WHEN seq % 7 = 0 THEN CONCAT('Quase ', REPEAT('ab ', 30 + seq % 25)) "
            "ELSE CONCAT('Conceição Araújo ', seq) END, seq * 1.5, "
            "DATE_ADD('2000-01-01', INTERVAL seq DAY), SEC_TO_TIME(seq) FROM seq_1_to_9996")));
        VERIFICA_BD(dados->refresh());
        QTemporaryDir pasta;
        const QString preguicoso = pasta.filePath(QStringLiteral("sob-demanda.pdf"));
        QPrinter pdf(QPrinter::HighResolution);
        paraPdf(pdf, preguicoso);
        int impressas = 0;
        QString estimada;
        const auto conexao =
            connect(dialogo.get(), &TFrmImpressao::visualizacaoAberta, [&](QDialog* previa) {
                auto* v = static_cast<TFrmVisualizacao*>(previa);
                // Read before printing, while the label still shows the estimate.
                estimada = v->LblPaginas->text();
                impressas = v->imprimirEm(pdf);
            });
        dialogo->SpeedButton2->click();
        disconnect(conexao);
        QCOMPARE(dialogo->QRMemo1.blocos(), 10000);

        const QString deUmaVez = pasta.filePath(QStringLiteral("de-uma-vez.pdf"));
        QPrinter oraculo(QPrinter::HighResolution);
        paraPdf(oraculo, deUmaVez);
        // Fed from the same memo the preview printed, so a difference can only come from
        // measuring, wrapping or paging.
        const int paginas = imprimirDeUmaVez(dialogo->QRMemo1.todas(), oraculo);
        // 60000 lines at about 66 to a page are some 909 pages before any wrapping.
        QVERIFY(paginas > 900);
        QCOMPARE(impressas, paginas);
        QVERIFY2(estimada.startsWith(QStringLiteral("de cerca de ")), qPrintable(estimada));
        const QStringList esperadas = paginasDoPdf(deUmaVez);
        const QStringList obtidas = paginasDoPdf(preguicoso);
        // Both sizes are checked before the loop, which indexes the two lists by page.
        QCOMPARE(esperadas.size(), paginas);
        QCOMPARE(obtidas.size(), paginas);
        for (int p = 0; p < paginas; ++p)
            QVERIFY2(obtidas[p] == esperadas[p],
                     qPrintable(QStringLiteral("página %1").arg(p + 1)));

        // The preview learns the exact count in the background, and its last page is the last.
        Relatorio relatorio(dialogo->QRMemo1);
        QPrinter tela(QPrinter::HighResolution);
        Relatorio::prepararPagina(tela);
        // Declared after the report and the printer it is given, so it is destroyed before them.
        TFrmVisualizacao previa(relatorio, tela, mensagens);
        // The wait keeps the event loop running, which lets the count go on. The number is written
        // with the locale's digit grouping, as the label does.
        QTRY_COMPARE_WITH_TIMEOUT(previa.LblPaginas->text(),
                                  QStringLiteral("de %1").arg(QLocale().toString(paginas)), 60000);
        QSignalSpy mostradas(&previa, &TFrmVisualizacao::paginaMostrada);
        previa.BtnUltima->click();
        QCOMPARE(mostradas.size(), 1);
        // The signal numbers pages from 0, so the last of 910 would be 909.
        QCOMPARE(mostradas[0][0].toInt(), paginas - 1);
    }

    // The paper the user picked in the print dialog is kept, and the text is black on it even
    // when the desktop writes light on dark.
    void paginaEscolhidaECorDoTexto()
    {
        QPalette escura = QApplication::palette();
        escura.setColor(QPalette::WindowText, Qt::white);
        escura.setColor(QPalette::Text, Qt::white);
        QApplication::setPalette(escura);
        // A failed check returns from the function at once; the guard still puts the palette back,
        // so later tests do not run with white text.
        const auto devolver = qScopeGuard([] { QApplication::setPalette(QPalette()); });
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("a5.pdf"));
        QPrinter impressora(QPrinter::HighResolution);
        paraPdf(impressora, arquivo);
        // Chosen after paraPdf, which would otherwise set the report's page over it. The size
        // checked below shows that printing keeps the choice.
        impressora.setPageSize(QPageSize(QPageSize::A5));
        impressora.setPageOrientation(QPageLayout::Landscape);
        Relatorio(QStringList(40, QStringLiteral("MMMMMMMMMM"))).imprimir(impressora);

        const QString info = executar(QStringLiteral("pdfinfo"), {arquivo});
        // A5 on its side is 210 by 148 mm, which is 595.3 by 419.5 points; the height may
        // therefore show as 419 or 420.
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("595[.0-9]* x 4(19|20)[.0-9]* pts"))),
            qPrintable(info));
        // With -gray the tool writes a .pgm, and -singlefile keeps the page number out of its
        // name, so the file is a5.pgm.
        executar(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("150"),
                  QStringLiteral("-singlefile"), arquivo, pasta.filePath(QStringLiteral("a5"))});
        QImage pagina(pasta.filePath(QStringLiteral("a5.pgm")));
        QVERIFY(!pagina.isNull());
        // Starts at white and keeps the darkest pixel found. White text would leave it at 255, and
        // the limit of 80 allows for letters whose smoothed edges are not fully black.
        int maisEscuro = 255;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x)
                maisEscuro = std::min(maisEscuro, qGray(pagina.pixel(x, y)));
        QVERIFY2(maisEscuro < 80, qPrintable(QString::number(maisEscuro)));
    }

private:
    MensagensRoteirizadas mensagens;
    Connection console{configuracaoDeTeste()};
    Connection conexao{configuracaoDeTeste()};
    std::unique_ptr<DatasetDoBanco> dados;
    // Declared after the dataset it prints from, so it is destroyed first when the test object
    // ends; the dataset in turn goes before its connection.
    std::unique_ptr<TFrmImpressao> dialogo;
    int previas = 0;
};

TABELORA_TEST_MAIN(TesteImpressao)
#include "tst_impressao.moc"
