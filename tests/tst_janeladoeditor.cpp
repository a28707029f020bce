/*
 * Drives the record window on a real test database through clicks, keys and a few direct calls,
 * then compares captions, status text, totals, record keys and exported files with values worked
 * out from the rows inserted. Before each test init() rebuilds the table and clears the stored
 * preferences; the tests that need a window insert their rows through `console` first and then
 * call abrir(). The window, the summary and the chart work on the one dataset `dados`, so a filter
 * set in any of them shows in chaves() and recordCount(). The fixture object serves the whole run,
 * which is why state left by one test has to be cleared before the next.
 */
#include "bancodeteste.h"
#include "cadastroatual.h"
#include "configuracao.h"
#include "datasetdobanco.h"
#include "figura.h"
#include "linhadetotais.h"
#include "mensagensroteirizadas.h"
#include "paineldofiltro.h"
#include "seletordevisoes.h"
#include "tamanhodajanela.h"
#include "tfrmcadastros.h"
#include "tfrmgrafico.h"
#include "tfrmresumo.h"
#include "visoes.h"

#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

namespace {

// The tests lean on this schema: keys run 1, 2, 3 in insertion order on a fresh table, the column
// comment on Valor marks it as money, which the tests expect shown as "R$ ...", and Cliente, Valor
// and Entrega accept NULL. The name `index` needs its backticks because it is a reserved word.
const QString kPedidos = QStringLiteral(
    "CREATE TABLE Pedidos (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Cliente VARCHAR(255), Valor DECIMAL(15,2) COMMENT 'tabelora:{\"tipo\":\"moeda\"}', "
    "Entrega DATE, Nota TEXT) ENGINE=InnoDB");

}  // namespace

// The record editor in a window the user sizes: its boxes follow the width, its size comes back.
class TesteJanelaDoEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the first init(). The application and the windows get the same scripted
    // messages object, so a dialog shows up as an entry in mensagens.dialogos that a test can
    // count.
    void initTestCase() { app()->setMensagens(mensagens); }
    void init()
    {
        // Assigned in place rather than replaced, so whoever was handed this object in
        // initTestCase() still refers to the right one.
        mensagens = {};
        // Emptying comes before the CREATE TABLE, which would fail on a Pedidos left by the
        // previous test, and it also starts the key count again at 1.
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(kPedidos));
        // The size, the form or table choice and the named views outlive a window by design, so
        // they would also leak from one test into the next if they were not cleared here.
        Configuracao::salvarPreferencia(QStringLiteral("registros/tamanho"), {});
        Configuracao::salvarPreferencia(QStringLiteral("registros/vista"), {});
        VisoesSalvas salvas(QStringLiteral("Pedidos"));
        for (const QString& nome : salvas.nomes())
            salvas.excluir(nome);
    }
    void cleanup()
    {
        // The window goes before the count is read, so an exception that escapes while it is being
        // destroyed still fails the test that opened it.
        janela.reset();
        QCOMPARE(app()->excecoesSemGuarda(), 0);
    }

    // The size kept as the preference holds it; anything else is no size.
    void tamanhoLido_data()
    {
        // Qt Test pairs this function with tamanhoLido() by the _data suffix, and the column names
        // and types here must match the QFETCH calls there.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<bool>("maximizada");
        QTest::newRow("normal") << "1000x700" << QSize(1000, 700) << false;
        QTest::newRow("maximizada") << "900x600 maximizada" << QSize(900, 600) << true;
        // A default QSize is -1 by -1, which isValid() rejects, so it stands for "no size" in this
        // row and the two after it.
        QTest::newRow("nada") << "" << QSize() << false;
        QTest::newRow("ilegível") << "grande" << QSize() << false;
        QTest::newRow("negativo") << "-5x700" << QSize() << false;
    }
    void tamanhoLido()
    {
        QFETCH(QString, texto);
        QFETCH(QSize, tamanho);
        QFETCH(bool, maximizada);
        const TamanhoDaJanela::Lembrado lido = TamanhoDaJanela::ler(texto);
        QCOMPARE(lido.tamanho, tamanho);
        QCOMPARE(lido.maximizada, maximizada);
        // Only a valid size makes the round trip back to the same text; "grande" and "-5x700" are
        // read as no size and could not be written back as they were.
        if (lido.tamanho.isValid())
            QCOMPARE(TamanhoDaJanela::escrever(lido), texto);
    }

    // Never smaller than designed; wider, the boxes end as far from the right as they were
    // designed to and the captions stay; the size and the maximised state come back.
    void aumentadaEMaximizada()
    {
        abrir();
        QVERIFY(janela->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(janela->minimumSize(), QSize(784, 562));
        QCOMPARE(janela->windowTitle(), QStringLiteral("Cadastro — Pedidos de Vendas"));
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        auto* cliente = janela->findChild<QWidget*>(QStringLiteral("dbedit_Cliente"));
        auto* rotulo = janela->findChild<QLabel*>(QStringLiteral("label_Cliente"));
        const QRect rotuloAntes = rotulo->geometry();
        // QRect::right() is left + width - 1, so this is one more than the visible gap. The same
        // formula is used after the resize, so the difference cancels out.
        const int margem = janela->conteudo->width() - cliente->geometry().right();
        janela->resize(1200, 800);
        // Retried because the new layout may arrive only after the event loop has run.
        QTRY_COMPARE(janela->conteudo->width() - cliente->geometry().right(), margem);
        // Without this the margin check would also pass if neither the content nor the box had
        // grown at all.
        QVERIFY(cliente->geometry().right() > 1000);
        QCOMPARE(rotulo->geometry(), rotuloAntes);
        for (const char* campo : {"dbedit_Valor", "dbedit_Entrega", "dbedit_Nota"})
            QCOMPARE(janela->findChild<QWidget*>(QLatin1String(campo))->geometry().right(),
                     cliente->geometry().right());
        janela->close();

        // abrir() builds a new window object, so the 1200 by 800 below can only come from what was
        // kept when the first one was used.
        abrir();
        QCOMPARE(janela->size(), QSize(1200, 800));
        // A widget's resize() is bounded by its minimum size, so asking for 300 by 200 ends at 784
        // by 562.
        janela->resize(300, 200);
        QCOMPARE(janela->size(), QSize(784, 562));
        janela->showMaximized();
        QTRY_VERIFY(janela->isMaximized());
        janela->close();
        abrir();
        // This third window has not been shown, so the flag must already be set by the time
        // abrir() returns.
        QVERIFY(janela->windowState() & Qt::WindowMaximized);
    }

    // The filter by the keyboard alone: its lines joined by E and OU, applied by Enter, told on
    // the status line with how many pass; a value the field cannot take is told and changes
    // nothing; Limpar shows every record again.
    void filtroPeloTeclado()
    {
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Pedidos (Cliente, Valor, Entrega) VALUES ('São Paulo', 1500, "
            "'2026-03-10'), ('sao paulo', 900, '2026-03-11'), ('Santos', 2000, '2026-03-12'), "
            "('Campinas', 50, NULL)")));
        abrir();
        janela->show();
        // Active, not merely exposed: QApplication::focusWidget() is null while no window of the
        // application has the keyboard, and the key events below are sent to it.
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        janela->BtnFiltro->click();
        QVERIFY(janela->PnFiltro->isVisible());
        janela->BtnFiltro->click();
        QVERIFY(!janela->PnFiltro->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F,
                        Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_VERIFY(janela->PnFiltro->isVisible());
        // Kept as a reference to the panel's own list, so linhas[1] and linhas[2] exist only after
        // the BtnCondicao clicks that add them.
        const auto& linhas = janela->PnFiltro->linhas();
        QCOMPARE(QApplication::focusWidget(), linhas[0].campo);
        // Cliente é igual a "SAO PAULO" E Valor > 1.000 OU Cliente começa com "Camp"
        escolher(linhas[0].operador, QStringLiteral("é igual a"));
        // Matches both "São Paulo" and "sao paulo", since the comparison ignores case and accents.
        QTest::keyClicks(linhas[0].valor, QStringLiteral("SAO PAULO"));
        janela->PnFiltro->BtnCondicao->click();
        escolher(linhas[1].campo, QStringLiteral("Valor"));
        escolher(linhas[1].operador, QStringLiteral(">"));
        // The point is a thousands separator. Read as 1, the value would let the 900 order through
        // as well and the count below would be 3.
        QTest::keyClicks(linhas[1].valor, QStringLiteral("1.000"));
        janela->PnFiltro->BtnCondicao->click();
        // E binds tighter than OU, so the filter means (Cliente and Valor) or Cliente. "São Paulo"
        // with 1500 passes the first part and "Campinas" the second, which gives 2; were OU to
        // bind first, only "São Paulo" would remain.
        escolher(linhas[2].juncao, QStringLiteral("OU"));
        escolher(linhas[2].operador, QStringLiteral("começa com"));
        QTest::keyClicks(linhas[2].valor, QStringLiteral("camp"));
        QTest::keyClick(linhas[2].valor, Qt::Key_Return);
        QCOMPARE(dados.recordCount(), 2);
        QCOMPARE(janela->Situacao->text(),
                 QStringLiteral("Registro 1 de 2 (filtrados de 4) — Filtro: Cliente é igual a "
                                "SAO PAULO e Valor > 1.000 ou Cliente começa com camp"));

        // The second line takes a number, so "abc" is refused with one dialog naming the field,
        // and the count stays at 2 because the earlier filter is still in force.
        linhas[1].valor->setText(QStringLiteral("abc"));
        QTest::keyClick(linhas[1].valor, Qt::Key_Return);
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY2(mensagens.dialogos[0].texto.contains(QStringLiteral("Valor")),
                 qPrintable(mensagens.dialogos[0].texto));
        QCOMPARE(dados.recordCount(), 2);

        QTest::mouseClick(janela->PnFiltro->BtnLimpar, Qt::LeftButton);
        QCOMPARE(dados.recordCount(), 4);
        QCOMPARE(janela->Situacao->text(), QStringLiteral("Registro 1 de 4"));
        // Clearing leaves one line rather than none, so there is still a place to type the next
        // condition.
        QCOMPARE(janela->PnFiltro->linhas().size(), size_t(1));

        // Without Enter the records follow the typing once the keys pause.
        QTest::keyClicks(janela->PnFiltro->linhas()[0].valor, QStringLiteral("Santos"));
        // No Enter is sent, so the result comes later and has to be waited for.
        QTRY_COMPARE(dados.recordCount(), 1);
        // Still the one dialog from "abc": filtering while typing raised none of its own.
        QCOMPARE(mensagens.dialogos.size(), 1);
    }

    // The row under the table totals the records the filter passes, under their columns; the
    // form tells the same on its status line.
    void totaisSeguemOFiltro()
    {
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Pedidos (Cliente, Valor) VALUES ('Ana', 1500.10), ('Bia', 900), "
            "('Caio', NULL), ('Duda', -0.10)")));
        abrir();
        const int valor = dados.fieldIndex(QStringLiteral("Valor"));
        // 1500.10 + 900 - 0.10 = 2400.00. The NULL adds nothing to the sum, yet its record is
        // among the 4 counted.
        QCOMPARE(janela->LinhaDeTotais1->textoDoCampo(valor), QStringLiteral("R$ 2.400,00"));
        QCOMPARE(janela->LinhaDeTotais1->textoDaContagem(), QStringLiteral("4 registro(s)"));
        QCOMPARE(janela->TotaisDaSituacao->text(), QStringLiteral("Valor (soma): R$ 2.400,00"));
        janela->LinhaDeTotais1->setMedida(LinhaDeTotais::Medida::Media);
        // The average divides by the 3 values present, 2400 / 3 = 800; counting the NULL as a zero
        // would give 600.
        QCOMPARE(janela->LinhaDeTotais1->textoDoCampo(valor), QStringLiteral("R$ 800,00"));
        janela->LinhaDeTotais1->setMedida(LinhaDeTotais::Medida::Minimo);
        QCOMPARE(janela->LinhaDeTotais1->textoDoCampo(valor), QStringLiteral("-R$ 0,10"));
        janela->LinhaDeTotais1->setMedida(LinhaDeTotais::Medida::Soma);
        // "b" keeps just Bia, again ignoring case. Her record is then the current one, which the
        // edit below relies on.
        VERIFICA_BD(dados.setCondicoes(
            {{{{dados.fieldIndex(QStringLiteral("Cliente")), Operador::ComecaCom, {"b"}}}}}));
        QCOMPARE(janela->LinhaDeTotais1->textoDoCampo(valor), QStringLiteral("R$ 900,00"));
        QCOMPARE(janela->LinhaDeTotais1->textoDaContagem(), QStringLiteral("1 registro(s)"));
        // A value saved is counted at once.
        dados.setFieldText(valor, QStringLiteral("1.000,5"));
        // The edit leaves Cliente alone, so the record still passes the filter and the new sum is
        // its value alone, 1000.50.
        VERIFICA_BD(dados.post());
        QCOMPARE(janela->LinhaDeTotais1->textoDoCampo(valor), QStringLiteral("R$ 1.000,50"));
        QCOMPARE(janela->TotaisDaSituacao->text(), QStringLiteral("Valor (soma): R$ 1.000,50"));
        // Under the table, the row stands below the grid, as wide as it.
        janela->Image10->click();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QVERIFY(janela->LinhaDeTotais1->isVisible());
        QCOMPARE(janela->TotaisDaSituacao->text(), QString());
        // y() and geometry() are relative to a widget's parent, so the comparison depends on the
        // row and the grid sharing one.
        QVERIFY(janela->LinhaDeTotais1->y() > janela->DBGrid1->geometry().bottom());
    }

    // A heading sorts by its field, a second click reverses it, Shift adds a field after it;
    // the filter, the sort and the columns saved by name come back when switched to and when
    // the cadastro opens again.
    void visoesSalvasETrocadas()
    {
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Pedidos (Cliente, Valor) VALUES ('Ana', 10), ('Bia', 30), "
                           "('Caio', 20), ('Ana', 40)")));
        // Set before abrir() so that the window opens on the table, whose headings must be on
        // screen to be clicked.
        Configuracao::salvarPreferencia(QStringLiteral("registros/vista"),
                                        QStringLiteral("tabela"));
        abrir();
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QHeaderView* cabecalho = janela->DBGrid1->horizontalHeader();
        // Turns a field name into a click just inside the left edge of its heading. It takes the
        // dataset's field index as the column number, and the header pointer belongs to this
        // window, so the helper must not be used once the window is replaced.
        const auto clicarNoCabecalho = [&](const char* campo, Qt::KeyboardModifiers teclas = {}) {
            const int coluna = dados.fieldIndex(QLatin1String(campo));
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, teclas,
                              QPoint(cabecalho->sectionViewportPosition(coluna) + 5, 5));
        };
        clicarNoCabecalho("Valor");
        QCOMPARE(dados.sortedFields(), QStringLiteral("`Valor`"));
        clicarNoCabecalho("Valor");
        QCOMPARE(dados.sortedFields(), QStringLiteral("`Valor` DESC"));
        QCOMPARE(cabecalho->sortIndicatorOrder(), Qt::DescendingOrder);
        // A plain click drops the sort by Valor and starts again with Cliente. The first Shift
        // click then appends Valor ascending and the second turns it to DESC.
        clicarNoCabecalho("Cliente");
        clicarNoCabecalho("Valor", Qt::ShiftModifier);
        clicarNoCabecalho("Valor", Qt::ShiftModifier);
        QCOMPARE(dados.sortedFields(), QStringLiteral("`Cliente`, `Valor` DESC"));
        // The two Ana records come first, 40 before 10, hence keys 4 and 1, followed by Bia (2)
        // and Caio (3).
        QCOMPARE(chaves(), (QList<int>{4, 1, 2, 3}));

        VERIFICA_BD(dados.setCondicoes(
            {{{{dados.fieldIndex(QStringLiteral("Valor")), Operador::Maior, {"15"}}}}}));
        const int nota = dados.fieldIndex(QStringLiteral("Nota"));
        janela->DBGrid1->setColumnHidden(nota, true);
        janela->DBGrid1->setColumnWidth(dados.fieldIndex(QStringLiteral("Cliente")), 222);
        // The name is typed before the save button is clicked, and the view takes the filter, sort
        // and columns as they stand at that moment. Valor > 15 drops key 1, so "Grandes" holds 4,
        // 2, 3.
        janela->SeletorDeVisoes1->ComboVisoes->setEditText(QStringLiteral("Grandes"));
        janela->SeletorDeVisoes1->BtnSalvarVisao->click();

        VERIFICA_BD(dados.setCondicoes({}));
        VERIFICA_BD(dados.setSortedFields({}));
        janela->DBGrid1->setColumnHidden(nota, false);
        janela->SeletorDeVisoes1->ComboVisoes->setEditText(QStringLiteral("Todos"));
        janela->SeletorDeVisoes1->BtnSalvarVisao->click();
        QCOMPARE(dados.recordCount(), 4);

        janela->SeletorDeVisoes1->trocar(QStringLiteral("Grandes"));
        QCOMPARE(chaves(), (QList<int>{4, 2, 3}));
        QVERIFY(janela->DBGrid1->isColumnHidden(nota));
        QCOMPARE(janela->DBGrid1->columnWidth(dados.fieldIndex(QStringLiteral("Cliente"))), 222);
        // Switching also refills the filter panel, so the user sees and can edit the condition
        // that came with the view.
        QCOMPARE(janela->PnFiltro->linhas()[0].valor->text(), QStringLiteral("15"));
        QVERIFY(janela->Situacao->text().contains(QStringLiteral("Valor > 15")));
        janela->SeletorDeVisoes1->trocar(QStringLiteral("Todos"));
        // With no sort saved in the view the records come back in key order.
        QCOMPARE(chaves(), (QList<int>{1, 2, 3, 4}));
        QVERIFY(!janela->DBGrid1->isColumnHidden(nota));
        // Leaves "Grandes" as the view in use at closing, which is the one the next window has to
        // open with.
        janela->SeletorDeVisoes1->trocar(QStringLiteral("Grandes"));
        janela->close();

        abrir();
        QCOMPARE(chaves(), (QList<int>{4, 2, 3}));
        QCOMPARE(janela->SeletorDeVisoes1->ComboVisoes->currentText(), QStringLiteral("Grandes"));
        QCOMPARE(janela->SeletorDeVisoes1->ComboVisoes->count(), 2);
        QCOMPARE(janela->ComboBox2->currentText(), QStringLiteral("Cliente"));
    }

    // The summary by a field lists each group with its count and sums, goes to a spreadsheet,
    // and Enter on a group filters the records to it.
    void resumoFiltraEExporta()
    {
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Pedidos (Cliente, Valor, Entrega) VALUES ('Ana', 10, '2026-03-01'), "
            "('Bia', 30, '2026-03-20'), ('ana', 20, '2026-04-02'), ('Caio', NULL, NULL)")));
        abrir();
        // On the stack although it has a parent: it is destroyed when the test returns, before
        // cleanup() resets janela, so the parent never tries to delete it.
        TFrmResumo resumo(dados, mensagens, janela.get());
        resumo.ComboCampo->setCurrentIndex(resumo.ComboCampo->findText(QStringLiteral("Cliente")));
        // The first entry is the heading line. "Ana" and "ana" fall into one group, 10 + 20 = 30,
        // and Caio's NULL sums to zero.
        QCOMPARE(resumo.linhas(),
                 (std::vector<QStringList>{{"Cliente", "Registros", "Soma de Valor"},
                                           {"Ana", "2", "R$ 30,00"},
                                           {"Bia", "1", "R$ 30,00"},
                                           {"Caio", "1", "R$ 0,00"}}));
        resumo.ComboCampo->setCurrentIndex(resumo.ComboCampo->findText(QStringLiteral("Entrega")));
        // isVisibleTo() asks whether the box would appear if the dialog were shown; isVisible()
        // would be false here because it has not been shown yet.
        QVERIFY(resumo.ComboPeriodo->isVisibleTo(&resumo));
        // Dates are grouped by month: March with keys 1 and 2, April with key 3, and the missing
        // date of key 4 in a group of its own at the end. Unlike linhas(), the grid's row count
        // leaves out the heading.
        QCOMPARE(resumo.GradeDoResumo->rowCount(), 3);
        QCOMPARE(resumo.GradeDoResumo->item(0, 0)->text(), QStringLiteral("03/2026"));
        QCOMPARE(resumo.GradeDoResumo->item(2, 0)->text(), QStringLiteral("(vazio)"));

        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("resumo.csv"));
        resumo.exportarPara(arquivo);
        QFile lido(arquivo);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        // Compared byte for byte: a UTF-8 byte order mark, semicolons between cells and CRLF after
        // each line, the last included. March adds up to 10 + 30 = 40.
        QCOMPARE(lido.readAll(), QByteArray("\xEF\xBB\xBF"
                                            "Entrega;Registros;Soma de Valor\r\n"
                                            "03/2026;2;R$ 40,00\r\n"
                                            "04/2026;1;R$ 20,00\r\n"
                                            "(vazio);1;R$ 0,00\r\n"));

        resumo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&resumo));
        resumo.GradeDoResumo->setFocus();
        // Row 0 is March 2026, and the current cell decides which group Enter acts on.
        resumo.GradeDoResumo->setCurrentCell(0, 0);
        QTest::keyClick(resumo.GradeDoResumo, Qt::Key_Return);
        QCOMPARE(resumo.result(), int(QDialog::Accepted));
        // The month becomes a range from its first to its last day on the shared dataset, so the
        // window behind the dialog is filtered too: 1 and 20 March pass, 2 April and the NULL do
        // not.
        QCOMPARE(chaves(), (QList<int>{1, 2}));
        QVERIFY(janela->Situacao->text().contains(
            QStringLiteral("Entrega entre 01/03/2026 e 31/03/2026")));
    }

    // A chart of a summary shows the twenty largest groups and "outros" for the rest, as bars
    // or a pie, of the count or of a sum; it is saved as a PNG that holds the picture.
    void graficoDoResumo()
    {
        // 25 clients, the n-th with n orders of R$ n.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Pedidos (Cliente, Valor) SELECT CONCAT('C', LPAD(a.seq, 2, '0')), a.seq "
            "FROM seq_1_to_25 a JOIN seq_1_to_25 b ON b.seq <= a.seq")));
        // The insert relies on MariaDB's seq_1_to_25 tables. The join yields n rows for client n,
        // 1 + 2 + ... + 25 = 325 in all, and the padded names run from C01 to C25.
        abrir();
        TFrmResumo resumo(dados, mensagens, janela.get());
        resumo.ComboCampo->setCurrentIndex(resumo.ComboCampo->findText(QStringLiteral("Cliente")));
        TFrmGrafico grafico(resumo.resumo(), dados, mensagens);
        std::vector<FatiaDoGrafico> fatias = grafico.fatias();
        // Twenty groups plus "outros". Sorted from the largest count, index 19 is the twentieth,
        // C06 with 6 records, and C01 to C05 are merged into 15.
        QCOMPARE(fatias.size(), size_t(21));
        QCOMPARE(fatias.front(), (FatiaDoGrafico{"C25", 25}));
        QCOMPARE(fatias[19], (FatiaDoGrafico{"C06", 6}));
        QCOMPARE(fatias.back(), (FatiaDoGrafico{"outros", 1 + 2 + 3 + 4 + 5}));
        grafico.ComboMedida->setCurrentIndex(1);  // the sum of Valor
        grafico.ComboForma->setCurrentIndex(1);   // a pie
        // The vector is a copy, so it has to be fetched again after the measure changes. Client n
        // has n orders of n, a sum of n * n: 625 for C25 and 55 for the five merged ones.
        fatias = grafico.fatias();
        QCOMPARE(fatias.front(), (FatiaDoGrafico{"C25", 25 * 25}));
        QCOMPARE(fatias.back(), (FatiaDoGrafico{"outros", 1 + 4 + 9 + 16 + 25}));

        grafico.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grafico));
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("grafico.png"));
        QVERIFY(grafico.salvarEm(arquivo));
        const QImage figura(arquivo);
        // The picture is in device pixels: on a screen with a ratio of 2 it is twice the widget's
        // size in each direction.
        QCOMPARE(figura.size(), grafico.Grafico->size() * grafico.devicePixelRatio());
        // Sampling one pixel in seven each way is enough to tell a drawing from a blank area
        // without reading the whole picture.
        QSet<QRgb> cores;
        for (int y = 0; y < figura.height(); y += 7)
            for (int x = 0; x < figura.width(); x += 7)
                cores.insert(figura.pixel(x, y));
        QVERIFY(cores.size() > 10);  // a drawing, not an empty page
        // The same call picks the format from the file name; the first five bytes, read below, are
        // the signature that opens a PDF.
        QVERIFY(grafico.salvarEm(pasta.filePath(QStringLiteral("grafico.pdf"))));
        QFile pdf(pasta.filePath(QStringLiteral("grafico.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }

private:
    // Reads column 0, the key, in the dataset's current order, so one comparison checks both which
    // records pass the filter and how they are sorted.
    QList<int> chaves()
    {
        QList<int> lista;
        for (int i = 0; i < dados.recordCount(); ++i)
            lista.append(dados.textAt(i, 0).toInt());
        return lista;
    }

    // Picks an entry of a list by the keyboard: its first letters.
    static void escolher(QComboBox* lista, const QString& texto)
    {
        lista->setFocus();
        // Matches the whole text, case included, and gives -1 when the entry is absent.
        const int i = lista->findText(texto);
        // In a helper QVERIFY returns only from the helper: the failure is recorded, but the
        // calling test goes on.
        QVERIFY(i >= 0);
        // Moves one entry at a time with the arrow keys, so going from 0 to 3 takes three presses
        // of Down, and the list's signals fire at each step as they would for a user.
        while (lista->currentIndex() != i) {
            const int antes = lista->currentIndex();
            QTest::keyClick(lista, i > antes ? Qt::Key_Down : Qt::Key_Up);
            // Stops the loop if a key press does not move the list, which would otherwise repeat
            // forever.
            QVERIFY(lista->currentIndex() != antes);
        }
    }

    void abrir()
    {
        // The old window is destroyed before the new one is built; assigning alone would leave two
        // of them on the same dataset for a moment.
        janela.reset();
        // The table's name is not among the constructor's arguments, so this global has to be set
        // first. The window is returned unshown; tests that send clicks or keys to it call show()
        // themselves.
        CadastroAtual = QStringLiteral("Pedidos");
        janela = std::make_unique<TFrmCadastros>(dados, console, mensagens, [] {});
        janela->mostrarNome(QStringLiteral("Pedidos de Vendas"));
    }

    MensagensRoteirizadas mensagens;
    Connection console{configuracaoDeTeste()};
    // A second connection of its own for the dataset, while `console` does the setup and is also
    // handed to the window.
    Connection conexao{configuracaoDeTeste()};
    DatasetDoBanco dados{conexao};
    // Declared last and so destroyed first, while the dataset, connections and messages it was
    // given still exist.
    std::unique_ptr<TFrmCadastros> janela;
};

TABELORA_TEST_MAIN(TesteJanelaDoEditor)
#include "tst_janeladoeditor.moc"
