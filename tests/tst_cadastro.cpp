/*
 * Drives the designer that turns typed fields into a database table, and the dialog that deletes
 * such tables, through their widgets against a live test server. Before each test the database is
 * emptied down to one table, Sentinela, and a fresh designer is built around a scripted message
 * recorder and two callbacks. A test queues its answers, fills and clicks the widgets, then reads
 * the recorded boxes and dialogs. What really happened to the tables is checked through a separate
 * connection, so the result does not rest on what the dialogs report.
 */
#include "bancodeteste.h"
#include "cadastroatual.h"
#include "esquema.h"
#include "listacadastros.h"
#include "mensagensroteirizadas.h"
#include "tdmdados.h"
#include "tfrmexcluircadastro.h"
#include "tfrmnovo.h"
#include "tipodecampo.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

namespace {

// One line of the designer as a test wants it typed. tipo is the caption of a type choice; a
// caption that matches no choice, such as an empty one, makes preencher leave the type alone.
struct Linha {
    QString tipo;
    QString nome;
};

// These captions must equal the radio buttons' text to the letter, since radioDoTipo finds a
// choice by comparing them and preencher passes over a caption it does not find.
const QString kTexto = QStringLiteral("Texto/Text");
const QString kData = QStringLiteral("Data/Date");

// Describes each column as the server holds it, in table order, in one string that tests can
// compare, such as "index bigint(20) PRI auto_increment".
QStringList colunas(Connection& console, const QString& tabela)
{
    QStringList descricao;
    // SHOW COLUMNS gives Field, Type, Null, Key, Default and Extra, so 0, 1, 3 and 5 pick the
    // name, type, key and extra. A plain column has the last two empty, and the spaces they would
    // leave at the end are trimmed: "Nome varchar(255)".
    ResultSet r = console.query(QStringLiteral("SHOW COLUMNS FROM ") + quoteIdentifier(tabela));
    while (r.next())
        if (!r.text(5).contains(QLatin1String("INVISIBLE")))  // the history's, no field
            descricao.append(
                QStringList{r.text(0), r.text(1), r.text(3), r.text(5)}.join(u' ').trimmed());
    return descricao;
}

}  // namespace

// Lets a list of lines travel as a test-data column through addColumn and QFETCH in recusas_data.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Linha>)

class TesteCadastro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application's own error report goes to the same recorder as the dialogs, which is how
    // botoesDaLista can see an error that escapes from a click.
    void initTestCase() { app()->setMensagens(mensagens); }
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the tables, messages or counters of the one before.
    void init()
    {
        // Drops the boxes, dialogs and unused answers of the previous test; a leftover answer
        // would otherwise be given to the wrong question.
        mensagens = {};
        listaPrincipalAtualizada = 0;
        cadastroAberto = 0;
        // This name is global state, set when a cadastro is opened, and would survive into the
        // next test.
        CadastroAtual.clear();
        VERIFICA_BD(esvaziarBanco(console));
        // The table that must outlive refusals and hostile names. It also serves as the existing
        // name that the duplicate and look-alike rows collide with, and as the entry the deletion
        // tests find in the list.
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Sentinela (x INT)")));
        VERIFICA_BD(dados = std::make_unique<TDmDados>(configuracaoDeTeste()));
        // The designer is given a reference into dados and two callbacks: one counts requests to
        // refresh the main list, the other counts requests to open the new cadastro and keeps the
        // spreadsheet path it receives.
        novo = std::make_unique<TFrmNovo>(
            dados->Cadastros, mensagens, [this] { ++listaPrincipalAtualizada; },
            [this](const QString& planilha) {
                ++cadastroAberto;
                planilhaImportada = planilha;
            });
    }
    // The designer works on dados->Cadastros, so it goes first; the next init replaces dados,
    // which would otherwise be destroyed under a designer still alive.
    void cleanup() { novo.reset(); }

    // The road through the program: Clientes with a text Nome and a date Nascimento.
    void criaClientes()
    {
        preencher(QStringLiteral("Clientes"), {{kTexto, "Nome"}, {kData, "Nascimento"}});
        // Answers are queued before the click, because click() returns only after the table has
        // been made and the question about opening it has been asked.
        mensagens.respostas = {Mensagens::Nao};
        novo->JvXPButton3->click();
        // The test asks for two fields and gets three columns: the designer puts the
        // auto-increment key named index in front by itself, which is why that name is reserved in
        // recusas.
        QCOMPARE(colunas(console, QStringLiteral("Clientes")),
                 QStringList({"index bigint(20) PRI auto_increment", "Nome varchar(255)",
                              "Nascimento date"}));
        // The schema name is written out here, so this query finds the table only while the test
        // configuration uses the database tabelora.
        ResultSet motor = console.query(QStringLiteral(
            "SELECT ENGINE FROM information_schema.TABLES WHERE TABLE_SCHEMA = 'tabelora' AND "
            "TABLE_NAME = 'Clientes'"));
        QVERIFY(motor.next());
        QCOMPARE(motor.text(0), QStringLiteral("InnoDB"));
        QCOMPARE(listaPrincipalAtualizada, 1);
        QCOMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(mensagens.caixas[0].texto, QStringLiteral("Cadastro criado com sucesso!"));
        QCOMPARE(mensagens.dialogos.size(), 1);
        QCOMPARE(mensagens.dialogos[0].texto,
                 QStringLiteral("Deseja acessar o cadastro que acabou de criar?"));
        QCOMPARE(mensagens.dialogos[0].botoes, Mensagens::Sim | Mensagens::Nao);
        QCOMPARE(novo->result(), int(QDialog::Rejected));
        // Answering Não leaves the opening callback uncalled; simAbreOCadastroCriado covers the
        // other answer.
        QCOMPARE(cadastroAberto, 0);
    }

    void simAbreOCadastroCriado()
    {
        preencher(QStringLiteral("Ação Social"), {{kTexto, "Nome"}});
        mensagens.respostas = {Mensagens::Sim};
        novo->JvXPButton3->click();
        QCOMPARE(cadastroAberto, 1);
        // The current cadastro is the table's folded name, not what was typed: the accents are
        // dropped and the space becomes an underscore.
        QCOMPARE(CadastroAtual, QStringLiteral("Acao_Social"));
    }

    // A spreadsheet proposes the name, the fields and their types; the user reviews them, and
    // once the cadastro is made is asked whether to bring the records in.
    void criarDeUmaPlanilha()
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("Clientes Novos.csv"));
        QFile saida(arquivo);
        QVERIFY(saida.open(QIODevice::WriteOnly));
        // The bytes begin with the UTF-8 mark, whose last escape ends at the N because N is no
        // hexadecimal digit; a first heading starting with A to F would be swallowed by it. The
        // columns probe the guessing of types: 1.234,50 and 2 together make a decimal, 007 keeps
        // its column text, since a number would lose the zeros, and times may come with or without
        // seconds.
        saida.write(
            "\xEF\xBB\xBFNome;Preço;Código;Nascimento;Chegada\r\n"
            "Ana;1.234,50;007;25/12/1990;08:30\r\n"
            "Bia;2;12;01/01/2000;17:45:10\r\n");
        // Closing writes out the buffered text before the designer opens the file by its path.
        saida.close();
        // Queues the path that the file chooser will return when the spreadsheet button is
        // clicked.
        mensagens.arquivos = {arquivo};
        novo->BtnPlanilha->click();
        QCOMPARE(novo->Edit1->text(), QStringLiteral("Clientes Novos"));
        QStringList linhas;
        // Column 0 of the list holds the type and column 1 the name; they are joined name first to
        // read like the headings.
        for (int l = 0; l < novo->ValueListEditor1->rowCount(); ++l)
            linhas.append(novo->ValueListEditor1->item(l, 1)->text() + u' ' +
                          novo->ValueListEditor1->item(l, 0)->text());
        QCOMPARE(linhas,
                 (QStringList{"Nome Texto/Text", "Preço Número Decimal/Decimal",
                              "Código Texto/Text", "Nascimento Data/Date", "Chegada Hora/Time"}));
        mensagens.respostas = {Mensagens::Sim};
        novo->JvXPButton3->click();
        // The proposed names were shown as in the spreadsheet and are folded only in the table:
        // Preço becomes Preco and Código becomes Codigo.
        QCOMPARE(colunas(console, QStringLiteral("Clientes_Novos")),
                 QStringList({"index bigint(20) PRI auto_increment", "Nome varchar(255)",
                              "Preco decimal(18,2)", "Codigo varchar(255)", "Nascimento date",
                              "Chegada time"}));
        // With a spreadsheet behind the new cadastro, the last question is about importing its
        // records instead of opening the cadastro, and Sim hands the file's path to the second
        // callback.
        QCOMPARE(mensagens.dialogos.back().texto,
                 QStringLiteral("Deseja importar agora os registros da planilha?"));
        QCOMPARE(planilhaImportada, arquivo);
        QCOMPARE(CadastroAtual, QStringLiteral("Clientes_Novos"));
    }

    // Input that cannot become a table is refused before any statement, with the designer
    // left as it was.
    void recusas_data()
    {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QList<Linha>>("linhas");
        // Only a fragment of the expected message, looked for inside the one that was shown.
        QTest::addColumn<QString>("mensagem");
        const QList<Linha> umCampo = {{kTexto, "Nome"}};
        QTest::newRow("nome vazio") << "" << umCampo << "Informe o nome do cadastro.";
        QTest::newRow("nome em branco") << "   " << umCampo << "Informe o nome do cadastro.";
        QTest::newRow("nome longo") << QString(65, u'x') << umCampo << "no máximo 64";
        // Differs from the existing Sentinela only in its capital, so the check for duplicates
        // must ignore case.
        QTest::newRow("cadastro existente") << "sentinela" << umCampo << "Já existe";
        QTest::newRow("Index") << "C" << QList<Linha>{{kTexto, "Index"}} << "palavra reservada";
        QTest::newRow("INDEX") << "C" << QList<Linha>{{kTexto, "INDEX"}} << "palavra reservada";
        // Losing its accent would make this the key column's own name, so the reserved word is
        // compared after folding, not as typed.
        QTest::newRow("índex dobrado")
            << "C" << QList<Linha>{{kTexto, "índex"}} << "palavra reservada";
        QTest::newRow("Nome e NOME")
            << "C" << QList<Linha>{{kTexto, "Nome"}, {kData, "NOME"}} << "mesmo nome";
        // Different as typed, but both would fold to Preco, and a table cannot hold two columns of
        // one name.
        QTest::newRow("Preço e Preco")
            << "C" << QList<Linha>{{kTexto, "Preço"}, {kData, "Preco"}} << "mesmo nome";
        QTest::newRow("Ação e AÇÃO")
            << "C" << QList<Linha>{{kTexto, "Ação"}, {kData, "AÇÃO"}} << "mesmo nome";
        // The text is the placeholder that the add button puts in a new line, so two lines left
        // unnamed collide with each other.
        QTest::newRow("dois sem nome")
            << "C"
            << QList<Linha>{{kTexto, "Insira o nome do campo"}, {kTexto, "Insira o nome do campo"}}
            << "mesmo nome";
        // No choice has an empty caption, so preencher leaves the opening line without a type.
        QTest::newRow("sem tipo") << "C" << QList<Linha>{{"", "Nome"}} << "sem tipo";
        QTest::newRow("sem nome") << "C" << QList<Linha>{{kTexto, ""}} << "sem nome";
        QTest::newRow("campo longo")
            << "C" << QList<Linha>{{kTexto, QString(65, u'y')}} << "no máximo 64";
        // Names a reader could take for others.
        QTest::newRow("letra cirílica no nome")
            << QStringLiteral("Сlientes") << umCampo << "Сlientes mistura letras de alfabetos";
        QTest::newRow("letra cirílica num campo")
            << "C" << QList<Linha>{{kTexto, QStringLiteral("Nоme")}} << "mistura letras";
        // U+0301 is an accent of its own that joins the e before it; once folded away, the name is
        // exactly Sentinela, hence a duplicate and not merely a look-alike.
        QTest::newRow("acento que se combina com a letra")
            << QStringLiteral("Sentine\u0301la") << umCampo
            << "Já existe um cadastro chamado Sentinela";
        QTest::newRow("i maiúsculo por l")
            << "SentineIa" << umCampo << "se confunde com o do cadastro Sentinela";
        QTest::newRow("texto invertido")
            << QStringLiteral("Clientes\u202Etxt") << umCampo << "muda a direção do texto (U+202E)";
        QTest::newRow("espaço que não aparece")
            << QStringLiteral("Cli\u200Bentes") << umCampo << "não aparece (U+200B)";
        // The letters r and n side by side look like an m, and the comparison also has to see past
        // the capital letters.
        QTest::newRow("campos rn e m")
            << "C" << QList<Linha>{{kTexto, "Modelo"}, {kData, "Rnodelo"}} << "se confundem";
        QTest::newRow("campo 1 e campo l")
            << "C" << QList<Linha>{{kTexto, "Campo1"}, {kData, "Campol"}} << "se confundem";
        QTest::newRow("index com i sem ponto")
            << "C" << QList<Linha>{{kTexto, QStringLiteral("ındex")}} << "palavra reservada";
    }
    void recusas()
    {
        QFETCH(QString, cadastro);
        QFETCH(QList<Linha>, linhas);
        QFETCH(QString, mensagem);
        preencher(cadastro, linhas);
        novo->JvXPButton3->click();
        QStringList mostradas;
        // A refusal may come as a plain box or as a dialog, so both records are gathered and
        // exactly one message is expected between them.
        for (const auto& c : mensagens.caixas)
            mostradas.append(c.texto);
        for (const auto& d : mensagens.dialogos)
            mostradas.append(d.texto);
        QCOMPARE(mostradas.size(), 1);
        QVERIFY2(mostradas[0].contains(mensagem), qPrintable(mostradas[0]));
        QCOMPARE(console.tableNames(), QStringList{QStringLiteral("Sentinela")});
        QCOMPARE(novo->ValueListEditor1->rowCount(), linhas.size());
        QCOMPARE(novo->Edit1->text(), cadastro);
        QCOMPARE(listaPrincipalAtualizada, 0);
    }

    // A statement that still fails takes the new table with it and keeps the designer open.
    void desfazQuandoUmComandoFalha()
    {
        // At four bytes a character, 80 such columns need more than 80,000 bytes, past the 65,535
        // that the server allows in a row, so the failure comes from the server.
        QList<Linha> muitos;
        for (int i = 0; i < 80; ++i)  // more VARCHAR(255) columns than a row can hold
            muitos.append({kTexto, QStringLiteral("campo%1").arg(i)});
        preencher(QStringLiteral("Grande"), muitos);
        novo->JvXPButton3->click();
        QCOMPARE(mensagens.dialogos.size(), 1);
        QCOMPARE(mensagens.dialogos[0].tipo, Mensagens::Tipo::Erro);
        QVERIFY2(mensagens.dialogos[0].texto.contains(QStringLiteral("Nada foi criado")),
                 qPrintable(mensagens.dialogos[0].texto));
        QVERIFY(mensagens.caixas.isEmpty());
        QCOMPARE(console.tableNames(), QStringList{QStringLiteral("Sentinela")});
        QCOMPARE(novo->ValueListEditor1->rowCount(), 80);
        QCOMPARE(novo->result(), 0);
    }

    // Every keystroke typed into a Nome cell reaches it, from the first one right after the
    // click that chose the cell, whatever the pace.
    void digitarLogoAposOClique_data()
    {
        QTest::addColumn<int>("intervalo");  // milliseconds between two keys
        QTest::newRow("logo após o clique") << 0;
        QTest::newRow("em ritmo normal") << 150;
    }
    void digitarLogoAposOClique()
    {
        QFETCH(int, intervalo);
        QTableWidget* lista = novo->ValueListEditor1;
        novo->show();
        // Without an active window there is no focus widget to send the keys to.
        QVERIFY(QTest::qWaitForWindowActive(novo.get()));
        // Clicks the Nome cell of a line and types at once, with no wait for an editor to appear,
        // which is the moment when a keystroke could be lost.
        const auto clicarEDigitar = [&](int linha, const QString& texto) {
            // visualRect answers in the viewport's coordinates, so the click goes to the viewport
            // and not to the table itself.
            const QRect celula = lista->visualRect(lista->model()->index(linha, 1));
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, celula.center());
            // The focus is looked up again for each letter, since the first may open an editor
            // that takes it. For these letters Qt's key code is the capital's code point (ç gives
            // Ç, 0xC7), while the text sent along keeps the case typed.
            for (QChar c : texto)  // each key to whatever has the focus then, as a keyboard does
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(),
                                    Qt::Key(c.toUpper().unicode()), QString(c), {}, intervalo);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);  // commits soon after
        };
        clicarEDigitar(0, QStringLiteral("Preço"));  // the current cell at opening
        // The typed text is committed a little after Return, so the comparison is retried instead
        // of made once.
        QTRY_COMPARE(lista->item(0, 1)->text(), QStringLiteral("Preço"));
        novo->JvXPButton1->click();
        // Takes the focus away from the list, so that the next click starts with the cell's editor
        // closed.
        novo->Edit1->setFocus();
        clicarEDigitar(1, QStringLiteral("Custo"));  // the current line, its editor closed
        QTRY_COMPARE(lista->item(1, 1)->text(), QStringLiteral("Custo"));
        clicarEDigitar(1, QStringLiteral(" Total"));  // clicked again: the editor opens at once
        // The old name Custo is replaced, not added to, and the leading space counts as a typed
        // character like any other.
        QTRY_COMPARE(lista->item(1, 1)->text(), QStringLiteral(" Total"));
    }

    // Tab walks down the Nome cells and, past the last one, goes on to the type choices;
    // Ctrl+Tab leaves the list from any cell.
    void tabSaiDaLista()
    {
        preencher(QStringLiteral("C"), {{kTexto, "Um"}, {kData, "Dois"}});
        QTableWidget* lista = novo->ValueListEditor1;
        novo->show();
        QVERIFY(QTest::qWaitForWindowActive(novo.get()));
        // The focus lands on one of the radio buttons inside the group, so ancestry is tested and
        // not equality with the group.
        const auto focoNosTipos = [this] {
            return novo->tipodocampo->isAncestorOf(QApplication::focusWidget());
        };
        lista->setFocus();
        lista->setCurrentCell(0, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(lista->currentRow(), 1);
        QVERIFY(lista->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(focoNosTipos());
        // Passing through a cell with Tab leaves its name as it was.
        QCOMPARE(lista->item(1, 1)->text(), QStringLiteral("Dois"));

        lista->setFocus();
        lista->setCurrentCell(0, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(focoNosTipos());
    }

    // Tab reaches the spreadsheet button before the closing one, then wraps round to the name,
    // which the next key adds to instead of replacing.
    void tabDosBotoesVoltaAoNome()
    {
        novo->show();
        QVERIFY(QTest::qWaitForWindowActive(novo.get()));
        novo->Edit1->setText(QStringLiteral("Pedidos"));
        novo->JvXPButton2->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), novo->BtnPlanilha);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), novo->JvXPButton3);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), novo->Edit1);
        // A line edit reached by Tab normally selects its whole text, and the next key would then
        // wipe out the name.
        QVERIFY(!novo->Edit1->hasSelectedText());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S);
        // Key_S without Shift types a small s, added at the end; with the text selected, only "s"
        // would be left.
        QCOMPARE(novo->Edit1->text(), QStringLiteral("Pedidoss"));
    }

    // Escape and the close box ask before typed fields are thrown away.
    void escapePerguntaAntesDeDescartar_data()
    {
        QTest::addColumn<bool>("digitado");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("fechou");
        // Não is queued although no question is expected: if one came, the window would stay open
        // and the row would fail.
        QTest::newRow("nada digitado fecha sem perguntar") << false << int(Mensagens::Nao) << true;
        QTest::newRow("Não fica com o que foi digitado") << true << int(Mensagens::Nao) << false;
        QTest::newRow("Sim descarta") << true << int(Mensagens::Sim) << true;
    }
    void escapePerguntaAntesDeDescartar()
    {
        QFETCH(bool, digitado);
        QFETCH(int, resposta);
        QFETCH(bool, fechou);
        if (digitado)
            preencher(QStringLiteral("Clientes"), {{kTexto, "Nome"}});
        novo->show();
        QVERIFY(QTest::qWaitForWindowActive(novo.get()));
        mensagens.respostas = {Mensagens::Botao(resposta)};
        // The key is sent to the name field, which has no use for Escape, and so passes on to the
        // window.
        QTest::keyClick(novo->Edit1, Qt::Key_Escape);
        QCOMPARE(mensagens.dialogos.size(), digitado ? 1 : 0);
        QCOMPARE(!novo->isVisible(), fechou);
        if (!fechou)
            QCOMPARE(novo->ValueListEditor1->item(0, 1)->text(), QStringLiteral("Nome"));
        // Closed or not, leaving the designer creates no table.
        QCOMPARE(console.tableNames(), QStringList{QStringLiteral("Sentinela")});
    }

    // The type column holds its longest caption on one line, in whatever font the system has.
    void colunaDoTipoCabeCadaTipo()
    {
        QList<Linha> linhas;
        for (const TipoDeCampo tipo : tiposDoDesigner())
            linhas.append(
                {legendaDoTipo(tipo), QStringLiteral("campo") + QString::number(linhas.size())});
        preencher(QStringLiteral("C"), linhas);
        QTableWidget* lista = novo->ValueListEditor1;
        novo->show();
        QVERIFY(QTest::qWaitForWindowExposed(novo.get()));
        // The width the designer chose is read before resizeColumnToContents overwrites it with
        // the width the captions need.
        const int largura = lista->columnWidth(0);
        QVERIFY(largura >= 150);
        lista->resizeColumnToContents(0);  // as wide as the longest caption needs
        QVERIFY2(lista->columnWidth(0) <= largura,
                 qPrintable(QStringLiteral("%1 > %2").arg(lista->columnWidth(0)).arg(largura)));
        // A caption wrapped onto a second line would have made its row taller than the default.
        for (int linha = 0; linha < lista->rowCount(); ++linha)
            QCOMPARE(lista->rowHeight(linha), lista->verticalHeader()->defaultSectionSize());
    }

    // Hundreds of fields become one table in one statement, their columns in the lines' order.
    void muitosCamposDeUmaVez()
    {
        QList<Linha> linhas;
        // The types take turns every four lines, so a column's type tells which line it came from.
        for (int i = 0; i < 250; ++i)
            linhas.append({legendaDoTipo(tiposDoDesigner()[size_t(i % 4)]),
                           QStringLiteral("Campo %1").arg(i)});
        preencher(QStringLiteral("Grande"), linhas);
        mensagens.respostas = {Mensagens::Nao};
        novo->JvXPButton3->click();
        const QStringList criadas = colunas(console, QStringLiteral("Grande"));
        // The 250 fields and the index key. The key is column 0, so Campo_i stands at i + 1:
        // Campo_249 is column 250 and, as 249 % 4 is 1, has the second type, time.
        QCOMPARE(criadas.size(), 251);
        QCOMPARE(criadas[1], QStringLiteral("Campo_0 date"));
        QCOMPARE(criadas[3], QStringLiteral("Campo_2 decimal(18,2)"));
        QCOMPARE(criadas[250], QStringLiteral("Campo_249 time"));
        QCOMPARE(mensagens.caixas.size(), 1);
    }

    // A record has a size limit on the server, and each text field reserves room for 255
    // characters of up to four bytes: 64 fit, one more is refused in the user's terms.
    void camposDeTextoDemais()
    {
        QList<Linha> linhas;
        // A field takes 255 × 4 bytes and 2 for its length, 1,022 in all. 64 of them make 65,408,
        // under the row limit of 65,535 even with the key; 65 make 66,430, over it.
        for (int i = 0; i < 65; ++i)
            linhas.append({kTexto, QStringLiteral("Texto %1").arg(i)});
        preencher(QStringLiteral("Largo"), linhas);
        novo->JvXPButton3->click();
        QCOMPARE(mensagens.dialogos.size(), 1);
        QCOMPARE(mensagens.dialogos[0].texto.section(u'\n', 0, 0),
                 QStringLiteral("Não foi possível criar o cadastro Largo. Nada foi criado."));
        QVERIFY2(mensagens.dialogos[0].texto.contains(
                     QStringLiteral("comporta no máximo 64 campos de texto")),
                 qPrintable(mensagens.dialogos[0].texto));
        QVERIFY(!console.tableNames().contains(QStringLiteral("Largo")));
        // Lines count from 0, so this is the 65th. Removing it and trying again in the same
        // designer shows that the refusal left it usable.
        novo->ValueListEditor1->setCurrentCell(64, 1);
        novo->JvXPButton2->click();
        mensagens.respostas = {Mensagens::Nao};
        novo->JvXPButton3->click();
        // The 64 text fields that fit, and the index key.
        QCOMPARE(colunas(console, QStringLiteral("Largo")).size(), 65);
    }

    void botoesDaLista()
    {
        QTableWidget* lista = novo->ValueListEditor1;
        QCOMPARE(lista->rowCount(), 1);
        novo->JvXPButton1->click();  // fills the opening empty line
        QCOMPARE(lista->rowCount(), 1);
        QCOMPARE(lista->item(0, 0)->text(), kTexto);
        QCOMPARE(lista->item(0, 1)->text(), QStringLiteral("Insira o nome do campo"));
        // The choices follow the current line: filling it with the default type also checks that
        // type's button.
        QVERIFY(radioDoTipo(kTexto)->isChecked());
        lista->item(0, 1)->setText(QStringLiteral("primeiro"));

        novo->JvXPButton1->click();
        lista->item(1, 1)->setText(QStringLiteral("último"));
        // Buttons are taken by position here, so this depends on the order in which the designer
        // creates its choices.
        novo->findChildren<QRadioButton*>()[0]->click();  // Data/Date on the current line
        QCOMPARE(lista->item(1, 0)->text(), kData);
        QCOMPARE(lista->item(0, 0)->text(), kTexto);

        lista->setCurrentCell(1, 1);
        novo->JvXPButton4->click();  // before the current line
        QCOMPARE(lista->rowCount(), 3);
        QCOMPARE(lista->currentRow(), 1);
        QCOMPARE(lista->item(2, 1)->text(), QStringLiteral("último"));

        lista->setCurrentCell(2, 1);
        novo->JvXPButton2->click();  // the last line: the one above becomes current
        QCOMPARE(lista->rowCount(), 2);
        QCOMPARE(lista->currentRow(), 1);
        lista->setCurrentCell(0, 1);
        novo->JvXPButton2->click();
        QCOMPARE(lista->item(0, 1)->text(), QStringLiteral("Insira o nome do campo"));
        novo->JvXPButton2->click();
        QCOMPARE(lista->rowCount(), 0);

        // The next click is a real mouse event that travels through the application, unlike
        // click(), which calls the button's handler straight from the test; it needs a window on
        // screen.
        novo->show();
        QVERIFY(QTest::qWaitForWindowExposed(novo.get()));
        // Nothing left: the list's index error reaches the error report.
        QTest::mouseClick(novo->JvXPButton2, Qt::LeftButton);
        QTRY_COMPARE(mensagens.caixas.size(), 1);
        QVERIFY(mensagens.caixas[0].texto.contains(QStringLiteral("(0)")));
        QCOMPARE(mensagens.caixas[0].icone, Mensagens::Icone::Pare);

        novo->findChildren<QRadioButton*>()[1]->click();  // a type on an empty list adds a line
        QCOMPARE(lista->rowCount(), 1);
        QCOMPARE(lista->item(0, 0)->text(), QStringLiteral("Hora/Time"));
    }

    // Hostile names are either refused with a message or created exactly as folded, and no
    // other table is touched.
    void nomesHostis_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("criado");
        QTest::newRow("crase") << "a`b" << true;
        QTest::newRow("aspas") << "o'neil \"x\"" << true;
        // The whole text has to reach the server as one quoted name; read as statements, it would
        // drop the sentinel.
        QTest::newRow("ponto e vírgula") << "a; DROP TABLE Sentinela; --" << true;
        QTest::newRow("curingas") << "50% _x_" << true;
        QTest::newRow("pontos") << "a.b" << true;
        QTest::newRow("64 caracteres") << QString(64, u'n') << true;
        QTest::newRow("65 caracteres") << QString(65, u'n') << false;
        // The server accepts no name that ends in a space, so folding has to change this one.
        QTest::newRow("espaços no fim") << "fim  " << true;
        // Each word in one script, or the scripts Japanese mixes: nothing to mistake.
        QTest::newRow("uma palavra em cada alfabeto") << QStringLiteral("Clientes Москва") << true;
        QTest::newRow("japonês") << QStringLiteral("顧客リスト") << true;
        QTest::newRow("ordinal") << QStringLiteral("Endereço 2º") << true;
    }
    void nomesHostis()
    {
        QFETCH(QString, nome);
        QFETCH(bool, criado);
        // The field gets the same hostile text, cut to 60 characters to stay within the limit of
        // 64, so the row with 65 can be refused only for the cadastro's name.
        preencher(nome, {{kTexto, nome.left(60)}});
        mensagens.respostas = {Mensagens::Nao};
        novo->JvXPButton3->click();
        const QString dobrado = NormalizarNome(nome);
        QStringList esperadas = {QStringLiteral("Sentinela")};
        if (criado)
            esperadas.append(dobrado);
        QStringList tabelas = console.tableNames();
        tabelas.sort();
        esperadas.sort();
        // Comparing the full sorted lists catches a sentinel that was lost as well as a table
        // nobody asked for.
        QCOMPARE(tabelas, esperadas);
        // Entry 0 is the index key, so the field is entry 1; value() gives an empty string when it
        // is missing, which fails the comparison instead of stopping the program.
        if (criado)
            QCOMPARE(colunas(console, dobrado).value(1),
                     NormalizarNome(nome.left(60)) + QStringLiteral(" varchar(255)"));
        else
            QVERIFY(!mensagens.caixas.isEmpty());
    }

    void exclusaoSemSelecao()
    {
        TFrmExcluirCadastro exclusao(*dados, mensagens, [this] { ++listaPrincipalAtualizada; });
        exclusao.show();
        QCOMPARE(exclusao.ListBox1->count(), 1);
        exclusao.JvXPButton1->click();
        QCOMPARE(mensagens.caixas.size(), 1);
        QVERIFY(mensagens.caixas[0].texto.startsWith(QStringLiteral("Para excluir um cadastro")));
        QVERIFY(mensagens.dialogos.isEmpty());
        // The refresh callback is called once even though nothing was deleted.
        QCOMPARE(listaPrincipalAtualizada, 1);
    }

    void exclusaoDesistida_data()
    {
        // Deleting asks twice, first Ok or Cancelar, then a confirmation. Cancelar must end it at
        // the first question, so the number of dialogs shown equals the number of answers queued.
        QTest::addColumn<QList<Mensagens::Botao>>("respostas");
        QTest::newRow("Cancelar") << QList<Mensagens::Botao>{Mensagens::Cancelar};
        QTest::newRow("Não") << QList<Mensagens::Botao>{Mensagens::Ok, Mensagens::Nao};
    }
    void exclusaoDesistida()
    {
        QFETCH(QList<Mensagens::Botao>, respostas);
        TFrmExcluirCadastro exclusao(*dados, mensagens, [this] { ++listaPrincipalAtualizada; });
        exclusao.show();
        exclusao.ListBox1->setCurrentRow(0);
        mensagens.respostas = respostas;
        exclusao.JvXPButton1->click();
        QCOMPARE(mensagens.dialogos.size(), respostas.size());
        QCOMPARE(console.tableNames(), QStringList{QStringLiteral("Sentinela")});
        // Giving up also clears the selection, so a repeated click does not aim at the same
        // cadastro again.
        QCOMPARE(exclusao.ListBox1->selectedItems().size(), 0);
        QCOMPARE(listaPrincipalAtualizada, 1);
    }

    void exclusaoConcluida_data()
    {
        QTest::addColumn<bool>("jaExcluidoPorOutro");
        QTest::newRow("excluído aqui") << false;
        QTest::newRow("já excluído por outra conexão") << true;
    }
    void exclusaoConcluida()
    {
        QFETCH(bool, jaExcluidoPorOutro);
        // Made directly on the server, so the name keeps the accents and the space that the
        // designer would have folded; deletion must cope with tables named like this.
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE `Ação Social` (x INT)")));
        TFrmExcluirCadastro exclusao(*dados, mensagens, [this] { ++listaPrincipalAtualizada; });
        exclusao.show();
        QCOMPARE(exclusao.ListBox1->count(), 2);
        exclusao.ListBox1->setCurrentRow(0);
        QCOMPARE(exclusao.ListBox1->currentItem()->text(), QStringLiteral("Ação Social"));
        // Dropped after the dialog has filled its list, so the selected entry names a table that
        // is already gone.
        if (jaExcluidoPorOutro)
            VERIFICA_BD(console.execute(QStringLiteral("DROP TABLE `Ação Social`")));
        exclusao.JvXPButton1->click();
        QCOMPARE(mensagens.dialogos.size(), 2);
        QCOMPARE(mensagens.dialogos[0].tipo, Mensagens::Tipo::Erro);
        QCOMPARE(mensagens.dialogos[0].botoes, Mensagens::Ok | Mensagens::Cancelar);
        QCOMPARE(mensagens.dialogos[1].tipo, Mensagens::Tipo::Confirmacao);
        // Out of the lists; recoverable among the deleted cadastros when it was deleted here.
        QCOMPARE(dados->Cadastros.nomes(), QStringList{QStringLiteral("Sentinela")});
        // A table dropped elsewhere leaves nothing to recover, so only the deletion made here adds
        // an entry.
        QCOMPARE(dados->Cadastros.excluidos().size(), jaExcluidoPorOutro ? 0 : 1);
        QCOMPARE(exclusao.ListBox1->count(), 1);
        QCOMPARE(listaPrincipalAtualizada, 1);
        // Finding the table already gone counts as a finished deletion and is not reported as an
        // error.
        QVERIFY(mensagens.caixas.isEmpty());
        QVERIFY(exclusao.isVisible());
    }

private:
    // As the user fills the designer: a new field for each line after the first, its name
    // typed, its type chosen among the choices (none for a line left without).
    void preencher(const QString& cadastro, const QList<Linha>& linhas)
    {
        novo->Edit1->setText(cadastro);
        QTableWidget* lista = novo->ValueListEditor1;
        for (int i = 0; i < linhas.size(); ++i) {
            // The designer opens with one empty line, which takes the first field; adding before
            // it would put one line too many in the list.
            if (i > 0)
                novo->JvXPButton1->click();
            // The add and type buttons work on the current line, so the line is made current
            // before its type is clicked.
            lista->setCurrentCell(i, 1);
            lista->item(i, 1)->setText(linhas[i].nome);
            if (QRadioButton* tipo = radioDoTipo(linhas[i].tipo))
                tipo->click();
        }
    }

    // Finds a type's button by its exact caption, looking only inside the type group, and gives
    // null when there is none, as for the empty caption.
    QRadioButton* radioDoTipo(const QString& legenda) const
    {
        for (QRadioButton* opcao : novo->tipodocampo->findChildren<QRadioButton*>())
            if (opcao->text() == legenda)
                return opcao;
        return nullptr;
    }

    // A connection apart from the one in dados, used to prepare tables, to act as another user and
    // to see what the server really holds.
    Connection console{configuracaoDeTeste()};
    // Members are destroyed from the last to the first, so the designer goes before dados, and
    // both before the recorder they were used with.
    MensagensRoteirizadas mensagens;
    std::unique_ptr<TDmDados> dados;
    std::unique_ptr<TFrmNovo> novo;
    int listaPrincipalAtualizada = 0;
    int cadastroAberto = 0;
    QString planilhaImportada;  // the file the editor was asked to import
};

TABELORA_TEST_MAIN(TesteCadastro)
#include "tst_cadastro.moc"
