/*
 * Runs the record window TFrmCadastros against a real database and works it as a user would:
 * clicks, keys, list choices and scripted dialog answers. Before each test the database is
 * emptied, the table Clientes is built again with five known rows and a fresh window is opened on
 * it. A test then acts on widgets, mostly found by object name, and checks the result in the
 * widgets, in the dataset's state and in the tables, read through a second connection. Boxes,
 * questions and file choices go through one scripted object, so answers must be queued before the
 * click or key that needs them.
 */
#include "bancodeteste.h"
#include "cadastroatual.h"
#include "caixadecampo.h"
#include "configuracao.h"
#include "datasetdobanco.h"
#include "figura.h"
#include "mensagensroteirizadas.h"
#include "navegadorderegistros.h"
#include "seguirdigitacao.h"
#include "tabledataset.h"
#include "tfrmcadastros.h"
#include "tfrmimportar.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <memory>

namespace {

// The key is auto-incremented, so the rows of kLinhas get 1 to 5 in the order they are listed. The
// expected key lists in the tests rest on that, and so do the column numbers: 0 is the key, 1 is
// Nome, 5 is Idade.
const QString kClientes = QStringLiteral(
    "CREATE TABLE Clientes (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Nome VARCHAR(255), Valor DECIMAL(18,2), Nascimento DATE, Entrada TIME, Idade INT(11)) "
    "ENGINE=InnoDB");

// The values are chosen for edge cases: a number that fills all 18 digits of DECIMAL(18,2), a
// quote, a backslash, and a NULL in each column but Nome. The four backslashes reach the server as
// two, which its string syntax reads as one, so row 4 is stored as a\b. Changing a row shifts the
// counts and key lists of many tests.
const QString kLinhas = QStringLiteral(
    "INSERT INTO Clientes (Nome, Valor, Nascimento, Entrada, Idade) VALUES "
    "('Ana', 1.50, '2014-12-25', '10:30:00', 30),"
    "('MARIANA', 9999999999999999.99, '2001-01-31', '08:00:00', 25),"
    "('O''Neil', 0.00, NULL, '10:30:45', 41),"
    "('a\\\\b', 2.00, '1999-06-01', NULL, NULL),"
    "('beto', NULL, '2014-12-25', '23:00:00', 30)");

}  // namespace

// Qt Test calls each private slot as a test, runs init() and cleanup() around each data row, and
// feeds a test from the slot of the same name ending in _data. The object lives for the whole run,
// so init() has to reset whatever a test may change.
class TesteRegistros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application gets the same scripted object that abrir() hands to the window, so both
    // report to one place. init() resets it by assignment, which leaves the object itself where it
    // is.
    void initTestCase() { app()->setMensagens(mensagens); }
    // The order matters: the script and the counter are emptied first, then the tables are
    // rebuilt, and the window is opened last because it reads the table as it is built. Without
    // the cleared preference, a test that ended in the table view would make the next one start
    // there.
    void init()
    {
        mensagens = {};
        impressoes = 0;
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(kClientes));
        VERIFICA_BD(console.execute(kLinhas));
        Configuracao::salvarPreferencia(QStringLiteral("registros/vista"), {});  // the form
        abrir(QStringLiteral("Clientes"));
    }
    void cleanup()
    {
        // The window goes first, so that an exception raised while it is being destroyed is
        // counted by the check below too.
        janela.reset();
        QCOMPARE(app()->excecoesSemGuarda(), 0);
    }

    // Rows at 40 + 30 k, the box after 8 pixels a character and ending at 710; both lists.
    void geracao()
    {
        // The tops are written out rather than computed. For Nome, with 4 letters, the designed
        // box starts at 10 + 8 * 4 = 42 and is 668 wide; for Nascimento, with 10 letters, it
        // starts at 90 and is 620 wide.
        const struct {
            const char* campo;
            int top;
        } linhas[] = {{"Nome", 40}, {"Valor", 70}, {"Nascimento", 100}, {"Entrada", 130}};
        for (const auto& l : linhas) {
            const QString nome = QString::fromLatin1(l.campo);
            auto* rotulo = janela->findChild<QLabel*>(QStringLiteral("label_") + nome);
            auto* caixa = janela->findChild<QLineEdit*>(QStringLiteral("dbedit_") + nome);
            QVERIFY2(rotulo && caixa, l.campo);
            QCOMPARE(rotulo->text(), nome.toUpper());
            QCOMPARE(rotulo->x(), 10);
            // The designed place, unless the caption reaches it in the font at hand: then the
            // box keeps 6 pixels away. Its right edge stays at 710.
            const int folga = caixa->x() - (rotulo->geometry().right() + 1);
            // right() is the last pixel inside the caption, hence the + 1 above: a gap of 0 would
            // mean that caption and box touch.
            QVERIFY2(folga >= 6, l.campo);
            QVERIFY2(caixa->x() == 10 + 8 * nome.size() || folga == 6, l.campo);
            // The width follows from wherever the box starts, so this holds for a box that was
            // pushed right by a wide caption as well.
            QCOMPARE(caixa->geometry(), QRect(caixa->x(), l.top, 710 - caixa->x(), 21));
            QCOMPARE(caixa->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        }
        // The key has no box in the form, yet it stays in the dataset as column 0, where
        // chavesVisiveis() reads it.
        QVERIFY(!janela->findChild<QLineEdit*>(QStringLiteral("dbedit_index")));
        QCOMPARE(itens(janela->ComboBox1),
                 QStringList({"(Todos os campos)", "Nome/Texto", "Valor/Decimal", "Nascimento/Data",
                              "Entrada/Hora", "Idade/Inteiro"}));
        // The sort list has no entry for all fields, so a field's position here is one less than
        // in the search list: Nascimento is 2 here and 3 there.
        QCOMPARE(itens(janela->ComboBox2),
                 QStringList({"Nome", "Valor", "Nascimento", "Entrada", "Idade"}));
        // No entry is chosen at the start: the records come in stored order until the user asks
        // for a sort.
        QCOMPARE(janela->ComboBox2->currentIndex(), -1);
        QVERIFY(!janela->PnPesquisa->isVisible());
        // The first record is shown in Brazilian form: 1.50 gets a comma, the date is turned to
        // day first, and 10:30:00 loses its zero seconds.
        QCOMPARE(caixa("Nome")->text(), QStringLiteral("Ana"));
        QCOMPARE(caixa("Valor")->text(), QStringLiteral("1,50"));
        QCOMPARE(caixa("Nascimento")->text(), QStringLiteral("25/12/2014"));
        QCOMPARE(caixa("Entrada")->text(), QStringLiteral("10:30"));
        for (Figura* f : {janela->Image11, janela->Image1, janela->Image2, janela->Image3,
                          janela->Image4, janela->Image5, janela->Image7, janela->Image10,
                          janela->Image6, janela->Image8, janela->Image9})
            QVERIFY2(!f->pixmap().isNull(), qPrintable(f->objectName()));
    }

    void geracaoDeTabelasDiferentes_data()
    {
        QTest::addColumn<QString>("criar");
        QTest::addColumn<QStringList>("rotulos");
        // The key is recognised whatever the case of its name: if INDEX were taken for a plain
        // field, a second label would appear.
        QTest::newRow("chave escrita INDEX")
            << "CREATE TABLE T (`INDEX` BIGINT AUTO_INCREMENT PRIMARY KEY, Cor VARCHAR(9))"
            << QStringList{"COR"};
        QTest::newRow("só a chave")
            << "CREATE TABLE T (`index` BIGINT AUTO_INCREMENT PRIMARY KEY)" << QStringList{};
        // Captions are put in capitals for the letters a to z only, so ação becomes AçãO: the
        // accented letters keep their case.
        QTest::newRow("letras acentuadas ficam")
            << "CREATE TABLE T (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, `ação` INT)"
            << QStringList{"AçãO"};
        // The column comment carries the name the user typed. Preço Unitário folds to
        // Preco_Unitario and is used as typed; Outro Nome does not fold to Cidade, so the column's
        // own name is shown, in capitals.
        QTest::newRow("nomes como digitados")
            << "CREATE TABLE T (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Preco_Unitario "
               "DECIMAL(15,2) COMMENT 'tabelora:{\"nome\":\"Preço Unitário\",\"tipo\":\"moeda\"}', "
               "Cidade VARCHAR(255) COMMENT 'tabelora:{\"nome\":\"Outro Nome\"}')"
            << QStringList{"Preço Unitário", "CIDADE"};
    }
    void geracaoDeTabelasDiferentes()
    {
        QFETCH(QString, criar);
        QFETCH(QStringList, rotulos);
        VERIFICA_BD(console.execute(criar));
        abrir(QStringLiteral("T"));
        QStringList achados;
        // findChildren() gives the labels in the order they were added to their parent, so the
        // comparison below checks the order of the fields as well as their captions. The prefix
        // leaves out labels that do not belong to a field.
        for (QLabel* l : janela->conteudo->findChildren<QLabel*>())
            if (l->objectName().startsWith(QStringLiteral("label_")))
                achados.append(l->text());
        QCOMPARE(achados, rotulos);
        QCOMPARE(janela->ComboBox1->count(), rotulos.size() + 1);  // and "(Todos os campos)"
        QCOMPARE(janela->ComboBox2->count(), rotulos.size());
        // The lists name a field as the user typed it; a name that no longer folds into the
        // column's is another tool's rename, and not taken.
        if (QTest::currentDataTag() == QByteArray("nomes como digitados")) {
            QCOMPARE(itens(janela->ComboBox1),
                     (QStringList{"(Todos os campos)", "Preço Unitário/Moeda", "Cidade/Texto"}));
            QCOMPARE(itens(janela->ComboBox2), (QStringList{"Preço Unitário", "Cidade"}));
            // Section 1 is the first field, since section 0 is the key.
            QCOMPARE(janela->DBGrid1->model()->headerData(1, Qt::Horizontal),
                     QVariant(QStringLiteral("Preço Unitário")));
        }
        // A table with nothing but its key is a valid case too, and opens without any complaint.
        QCOMPARE(mensagens.caixas.size(), 0);
    }

    void muitosCamposRolamNaVertical()
    {
        QStringList colunas{QStringLiteral("`index` BIGINT AUTO_INCREMENT PRIMARY KEY")};
        // Thirty rows at 30 pixels each are far more than the window's height, while each box
        // still ends at 710, so the content outgrows the view in one direction only.
        for (int i = 1; i <= 30; ++i)
            colunas.append(QStringLiteral("Campo%1 VARCHAR(20)").arg(i));
        VERIFICA_BD(
            console.execute(QStringLiteral("CREATE TABLE Largo (%1)").arg(colunas.join(u','))));
        abrir(QStringLiteral("Largo"));
        // A scroll bar counts as visible only once its window is, so the checks below would mean
        // nothing on a hidden window.
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QVERIFY(janela->ScrollBox1->verticalScrollBar()->isVisible());
        QVERIFY(!janela->ScrollBox1->horizontalScrollBar()->isVisible());
        // The position is relative to the content and not to the view: 40 + 29 * 30 = 910, however
        // far the area is scrolled.
        QCOMPARE(caixa("Campo30")->y(), 40 + 29 * 30);
    }

    // A cadastro dropped meanwhile: one report, and the window opens with its fixed parts.
    void aberturaQueFalha()
    {
        // The table goes through the second connection while the window from init() is still open,
        // as if another user had removed it.
        VERIFICA_BD(console.execute(QStringLiteral("DROP TABLE Clientes")));
        abrir(QStringLiteral("Clientes"));
        // The wait lets the report arrive from the event loop; the empty search list and the
        // disabled button show that no field was built.
        QTRY_COMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(janela->ComboBox1->count(), 0);
        QVERIFY(!janela->DBNavigator1->nbNext->isEnabled());
        clicar(janela->Image11);  // nothing further breaks on the empty window
        clicar(janela->Image1);
        // Gives late work started by the two clicks time to run, so that an exception it raised is
        // seen by the count in cleanup().
        QTest::qWait(50);
    }

    void navegador()
    {
        auto* nav = janela->DBNavigator1;
        // The states are read anew at each call, in the order first, prior, next, last.
        const auto estados = [nav] {
            return QList<bool>{nav->nbFirst->isEnabled(), nav->nbPrior->isEnabled(),
                               nav->nbNext->isEnabled(), nav->nbLast->isEnabled()};
        };
        QCOMPARE(nav->nbFirst->toolTip(), QStringLiteral("Primeiro registro"));
        QCOMPARE(estados(), (QList<bool>{false, false, true, true}));
        nav->nbLast->click();
        QCOMPARE(caixa("Nome")->text(), QStringLiteral("beto"));
        QCOMPARE(estados(), (QList<bool>{true, true, false, false}));
        nav->nbPrior->click();
        QCOMPARE(estados(), (QList<bool>{true, true, true, true}));
        pesquisar(QStringLiteral("Idade/Inteiro"), QStringLiteral("41"));
        // A search that finds one record leaves next and last enabled, because the end is not yet
        // known to be reached. The step on the next lines runs into it, and then the four buttons
        // go off.
        QCOMPARE(estados(), (QList<bool>{false, false, true, true}));
        nav->nbNext->click();  // the only record: its end
        QCOMPARE(estados(), (QList<bool>{false, false, false, false}));
        pesquisar(QStringLiteral("Idade/Inteiro"), QStringLiteral("99"));
        QCOMPARE(estados(), (QList<bool>{false, false, false, false}));
        // With no record to show, the box is emptied instead of keeping the last name it had.
        QCOMPARE(caixa("Nome")->text(), QString());
    }

    void salvarSemEdicaoNaoFazNada()
    {
        clicar(janela->Image1);
        // Lets a box that arrives late show up before the count is checked.
        QTest::qWait(20);
        QCOMPARE(mensagens.caixas.size(), 0);
        QCOMPARE(dados().estado(), TableDataset::Estado::Navegando);
    }

    // A date the calendar lacks is reported, the new record keeps it, and a move is refused.
    void dataImpossivelRelatadaEMantida()
    {
        // Image11 is the Novo button and Image1 is Salvar, as figurasSaoBotoes() confirms by their
        // tool tips.
        clicar(janela->Image11);
        QTest::keyClicks(caixa("Nome"), QStringLiteral("Ze"));
        // Only digits are typed: the slashes come from the box's mask, which accepts the eight
        // digits without knowing the calendar. The date is judged at saving.
        QTest::keyClicks(caixa("Nascimento"), QStringLiteral("31022014"));
        clicar(janela->Image1);
        QTRY_COMPARE(mensagens.caixas.size(), 1);
        QVERIFY2(mensagens.caixas[0].texto.contains(QStringLiteral("Nascimento")),
                 qPrintable(mensagens.caixas[0].texto));
        QCOMPARE(dados().estado(), TableDataset::Estado::Inserindo);
        QCOMPARE(caixa("Nascimento")->text(), QStringLiteral("31/02/2014"));
        // Leaving the record tries to save it first. That fails on the same date, which gives the
        // second box, and the dataset stays on the unsaved record.
        janela->DBNavigator1->nbNext->click();
        QTRY_COMPARE(mensagens.caixas.size(), 2);
        QCOMPARE(dados().estado(), TableDataset::Estado::Inserindo);
        // Nothing may have reached the table, not even the valid name.
        QCOMPARE(contar(QStringLiteral("Nome = 'Ze'")), 0);
    }

    void novoSalvaAntes()
    {
        // The cursor stands after the text when the window opens, so the keys are added to Ana and
        // make Ana Maria.
        QTest::keyClicks(caixa("Nome"), QStringLiteral(" Maria"));
        clicar(janela->Image11);
        QCOMPARE(dados().estado(), TableDataset::Estado::Inserindo);
        QCOMPARE(contar(QStringLiteral("Nome = 'Ana Maria'")), 1);
        QCOMPARE(caixa("Nome")->text(), QString());
        clicar(janela->Image11);  // an untouched new record is dropped for another
        // Five stored rows plus the one being typed make 6. If the untouched record had been kept,
        // the second click would give 7.
        QCOMPARE(dados().recordCount(), 6);
    }

    void excluir_data()
    {
        QTest::addColumn<bool>("novo");
        QTest::addColumn<int>("resposta");
        // The number of rows left in the table afterwards. A new record was never stored, so
        // discarding it leaves 5 even when the answer is yes.
        QTest::addColumn<int>("linhas");
        QTest::newRow("Não deixa tudo") << false << int(Mensagens::Nao) << 5;
        QTest::newRow("Sim exclui") << false << int(Mensagens::Sim) << 4;
        QTest::newRow("registro novo só é descartado") << true << int(Mensagens::Sim) << 5;
    }
    void excluir()
    {
        QFETCH(bool, novo);
        QFETCH(int, resposta);
        QFETCH(int, linhas);
        if (novo) {
            clicar(janela->Image11);
            QTest::keyClicks(caixa("Nome"), QStringLiteral("novo"));
        }
        // The question is asked and answered during the click, so the answer has to be queued
        // beforehand. It travels as an int because the data column was declared so.
        mensagens.respostas = {Mensagens::Botao(resposta)};
        clicar(janela->Image3);
        QCOMPARE(mensagens.dialogos.size(), 1);
        QCOMPARE(mensagens.dialogos[0].texto,
                 QStringLiteral("Confirma a exclusão desse registro? [Processo sem volta]"));
        // The condition 1 is true for each row, so this counts the whole table.
        QCOMPARE(contar(QStringLiteral("1")), linhas);
        QCOMPARE(dados().estado(), TableDataset::Estado::Navegando);
    }

    void pesquisarMostraEEsconde()
    {
        // Visibility and the height of the scroll area are settled only once the window is on the
        // screen.
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        const int altura = janela->ScrollBox1->height();
        clicar(janela->Image5);
        QVERIFY(janela->PnPesquisa->isVisible());
        // The search panel takes its 105 pixels from the record area, not from the window.
        QCOMPARE(janela->ScrollBox1->height(), altura - 105);
        pesquisar(QStringLiteral("Idade/Inteiro"), QStringLiteral("30"));
        clicar(janela->Image5);
        QVERIFY(!janela->PnPesquisa->isVisible());
        // Ana and beto are both 30. Hiding the panel is not the same as clearing the search, which
        // is Image9's job.
        QCOMPARE(dados().recordCount(), 2);  // the filter stays in force
    }

    void ordenar()
    {
        // Setting the index in code does not send activated(), which a combo box keeps for a
        // user's choice, so the signal is sent by hand. Position 2 is Nascimento.
        janela->ComboBox2->setCurrentIndex(2);
        Q_EMIT janela->ComboBox2->activated(2);
        QCOMPARE(dados().sortedFields(), QStringLiteral("`Nascimento`"));
        QCOMPARE(caixa("Nome")->text(), QStringLiteral("Ana"));  // the current record stays
        janela->DBNavigator1->nbFirst->click();
        QCOMPARE(caixa("Nome")->text(), QStringLiteral("O'Neil"));  // no date comes first
        // In date order the rows are O'Neil with no date, then a\b of 1999, MARIANA of 2001, and
        // Ana and beto of 2014; one step from the first lands on 01/06/1999.
        janela->DBNavigator1->nbNext->click();
        QCOMPARE(caixa("Nascimento")->text(), QStringLiteral("01/06/1999"));
        // A repeated choice must neither reverse the order nor move the current record.
        Q_EMIT janela->ComboBox2->activated(2);  // the same entry again changes nothing
        QCOMPARE(caixa("Nascimento")->text(), QStringLiteral("01/06/1999"));
    }

    // Leaving with a pending change asks; each answer does what it says.
    void sairComAlteracao_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("fechou");
        // The name that row 1 has in the table afterwards. After Cancelar the change is still
        // pending in the window, so the table keeps Ana just as it does after Não.
        QTest::addColumn<QString>("nome");
        QTest::newRow("Sim salva") << int(Mensagens::Sim) << true << "Ana!";
        QTest::newRow("Não descarta") << int(Mensagens::Nao) << true << "Ana";
        QTest::newRow("Cancelar fica") << int(Mensagens::Cancelar) << false << "Ana";
    }
    void sairComAlteracao()
    {
        QFETCH(int, resposta);
        QFETCH(bool, fechou);
        QFETCH(QString, nome);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        // Puts the cursor at the end without selecting, so that the mark is added and does not
        // replace the name.
        caixa("Nome")->end(false);
        QTest::keyClicks(caixa("Nome"), QStringLiteral("!"));
        mensagens.respostas = {Mensagens::Botao(resposta)};
        clicar(janela->Image6);
        QCOMPARE(mensagens.dialogos.size(), 1);
        QCOMPARE(mensagens.dialogos[0].texto,
                 QStringLiteral("Deseja salvar as alterações deste registro?"));
        // Close is refused or accepted by the answer: the window must be hidden in exactly the two
        // cases where the change was saved or given up.
        QCOMPARE(!janela->isVisible(), fechou);
        // The condition names the key, so another row with the same name could not satisfy it.
        QCOMPARE(contar(QStringLiteral("`index` = 1 AND Nome = '") + nome + u'\''), 1);
    }

    void sairComSalvamentoQueFalhaFica()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        caixa("Idade")->selectAll();
        // The box for a whole number takes letters as they are typed; they are refused when the
        // record is saved.
        QTest::keyClicks(caixa("Idade"), QStringLiteral("abc"));
        mensagens.respostas = {Mensagens::Sim};
        janela->close();
        // The user asked to save and the save failed, so closing would lose what was typed. The
        // window has to stay open along with the report.
        QVERIFY(janela->isVisible());
        QTRY_COMPARE(mensagens.caixas.size(), 1);
    }

    void teclado()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        // Focus arrives through the event loop after the window is shown, so it is waited for.
        QTRY_VERIFY(caixa("Nome")->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(caixa("Valor")->hasFocus());
        // One key is enough to start the edit, which Escape then undoes, giving the box its stored
        // 1,50 again.
        QTest::keyClicks(caixa("Valor"), QStringLiteral("7"));
        QTest::keyClick(caixa("Valor"), Qt::Key_Escape);  // gives the change up
        QCOMPARE(dados().estado(), TableDataset::Estado::Navegando);
        QCOMPARE(caixa("Valor")->text(), QStringLiteral("1,50"));
        // Page Down and Page Up move between records while the focus stays in the same box, which
        // is why the name is checked and the key goes to Valor.
        QTest::keyClick(caixa("Valor"), Qt::Key_PageDown);
        QCOMPARE(caixa("Nome")->text(), QStringLiteral("MARIANA"));
        QTest::keyClick(caixa("Valor"), Qt::Key_PageUp);
        QCOMPARE(caixa("Nome")->text(), QStringLiteral("Ana"));
        caixa("Nome")->selectAll();
        QTest::keyClicks(caixa("Nome"), QStringLiteral("Anabela"));
        QTest::keyClick(caixa("Nome"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(contar(QStringLiteral("Nome = 'Anabela'")), 1);
        QVERIFY(janela->isVisible());
    }

    // Decimals stay exact: editing another field keeps them, and they show as stored.
    void decimalExato()
    {
        // Moves to MARIANA, whose value has 18 digits. As a double it would round to
        // 10000000000000000, so this passes only if the number is handled as text or as an exact
        // decimal all the way.
        janela->DBNavigator1->nbNext->click();
        QCOMPARE(caixa("Valor")->text(), QStringLiteral("9.999.999.999.999.999,99"));
        // Another field is changed on purpose: the save must not write the decimal back in a
        // rounded form.
        QTest::keyClicks(caixa("Nome"), QStringLiteral("!"));
        clicar(janela->Image1);
        QCOMPARE(contar(QStringLiteral("Valor = 9999999999999999.99")), 1);
    }

    void pesquisa_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("valor");
        // The keys expected, in the order in which the records are shown.
        QTest::addColumn<QList<int>>("chaves");
        // The search looks inside the text and ignores case: ANA is found in Ana and in MARIANA.
        QTest::newRow("ana em qualquer caixa") << "Nome/Texto"
                                               << "ANA" << QList<int>{1, 2};
        QTest::newRow("sem resultado") << "Nome/Texto"
                                       << "zzz" << QList<int>{};
        // The quote has to reach the server as data; if it ended the string in the query, the
        // search would fail with a box.
        QTest::newRow("aspas") << "Nome/Texto"
                               << "O'Neil" << QList<int>{3};
        // Typed as a\b, the backslash stands for itself and finds row 4, though it is an escape
        // character in the server's patterns.
        QTest::newRow("barra invertida literal") << "Nome/Texto"
                                                 << "a\\b" << QList<int>{4};
        // The underscore keeps its meaning in a LIKE pattern, any one character, so each name with
        // at least one letter matches.
        QTest::newRow("_ é curinga") << "Nome/Texto"
                                     << "_" << QList<int>{1, 2, 3, 4, 5};
        // A decimal is compared by value: 1,5 finds the row stored as 1.50.
        QTest::newRow("decimal com vírgula") << "Valor/Decimal"
                                             << "1,5" << QList<int>{1};
        QTest::newRow("decimal com milhares") << "Valor/Decimal"
                                              << "9.999.999.999.999.999,99" << QList<int>{2};
        QTest::newRow("data") << "Nascimento/Data"
                              << "25122014" << QList<int>{1, 5};
        // The time is taken as 10:30:00 exactly: row 1 is found, and row 3 with 10:30:45 is not.
        QTest::newRow("hora sem segundos") << "Entrada/Hora"
                                           << "1030" << QList<int>{1};
        QTest::newRow("inteiro") << "Idade/Inteiro"
                                 << "30" << QList<int>{1, 5};
        // Every field, in the text it shows: dates dd/mm/yyyy, decimals with a comma.
        QTest::newRow("todos: data e inteiro") << "(Todos os campos)"
                                               << "25" << QList<int>{1, 2, 5};
        // In the row above, 25 is found in the dates of rows 1 and 5 and in the age of row 2. Here
        // the letters can match in Nome alone.
        QTest::newRow("todos: texto") << "(Todos os campos)"
                                      << "ana" << QList<int>{1, 2};
        QTest::newRow("todos: decimal") << "(Todos os campos)"
                                        << "1,5" << QList<int>{1};
        // The time is searched with its seconds: 08:00:00 and 23:00:00 contain 00:0, while
        // 10:30:00 and 10:30:45 do not. In the short form 08:00, nothing would match.
        QTest::newRow("todos: hora") << "(Todos os campos)"
                                     << "00:0" << QList<int>{2, 5};
    }
    void pesquisa()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, valor);
        QFETCH(QList<int>, chaves);
        pesquisar(entrada, valor);
        // Checked before the keys, since a refused search would leave the five rows in place and
        // give a less telling failure.
        QCOMPARE(mensagens.caixas.size(), 0);
        QCOMPARE(chavesVisiveis(), chaves);
        if (entrada.endsWith(QLatin1String("/Decimal")))
            QCOMPARE(janela->MaskEdit1->text(), valor);  // as typed, commas and points
    }

    void pesquisaRecusada_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        const QString incompleta = QStringLiteral("Informe todos os campos da pesquisa");
        const QString incorreta =
            QStringLiteral("Parâmetros incorretos.  Reveja os dados informados na pesquisa");
        // An empty entry is not in the list, so escolherPesquisa() leaves the list without a
        // choice, which is the case wanted here.
        QTest::newRow("nenhum campo") << ""
                                      << "x" << incompleta;
        QTest::newRow("valor vazio") << "Nome/Texto"
                                     << "" << incompleta;
        // An untouched date box is not quite empty, as its mask keeps the separators. It is
        // therefore reported as wrong data and not as a missing value.
        QTest::newRow("data intocada") << "Nascimento/Data"
                                       << "" << incorreta;
        // The fixed sentence is followed by a second line that names the field and quotes what was
        // typed.
        QTest::newRow("palavra num inteiro")
            << "Idade/Inteiro"
            << "abc"
            << incorreta + "\nValor inválido no campo Idade: \"abc\" não é um número inteiro.";
        // One digit after the point cannot be a group of thousands, so 1.5 is refused instead of
        // being read as 15 or as one and a half.
        QTest::newRow("ponto no lugar da vírgula")
            << "Valor/Decimal"
            << "1.5"
            << incorreta +
                   "\nValor inválido no campo Valor: \"1.5\" não é um número: use a vírgula antes "
                   "dos centavos e o ponto só entre os milhares, como em 1.234,56.";
    }
    void pesquisaRecusada()
    {
        QFETCH(QString, entrada);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        pesquisar(entrada, valor);
        QCOMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(mensagens.caixas[0].texto, mensagem);
        // A refused search leaves the records as they were: the full five are still shown.
        QCOMPARE(dados().recordCount(), 5);
    }

    void limparPesquisa()
    {
        pesquisar(QStringLiteral("Nascimento/Data"), QStringLiteral("25122014"));
        clicar(janela->Image9);
        QCOMPARE(dados().recordCount(), 5);
        QCOMPARE(janela->ComboBox1->currentIndex(), -1);
        // Clearing takes away the chosen field and the text but leaves the date mask on the box
        // until another field is chosen.
        QCOMPARE(janela->MaskEdit1->inputMask(), QStringLiteral("00/00/0000;_"));
        // With no field chosen, the message is the one for missing data, although the masked box
        // is still there: the field is looked at before the value.
        clicar(janela->Image8);
        QCOMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(mensagens.caixas[0].texto, QStringLiteral("Informe todos os campos da pesquisa"));
    }

    // The records follow what is typed once the keys pause, with no box for a value not yet
    // whole; Enter searches at once, and typing the text away shows every record again.
    void pesquisaAoDigitar()
    {
        auto* seguir = janela->findChild<SeguirDigitacao*>();
        QVERIFY(seguir);
        // Watches the requests themselves, so that the part with the unfinished date can tell a
        // search that was asked for and ignored from one not asked for yet.
        QSignalSpy pedidos(seguir, &SeguirDigitacao::pedido);
        escolherPesquisa(QStringLiteral("Nome/Texto"));
        QTest::keyClicks(janela->MaskEdit1, QStringLiteral("ana"));
        QTRY_COMPARE(chavesVisiveis(), (QList<int>{1, 2}));
        // Three Backspaces remove ana again. An empty text lifts the filter once the keys pause.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(janela->MaskEdit1, Qt::Key_Backspace);
        QTRY_COMPARE(dados().recordCount(), 5);
        QTest::keyClicks(janela->MaskEdit1, QStringLiteral("zzz"));
        QTest::keyClick(janela->MaskEdit1, Qt::Key_Return);
        // A plain comparison, without waiting: Enter has to search before keyClick() returns.
        QCOMPARE(dados().recordCount(), 0);

        clicar(janela->Image9);
        escolherPesquisa(QStringLiteral("Nascimento/Data"));
        pedidos.clear();
        QTest::keyClicks(janela->MaskEdit1, QStringLiteral("2512"));
        // Waiting for the request proves that the pause is over. The half date was then
        // considered, and the five records that remain are a decision and not a matter of timing.
        QTRY_COMPARE(pedidos.size(), 1);
        QCOMPARE(dados().recordCount(), 5);
        QTest::keyClicks(janela->MaskEdit1, QStringLiteral("2014"));
        QTRY_COMPARE(chavesVisiveis(), (QList<int>{1, 5}));
        QCOMPARE(mensagens.caixas.size(), 0);
    }

    // Keys typed faster than the searches answer: an answer that comes after a newer text was
    // typed is dropped, whatever order the answers arrive in.
    void digitacaoDescartaRespostasVelhas()
    {
        // A follower of its own, with no window and no database, lets the test decide when and in
        // which order the answers come.
        SeguirDigitacao seguir(nullptr, 1);
        QList<QPair<QString, uint64_t>> pedidos;
        // Each request carries the text and a number. The number is what an answer later shows to
        // atual() to learn whether it is still wanted.
        connect(&seguir, &SeguirDigitacao::pedido, this, [&](const QString& texto, uint64_t vez) {
            pedidos.append({texto, vez});
        });
        QString mostrado;
        // Plays the arrival of answer i and shows it only if its request is still the current one,
        // which is the check a real receiver makes.
        const auto responder = [&](int i) {
            if (seguir.atual(pedidos[i].second))
                mostrado = pedidos[i].first;
        };
        seguir.digitado(QStringLiteral("a"));
        seguir.digitado(QStringLiteral("an"));
        QTRY_COMPARE(pedidos.size(), 1);  // the keys before a pause make one request
        QCOMPARE(pedidos[0].first, QStringLiteral("an"));
        // The key makes the earlier request old at once, before the pause ends and a new request
        // goes out; the answer that follows is therefore dropped.
        seguir.digitado(QStringLiteral("ana"));
        responder(0);  // "an" answers after "ana" was typed
        QCOMPARE(mostrado, QString());
        QTRY_COMPARE(pedidos.size(), 2);
        seguir.digitado(QStringLiteral("anab"));
        QTRY_COMPARE(pedidos.size(), 3);
        // The newer answer comes first and is shown. The older one, arriving after it, must not
        // replace it.
        responder(2);
        responder(1);  // "ana" answers after "anab"
        QCOMPARE(mostrado, QStringLiteral("anab"));
        seguir.agora(QStringLiteral("anabe"));
        // agora() does not wait for a pause: the fourth request is there when the call returns.
        QCOMPARE(pedidos.size(), 4);
        responder(2);
        QCOMPARE(mostrado, QStringLiteral("anab"));
        responder(3);
        QCOMPARE(mostrado, QStringLiteral("anabe"));
        seguir.esquecer();  // the text put aside: no answer is shown
        mostrado.clear();
        responder(3);
        QCOMPARE(mostrado, QString());
    }

    // A field named with "/" is searched as any other: the list's entries name their fields
    // by position, whatever they show.
    void campoComBarra()
    {
        // The entry for this field reads Entrada/Saída/Texto. Cutting it at the first slash would
        // give Entrada, which is no column of this table.
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TABLE Turnos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, "
                           "`Entrada/Saída` VARCHAR(20), Horario INT)")));
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Turnos (`Entrada/Saída`, Horario) VALUES ('manhã', 8), ('tarde', 14)")));
        abrir(QStringLiteral("Turnos"));
        pesquisar(QStringLiteral("Entrada/Saída/Texto"), QStringLiteral("TARDE"));
        QCOMPARE(chavesVisiveis(), QList<int>{2});
        // A second search on the other field shows that the first one's condition is replaced: the
        // rows tarde and 8 do not belong together, yet row 1 is found.
        pesquisar(QStringLiteral("Horario/Inteiro"), QStringLiteral("8"));
        QCOMPARE(chavesVisiveis(), QList<int>{1});
        QCOMPARE(mensagens.caixas.size(), 0);
    }

    // Money typed the Brazilian way reaches the server exactly; a point where the comma
    // belongs is refused, quoting what was typed, and the record keeps it for correction.
    void decimalDigitado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");  // empty: refused
        QTest::newRow("milhar e centavos") << "1.234,56"
                                           << "1234.56";
        // A point followed by exactly three digits marks thousands, so this is fifteen hundred and
        // not one and a half.
        QTest::newRow("ponto de milhar") << "1.500"
                                         << "1500.00";
        QTest::newRow("ponto no lugar da vírgula") << "1.5"
                                                   << "";
    }
    void decimalDigitado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        // The value is typed into a new record, so the refused case can also show that no row was
        // added.
        clicar(janela->Image11);
        QTest::keyClicks(caixa("Nome"), QStringLiteral("Novo"));
        QTest::keyClicks(caixa("Valor"), digitado);
        clicar(janela->Image1);
        if (guardado.isEmpty()) {
            QTRY_COMPARE(mensagens.caixas.size(), 1);
            // The message must quote the text as typed and mention the comma; the text in between
            // is left open.
            QVERIFY2(mensagens.caixas[0].texto.contains(u'"' + digitado + u'"') &&
                         mensagens.caixas[0].texto.contains(QStringLiteral("vírgula")),
                     qPrintable(mensagens.caixas[0].texto));
            QCOMPARE(dados().estado(), TableDataset::Estado::Inserindo);
            // The box keeps the refused text, so the user can correct it instead of typing it
            // again.
            QCOMPARE(caixa("Valor")->text(), digitado);
            QCOMPARE(contar(QStringLiteral("Nome = 'Novo'")), 0);
            return;
        }
        QCOMPARE(mensagens.caixas.size(), 0);
        // The server's own text is compared, with the two decimals of the column, so a rounding on
        // the way would show. Indexing the result relies on the row having been saved.
        QCOMPARE(*console.select(QStringLiteral("SELECT Valor FROM Clientes WHERE Nome = 'Novo'"),
                                 {})[0][0],
                 guardado.toLatin1());
    }

    // A field whose folded name holds a comma and a blank sorts and searches like any other.
    void nomeComVirgulaOrdenaEPesquisa()
    {
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TABLE Enderecos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, "
                           "`Rua,_numero` VARCHAR(40), `Valor (R$)` DECIMAL(18,2))")));
        // The rows are stored in the opposite of their sorted order, so the keys 2, 1 can come
        // only from a sort that worked.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Enderecos (`Rua,_numero`, `Valor (R$)`) VALUES ('Rua B, 2', 1500), "
            "('Rua A, 1', 2)")));
        abrir(QStringLiteral("Enderecos"));
        // Ends on the decimal column: 2 comes before 1500 as a number, whereas as text 1500 would
        // come first. The first column is chosen again below and gives the same order, A before B.
        for (int i : {0, 1}) {
            janela->ComboBox2->setCurrentIndex(i);
            Q_EMIT janela->ComboBox2->activated(i);
        }
        QCOMPARE(mensagens.caixas.size(), 0);
        QCOMPARE(chavesVisiveis(), (QList<int>{2, 1}));
        janela->ComboBox2->setCurrentIndex(0);
        Q_EMIT janela->ComboBox2->activated(0);
        QCOMPARE(chavesVisiveis(), (QList<int>{2, 1}));
        // The comma and the blank are part of the value, and the lower-case b still finds Rua B,
        // 2.
        pesquisar(QStringLiteral("Rua,_numero/Texto"), QStringLiteral("b, 2"));
        QCOMPARE(chavesVisiveis(), QList<int>{1});
        // The column name has a blank, brackets and a currency sign, and the value is typed with
        // its thousands point: 1.500 is 1500.
        pesquisar(QStringLiteral("Valor (R$)/Decimal"), QStringLiteral("1.500"));
        QCOMPARE(chavesVisiveis(), QList<int>{1});
        QCOMPARE(mensagens.caixas.size(), 0);
    }

    // The status line says where the user is, of how many, and whether a change is pending;
    // counts are written the Brazilian way.
    void linhaDeSituacao()
    {
        // The table seq_1_to_1200 belongs to MariaDB's sequence engine and yields one row per
        // number, so 1200 rows join the 5 and the total is 1.205.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Clientes (Nome, Idade) SELECT CONCAT('n', seq), 99 FROM seq_1_to_1200")));
        // The rows were added through the other connection, and the window counts what it read
        // when it opened, so it is opened again.
        abrir(QStringLiteral("Clientes"));
        QCOMPARE(situacao(), QStringLiteral("Registro 1 de 1.205"));
        janela->DBNavigator1->nbNext->click();
        QCOMPARE(situacao(), QStringLiteral("Registro 2 de 1.205"));
        QTest::keyClicks(caixa("Nome"), QStringLiteral("!"));
        QCOMPARE(situacao(), QStringLiteral("Alterado — não salvo"));
        clicar(janela->Image1);
        QCOMPARE(janela->StatusBar1->currentMessage(), QStringLiteral("Registro salvo"));
        janela->DBNavigator1->nbNext->click();  // the next thing done takes its place
        QCOMPARE(janela->StatusBar1->currentMessage(), QString());
        QCOMPARE(situacao(), QStringLiteral("Registro 3 de 1.205"));

        pesquisar(QStringLiteral("Idade/Inteiro"), QStringLiteral("30"));
        // Two numbers are kept: the records that pass the filter, here Ana and beto, and the whole
        // table in brackets.
        QCOMPARE(situacao(), QStringLiteral("Registro 1 de 2 (filtrados de 1.205)"));
        clicar(janela->Image11);
        QCOMPARE(situacao(), QStringLiteral("Novo registro"));
        // The age 30 fits the filter in force, so the saved record joins the two found: 3 of 3,
        // with the total raised to 1.206.
        QTest::keyClicks(caixa("Idade"), QStringLiteral("30"));
        clicar(janela->Image1);
        QCOMPARE(situacao(), QStringLiteral("Registro 3 de 3 (filtrados de 1.206)"));
        mensagens.respostas = {Mensagens::Sim};
        clicar(janela->Image3);
        // Deleting the last record moves to the one before it, and both counts go down by one.
        QCOMPARE(situacao(), QStringLiteral("Registro 2 de 2 (filtrados de 1.205)"));
        // Added behind the window's back, with an age outside the filter. Image4 reads again: the
        // total rises while the filtered count stays at 2, and so does the position.
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Clientes (Idade) VALUES (1)")));
        clicar(janela->Image4);
        QCOMPARE(situacao(), QStringLiteral("Registro 2 de 2 (filtrados de 1.206)"));
        pesquisar(QStringLiteral("Idade/Inteiro"), QStringLiteral("77"));
        QCOMPARE(situacao(), QStringLiteral("Nenhum registro encontrado"));
        // Clearing the search brings the whole table back, with the row added from outside now
        // included, and starts at the first record.
        clicar(janela->Image9);
        QCOMPARE(situacao(), QStringLiteral("Registro 1 de 1.206"));
        QCOMPARE(mensagens.caixas.size(), 0);
    }

    // With no record shown, typing starts nothing unseen: the boxes take no keys until Novo
    // shows a new record, which is then saved as the user sees it.
    void resultadoVazioSoAceitaNovo()
    {
        janela->show();
        // Keys for a command are sent to the window itself, which answers shortcuts only while it
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        pesquisar(QStringLiteral("Idade/Inteiro"), QStringLiteral("77"));
        QVERIFY(!caixa("Nome")->isEnabled());
        QTest::keyClicks(caixa("Nome"), QStringLiteral("fantasma"));
        // Ctrl+S with no record must do nothing: no state change, no row, no box.
        QTest::keyClick(janela.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(dados().estado(), TableDataset::Estado::Navegando);
        QCOMPARE(contar(QStringLiteral("1")), 5);

        QTest::keyClick(janela.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(situacao(), QStringLiteral("Novo registro"));
        QVERIFY(caixa("Nome")->hasFocus());
        QTest::keyClicks(caixa("Nome"), QStringLiteral("visto"));
        QTest::keyClick(caixa("Nome"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(contar(QStringLiteral("Nome = 'visto'")), 1);
        // The record has no age and does not meet the search for 77, yet it stays on view after
        // the save, as the one record shown out of 6 stored.
        QCOMPARE(situacao(), QStringLiteral("Registro 1 de 1 (filtrados de 6)"));
    }

    // Each toolbar command answers its keys, wherever the keyboard is in the window.
    void atalhos_data()
    {
        QTest::addColumn<QKeySequence>("teclas");
        // Typed into Nome before the keys, for the commands that need a pending change; empty for
        // those that do not.
        QTest::addColumn<QString>("digitarAntes");
        QTest::addColumn<QString>("efeito");
        QTest::newRow("Ctrl+N") << QKeySequence(Qt::CTRL | Qt::Key_N) << ""
                                << "novo registro";
        QTest::newRow("Insert") << QKeySequence(Qt::Key_Insert) << ""
                                << "novo registro";
        QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << "!"
                                << "salvo";
        QTest::newRow("Ctrl+Enter") << QKeySequence(Qt::CTRL | Qt::Key_Return) << "!"
                                    << "salvo";
        QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape) << "!"
                             << "descartado";
        QTest::newRow("Ctrl+Delete") << QKeySequence(Qt::CTRL | Qt::Key_Delete) << ""
                                     << "exclusão perguntada";
        QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << ""
                            << "lido de novo";
        QTest::newRow("Ctrl+F") << QKeySequence(Qt::CTRL | Qt::Key_F) << ""
                                << "pesquisa aberta";
        QTest::newRow("Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << ""
                                << "impressão";
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W) << ""
                                << "fechada";
    }
    void atalhos()
    {
        QFETCH(QKeySequence, teclas);
        QFETCH(QString, digitarAntes);
        QFETCH(QString, efeito);
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        // Added after the window has read the table, so its dataset still holds 5. A count of 6
        // while browsing is then proof that the records were read again.
        VERIFICA_BD(
            console.execute(QStringLiteral("INSERT INTO Clientes (Nome) VALUES ('sexto')")));
        // The one question expected is the one about deleting; with the answer no, it leaves no
        // other trace.
        mensagens.respostas = {Mensagens::Nao};
        QTest::keyClicks(caixa("Nome"), digitarAntes);
        QTest::keySequence(QApplication::focusWidget(), teclas);

        // Each possible effect is looked for, not just the expected one, so a key that does its
        // work and something else besides fails the comparison.
        QStringList efeitos;
        const auto estado = dados().estado();
        if (estado == TableDataset::Estado::Inserindo)
            efeitos << QStringLiteral("novo registro");
        if (contar(QStringLiteral("Nome = 'Ana!'")) == 1)
            efeitos << QStringLiteral("salvo");
        // Without the first condition an untouched record would look like a discarded change,
        // since it shows Ana as well.
        if (!digitarAntes.isEmpty() && estado == TableDataset::Estado::Navegando &&
            caixa("Nome")->text() == QStringLiteral("Ana") &&
            contar(QStringLiteral("Nome = 'Ana'")) == 1)
            efeitos << QStringLiteral("descartado");
        if (mensagens.dialogos.size() == 1)
            efeitos << QStringLiteral("exclusão perguntada");
        // The state has to be checked too: a new record in progress also makes the count 6.
        if (estado == TableDataset::Estado::Navegando && dados().recordCount() == 6)
            efeitos << QStringLiteral("lido de novo");
        if (janela->PnPesquisa->isVisible())
            efeitos << QStringLiteral("pesquisa aberta");
        if (impressoes == 1)
            efeitos << QStringLiteral("impressão");
        // The window can still be asked after it closes, because it is owned by the unique_ptr and
        // closing merely hides it.
        if (!janela->isVisible())
            efeitos << QStringLiteral("fechada");
        QCOMPARE(efeitos, QStringList{efeito});
    }

    // The pictures are buttons to the keyboard and to assistive tools, and name their keys.
    void figurasSaoBotoes()
    {
        QStringList dicas;
        // Listed in toolbar order, which has to match the order of the tips compared below.
        for (Figura* f :
             {janela->Image11, janela->Image1, janela->Image2, janela->Image3, janela->Image4,
              janela->Image5, janela->Image7, janela->Image10, janela->Image6}) {
            QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(f);
            QVERIFY(acessivel);
            QCOMPARE(acessivel->role(), QAccessible::Button);
            // The name given to assistive tools and the tool tip must agree: the tip is that name,
            // a blank, then the keys.
            QVERIFY(f->toolTip().startsWith(acessivel->text(QAccessible::Name) + u' '));
            QVERIFY(f->focusPolicy() & Qt::TabFocus);
            dicas.append(f->toolTip());
        }
        QCOMPARE(dicas, (QStringList{"Novo (Ctrl+N, Ins)", "Salvar (Ctrl+S, Ctrl+Return)",
                                     "Cancelar (Esc)", "Excluir (Ctrl+Del)", "Atualizar (F5)",
                                     "Pesquisar (Ctrl+F)", "Imprimir (Ctrl+P)", "Tabela (Ctrl+T)",
                                     "Sair (Ctrl+W)"}));
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        // The focus is given as Tab would give it; Space then has to do what a mouse click on the
        // picture does.
        janela->Image11->setFocus(Qt::TabFocusReason);
        QTest::keyClick(janela->Image11, Qt::Key_Space);
        QCOMPARE(dados().estado(), TableDataset::Estado::Inserindo);
    }

    // The editor opens with the first box's text not selected, and Tab stops only at visible
    // controls: the boxes, the toolbar, the sort list, and round again.
    void tabSemParadaInvisivel()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QTRY_VERIFY(caixa("Nome")->hasFocus());
        // If the text were selected, the first key would wipe out the name; instead the mark typed
        // next is added to it.
        QVERIFY(!caixa("Nome")->hasSelectedText());
        QTest::keyClicks(caixa("Nome"), QStringLiteral("!"));
        QCOMPARE(caixa("Nome")->text(), QStringLiteral("Ana!"));
        QStringList paradas;
        // value() gives an empty string for the position -1, so the first round is fine with no
        // stop recorded yet. The expected round takes exactly 20 stops, so one stray control makes
        // the walk end short of dbedit_Nome and the comparison fail.
        for (int i = 0; i < 20 && paradas.value(paradas.size() - 1) != "dbedit_Nome"; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            paradas.append(QApplication::focusWidget()->objectName());
        }
        QCOMPARE(paradas,
                 (QStringList{"dbedit_Valor", "dbedit_Nascimento", "dbedit_Entrada", "dbedit_Idade",
                              "Image11", "Image1", "Image2", "Image3", "Image4", "Image5", "Image7",
                              "Image10", "Image6", "BtnFiltro", "BtnResumo", "BtnImportar",
                              "BtnExportar", "BtnHistorico", "ComboBox2", "dbedit_Nome"}));
    }

    // The table shows the records of the dataset, one row each, and is driven by the keyboard:
    // arrows move the current record, typing edits the cell through the field's rules, leaving
    // the row saves it; a refused value keeps the row, as the form keeps its record.
    void tabelaPeloTeclado()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QTest::keyClick(janela.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(janela->emTabela());
        // The caption names the view the button leads to, not the one being shown.
        QCOMPARE(janela->Label36->text(), QStringLiteral("Formulário"));
        QTRY_VERIFY(janela->DBGrid1->hasFocus());
        QVERIFY(janela->DBGrid1->isColumnHidden(0));  // the key
        QCOMPARE(janela->DBGrid1->model()->rowCount(), 5);
        // Model columns follow the dataset, the hidden key included: 2 is Valor and 4 is Entrada.
        QCOMPARE(janela->DBGrid1->model()->headerData(2, Qt::Horizontal), QVariant("VALOR"));
        QCOMPARE(janela->DBGrid1->model()->index(0, 2).data(), QVariant("1,50"));
        QCOMPARE(janela->DBGrid1->model()->index(0, 4).data(), QVariant("10:30"));

        QCOMPARE(janela->DBGrid1->currentIndex().column(), 1);  // the key is not typed into
        QTest::keyClick(janela->DBGrid1, Qt::Key_Down);
        // recNo() counts from 0, so 1 is the second record, MARIANA. The table's selection and the
        // dataset's position move together.
        QCOMPARE(dados().recNo(), 1);
        // There is one navigator, moved to a strip of the table view and, as checked further down,
        // back to the form's content with the form.
        QCOMPARE(janela->DBNavigator1->parentWidget(), janela->FaixaDaTabela);
        QTest::keyClick(janela->DBGrid1, Qt::Key_Right);  // to Valor
        digitar(QStringLiteral("1.234,5"));
        auto* celula = janela->DBGrid1->findChild<CaixaDeCampo*>(QStringLiteral("celula_Valor"));
        QVERIFY(celula);
        QCOMPARE(celula->text(), QStringLiteral("1.234,5"));  // the first key replaced the value
        // The cell's editor has the focus by now, so the last digit goes there and completes
        // 1.234,56.
        digitar(QStringLiteral("6"));
        QTest::keyClick(celula, Qt::Key_Return);
        // Enter hands the text to the record but does not store it; the Down that follows leaves
        // the row, and that is what saves it.
        QCOMPARE(dados().estado(), TableDataset::Estado::Editando);
        QTest::keyClick(janela->DBGrid1, Qt::Key_Down);
        QCOMPARE(dados().recNo(), 2);
        QCOMPARE(contar(QStringLiteral("Nome = 'MARIANA' AND Valor = 1234.56")), 1);

        // "1.5" is refused on leaving the row: the row stays current with what was typed.
        digitar(QStringLiteral("1.5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The move is refused because the save fails, so the selection has to come back to row 2
        // along with the dataset.
        QTest::keyClick(janela->DBGrid1, Qt::Key_Down);
        QTRY_COMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(dados().recNo(), 2);
        QCOMPARE(janela->DBGrid1->currentIndex().row(), 2);
        QCOMPARE(janela->DBGrid1->model()->index(2, 2).data(), QVariant("1.5"));
        // Sent to the table and not to a cell editor, so it gives up the whole record's change;
        // 1.5 gives way to O'Neil's stored 0,00.
        QTest::keyClick(janela->DBGrid1, Qt::Key_Escape);  // Cancelar
        QCOMPARE(janela->DBGrid1->model()->index(2, 2).data(), QVariant("0,00"));

        // Escape in a cell gives it back its value; Novo starts a row the keyboard types into.
        QTest::keyClick(janela->DBGrid1, Qt::Key_Left);  // to Nome
        digitar(QStringLiteral("Ze"));
        // This Escape goes to the open cell editor. The text had not been handed over yet, so the
        // record was never being edited.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(dados().estado(), TableDataset::Estado::Navegando);
        QCOMPARE(janela->DBGrid1->model()->index(2, 1).data(), QVariant("O'Neil"));
        // The fields of the new row other than Nome stay empty, which decides its place in the
        // sort by age below.
        QTest::keyClick(janela->DBGrid1, Qt::Key_Insert);
        QTRY_VERIFY(janela->DBGrid1->hasFocus());
        digitar(QStringLiteral("Novo"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(janela->DBGrid1, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(contar(QStringLiteral("Nome = 'Novo'")), 1);

        // A heading sorts by its field, and the sort list follows.
        QTest::mouseClick(
            janela->DBGrid1->horizontalHeader()->viewport(), Qt::LeftButton, {},
            QPoint(janela->DBGrid1->horizontalHeader()->sectionViewportPosition(5) + 5, 5));
        QCOMPARE(janela->ComboBox2->currentText(), QStringLiteral("Idade"));
        // By Idade: rows 4 and 6 have none and come first, then 25 for row 2, 30 for rows 1 and 5,
        // and 41 for row 3.
        QCOMPARE(chavesVisiveis(),
                 (QList<int>{4, 6, 2, 1, 5, 3}));  // the new one at the end, where it was made

        // The view chosen is the one the next editor opens in; the form comes back with Ctrl+T.
        abrir(QStringLiteral("Clientes"));
        QVERIFY(janela->emTabela());
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        // Going back to the form is remembered as well, which the editor opened after this
        // confirms.
        QTest::keyClick(janela.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!janela->emTabela());
        QCOMPARE(janela->DBNavigator1->parentWidget(), janela->conteudo);
        abrir(QStringLiteral("Clientes"));
        QVERIFY(!janela->emTabela());
    }

    // The records shown, in their order, go to a file; the file comes back into an empty copy
    // after the preview, through the buttons a user presses.
    void exportarEImportar()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("clientes.csv"));
        // The search leaves rows 1, 2 and 5, and sorting by age puts them in the order 2, 1, 5.
        // The file must show that same choice and order.
        pesquisar(QStringLiteral("(Todos os campos)"), QStringLiteral("25"));
        janela->ComboBox2->setCurrentIndex(janela->ComboBox2->findText(QStringLiteral("Idade")));
        Q_EMIT janela->ComboBox2->activated(janela->ComboBox2->currentIndex());
        mensagens.arquivos = {arquivo};
        janela->BtnExportar->click();
        QFile lido(arquivo);
        QVERIFY(lido.open(QIODevice::ReadOnly));
        // The file starts with the UTF-8 byte order mark, separates by semicolons and ends lines
        // with CR LF. Decimals have a comma but no thousands points, times keep their seconds,
        // NULL is an empty field, and the key is left out.
        QCOMPARE(lido.readAll(), QByteArray("\xEF\xBB\xBFNome;Valor;Nascimento;Entrada;Idade\r\n"
                                            "MARIANA;9999999999999999,99;31/01/2001;08:00:00;25\r\n"
                                            "Ana;1,50;25/12/2014;10:30:00;30\r\n"
                                            "beto;;25/12/2014;23:00:00;30\r\n"));

        // LIKE copies the columns and the auto-incremented key but no rows, so the copy gives out
        // keys of its own.
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Copia LIKE Clientes")));
        abrir(QStringLiteral("Copia"));
        mensagens.arquivos = {arquivo};
        // Has to be arranged before the click: the preview is modal and click() does not return
        // until it is closed.
        quandoAPreviaAbrir([](TFrmImportar& previa) {
            QCOMPARE(previa.Previa->rowCount(), 3);
            // The preview shows values as the form does, with thousands points that the file does
            // not have.
            QCOMPARE(previa.Previa->item(0, 1)->text(), QStringLiteral("9.999.999.999.999.999,99"));
            QCOMPARE(previa.Recusas->model()->rowCount(), 0);
            QCOMPARE(previa.BtnImportar->text(), QStringLiteral("Importar 3 linha(s)"));
            previa.BtnImportar->click();
        });
        janela->BtnImportar->click();
        QCOMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(mensagens.caixas[0].texto, QStringLiteral("3 registro(s) importado(s)."));
        QCOMPARE(dados().recordCount(), 3);
        const QString colunas =
            QStringLiteral("SELECT Nome, Valor, Nascimento, Entrada, Idade FROM ");
        // The copy's keys run in import order, while the originals were exported as 2, 1, 5;
        // FIELD() puts the originals in that order so the rows can be compared in pairs. The keys
        // themselves are not selected.
        QVERIFY(console.select(colunas + QStringLiteral("Copia ORDER BY `index`"), {}) ==
                console.select(colunas + QStringLiteral("Clientes WHERE `index` IN (1, 2, 5) "
                                                        "ORDER BY FIELD(`index`, 2, 1, 5)"),
                               {}));

        // Refused lines seen, and nothing imported; a file that cannot be written is told.
        QFile saida(arquivo);
        QVERIFY(saida.open(QIODevice::WriteOnly));
        // Written without a byte order mark and with plain line feeds, unlike the exported file.
        // The first line is refused for its 1.5, the second is valid.
        saida.write("Nome;Valor\nZé;1.5\nXu;2\n");
        saida.close();
        mensagens.arquivos = {arquivo};
        quandoAPreviaAbrir([](TFrmImportar& previa) {
            QCOMPARE(previa.Recusas->model()->rowCount(), 1);
            QCOMPARE(previa.BtnImportar->text(),
                     QStringLiteral("Importar só as 1 linha(s) válidas"));
            previa.BtnNada->click();
        });
        janela->BtnImportar->click();
        // contar() looks at Clientes, which an import into Copia must not touch; the copy itself
        // is counted on the next line and still has its 3 rows.
        QCOMPARE(contar(QStringLiteral("1")), 5);
        QCOMPARE(*console.select(QStringLiteral("SELECT COUNT(*) FROM Copia"), {})[0][0],
                 QByteArray("3"));
        // The folder does not exist, so the file cannot be created there, and the user has to be
        // told.
        mensagens.arquivos = {pasta.filePath(QStringLiteral("não existe/x.csv"))};
        janela->BtnExportar->click();
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY(mensagens.dialogos[0].texto.startsWith(
            QStringLiteral("Não foi possível gravar o arquivo")));
    }

    // A name that is a link is written through only when the user agrees to its target, named
    // in the question; another user's link in a shared folder is refused without a question.
    // What is not agreed to stays as it was.
    void exportarPorUmAtalho_data()
    {
        QTest::addColumn<bool>("alheio");
        QTest::addColumn<bool>("sim");
        QTest::addColumn<bool>("gravado");
        QTest::newRow("atalho próprio, sim") << false << true << true;
        QTest::newRow("atalho próprio, não") << false << false << false;
        // A yes is queued here too, to show that it makes no difference: the file stays unwritten.
        QTest::newRow("atalho alheio numa pasta compartilhada") << true << true << false;
    }
    void exportarPorUmAtalho()
    {
        QFETCH(bool, alheio);
        QFETCH(bool, sim);
        QFETCH(bool, gravado);
        // Giving a link to another user is reserved for root, so this row is skipped when the
        // tests run under a common account.
        if (alheio && geteuid() != 0)
            QSKIP("só root faz um atalho de outro usuário");
        QTemporaryDir pasta;
        const QString compartilhada = pasta.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(compartilhada));
        // Everyone may write here but remove only what is their own, the usual mode of a shared
        // temporary folder.
        QVERIFY(::chmod(QFile::encodeName(compartilhada).constData(), 01777) == 0);
        const QString alvo = pasta.filePath(QStringLiteral(".bashrc"));
        QFile original(alvo);
        QVERIFY(original.open(QIODevice::WriteOnly));
        original.write("export PS1='$ '\n");
        original.close();
        const QString atalho = compartilhada + QStringLiteral("/relatorio.csv");
        QVERIFY(QFile::link(alvo, atalho));
        // lchown() changes the owner of the link itself; chown() would follow it and change the
        // target instead.
        if (alheio)
            QVERIFY(::lchown(QFile::encodeName(atalho).constData(), 65534, 65534) == 0);
        mensagens.arquivos = {atalho};
        mensagens.respostas = {sim ? Mensagens::Sim : Mensagens::Nao};
        janela->BtnExportar->click();
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY2(mensagens.dialogos[0].texto.contains(atalho +
                                                      QStringLiteral(" é um atalho para ") + alvo),
                 qPrintable(mensagens.dialogos[0].texto));
        // A question for the user's own link, an error for someone else's. Both name the link and
        // its target.
        QCOMPARE(mensagens.dialogos[0].tipo,
                 alheio ? Mensagens::Tipo::Erro : Mensagens::Tipo::Confirmacao);
        QVERIFY(original.open(QIODevice::ReadOnly));
        // Exported content starts with the byte order mark and the first heading. Without consent
        // the target must still begin with the text written above.
        QCOMPARE(original.readAll().startsWith("\xEF\xBB\xBFNome;"), gravado);
        // The export goes through the link and does not put an ordinary file in its place.
        QVERIFY(QFileInfo(atalho).isSymLink());
    }

    // After the editor closes through its question, the window below it has the keyboard.
    void fecharDevolveOTeclado()
    {
        QWidget principal;
        principal.show();
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        abrir(QStringLiteral("Clientes"), &principal);
        // The owner is a local variable and deletes its child windows, while the unique_ptr would
        // delete this one too. The guard is declared after the owner, so it runs first, even when
        // a failed check returns early.
        const auto antesDoDono = qScopeGuard([this] { janela.reset(); });
        janela->show();
        janela->activateWindow();  // a window shown over an active owner is not activated here
        QTRY_COMPARE(QApplication::activeWindow(), janela.get());
        QTest::keyClicks(caixa("Nome"), QStringLiteral("!"));
        // No drops the pending mark and lets the window close, so the question has been on the
        // screen just before the focus must return.
        mensagens.respostas = {Mensagens::Nao};
        QTest::keyClick(caixa("Nome"), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY(!janela->isVisible());
        QTRY_VERIFY(principal.isActiveWindow());
    }

    // A text field's size counts characters: 200 emoji in a VARCHAR(255) show whole, lose one
    // to Backspace, paste whole; a paste beyond the size keeps what fits.
    void emojisContamComoCaracteres()
    {
        // This character takes two UTF-16 units in a QString. Two hundred of them have a size() of
        // 400, which a limit of 255 counted in units would cut.
        const QString emoji = QStringLiteral("🙂");
        VERIFICA_BD(
            console.execute(QStringLiteral("UPDATE Clientes SET Nome = ? WHERE `index` = 1"),
                            {emoji.repeated(200).toUtf8()}));
        abrir(QStringLiteral("Clientes"));
        janela->show();
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QCOMPARE(caixa("Nome")->text(), emoji.repeated(200));
        caixa("Nome")->end(false);
        // One Backspace must remove both units of the last character; half of one left behind
        // would not compare equal to 199 whole ones.
        QTest::keyClick(caixa("Nome"), Qt::Key_Backspace);
        QTest::keyClick(caixa("Nome"), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(nomeGuardado(), emoji.repeated(199));

        // The first paste fits and is kept whole; the second is cut to 255 characters, which are
        // 510 units.
        for (int vezes : {200, 300}) {
            QGuiApplication::clipboard()->setText(emoji.repeated(vezes));
            caixa("Nome")->selectAll();
            QTest::keyClick(caixa("Nome"), Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(caixa("Nome"), Qt::Key_S, Qt::ControlModifier);
            QCOMPARE(nomeGuardado(), emoji.repeated(std::min(vezes, 255)));
        }
        QTest::keyClicks(caixa("Nome"), QStringLiteral("x"));  // full: the key is not taken
        QCOMPARE(caixa("Nome")->text(), emoji.repeated(255));
        // A key that the full box does not take must not start an edit either.
        QCOMPARE(dados().estado(), TableDataset::Estado::Navegando);
        QCOMPARE(mensagens.caixas.size(), 0);
    }

    void imprimirAbreODialogo()
    {
        clicar(janela->Image7);
        // Nothing is printed: the window gets a callback in place of the real printing, and it
        // merely counts.
        QCOMPARE(impressoes, 1);
    }

private:
    void abrir(const QString& cadastro, QWidget* dono = nullptr)
    {
        // The old window goes before the new one is built, since both would work on the same
        // dataset. The name is passed through the global CadastroAtual, so it has to be set before
        // the constructor runs.
        janela.reset();
        CadastroAtual = cadastro;
        janela = std::make_unique<TFrmCadastros>(
            dados(), console, mensagens, [this] { ++impressoes; }, dono);
    }
    QString situacao() const { return janela->Situacao->text(); }
    QString nomeGuardado()
    {
        return QString::fromUtf8(*console.select(
            QStringLiteral("SELECT Nome FROM Clientes WHERE `index` = 1"), {})[0][0]);
    }
    TableDataset& dados() { return modulo.TblDados; }
    // Stops the whole run if the box is not there, so the tests can use the result without a null
    // check. The name is matched exactly as the column spells it.
    CaixaDeCampo* caixa(const char* campo)
    {
        auto* c =
            janela->findChild<CaixaDeCampo*>(QStringLiteral("dbedit_") + QLatin1String(campo));
        if (!c)
            qFatal("no box for %s", campo);
        return c;
    }
    static void clicar(QWidget* figura) { QTest::mouseClick(figura, Qt::LeftButton); }
    // Plays the user at the import preview, once it is on the screen.
    static void quandoAPreviaAbrir(std::function<void(TFrmImportar&)> acao)
    {
        // On the heap, because this function returns before the preview opens. The timer then
        // fires inside the preview's own event loop while the click that opened it is still
        // waiting.
        auto* relogio = new QTimer;
        QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
            // Null while no modal window is up, or while it is another kind of window; the next
            // tick looks again.
            if (auto* previa = qobject_cast<TFrmImportar*>(QApplication::activeModalWidget())) {
                // Stopped before the action runs, as the action may process events and would
                // otherwise be started a second time. Deletion is put off because this code runs
                // inside the timer's own signal.
                relogio->stop();
                relogio->deleteLater();
                acao(*previa);
            }
        });
        relogio->start(10);
    }
    // Each key to the widget that has the keyboard then, as typing does.
    static void digitar(const QString& texto)
    {
        // The focus is asked for again at each character, since the first key in a table cell
        // opens an editor that takes the rest. The conversion suits Latin-1 characters only.
        for (const QChar c : texto)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void escolherPesquisa(const QString& entrada)
    {
        // Forgets earlier boxes, so that the counts checked after a search concern that search
        // alone.
        mensagens.caixas.clear();
        const int i = janela->ComboBox1->findText(entrada);
        // An entry that is not in the list gives -1, which leaves no field chosen; the signal is
        // then not sent, as no user could have picked it.
        janela->ComboBox1->setCurrentIndex(i);
        if (i >= 0)
            Q_EMIT janela->ComboBox1->activated(i);
        // Done after the choice, because choosing a field can change the mask of this box.
        janela->MaskEdit1->clear();
    }
    void pesquisar(const QString& entrada, const QString& valor)
    {
        escolherPesquisa(entrada);
        QTest::keyClicks(janela->MaskEdit1, valor);
        clicar(janela->Image8);
    }
    // Reads the dataset and not the widgets, so it serves the form and the table view alike.
    // Column 0 is the key, and the order is the one shown.
    QList<int> chavesVisiveis()
    {
        QList<int> chaves;
        for (int i = 0; i < dados().recordCount(); ++i)
            chaves.append(dados().textAt(i, 0).toInt());
        return chaves;
    }
    // Asks through the second connection, so it sees what was stored and not what is pending in
    // the window. The condition goes into the query as it is and must be valid SQL.
    int contar(const QString& condicao)
    {
        return console
            .select(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE ") + condicao, {})[0][0]
            ->toInt();
    }
    static QStringList itens(QComboBox* lista)
    {
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            textos.append(lista->itemText(i));
        return textos;
    }

    // Declared before the window, as are the connections and the dataset: members are destroyed in
    // reverse order, so whatever the window was given outlives it.
    MensagensRoteirizadas mensagens;
    // Separate from the connection the window uses, so that changes made here look like another
    // user's.
    Connection console{configuracaoDeTeste()};
    // The connection comes first because the dataset is built on it.
    struct Modulo {
        Connection conexao{configuracaoDeTeste()};
        DatasetDoBanco TblDados{conexao};
    } modulo;
    std::unique_ptr<TFrmCadastros> janela;
    int impressoes = 0;
};

// The class with Q_OBJECT is declared in a source file and not in a header, so its generated code
// has to be included after it, as the next line does.
TABELORA_TEST_MAIN(TesteRegistros)
#include "tst_registros.moc"
