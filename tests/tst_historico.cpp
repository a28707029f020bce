/*
 * Exercises record history, the Lixeira, undo and redo, and the return of deleted cadastros by
 * clicking the real windows and reading the result back with SQL. Three connections share one test
 * database: modulo carries the dataset and the windows, outra plays another tool or user, and
 * console prepares and checks. Before each test init() rebuilds the Clientes table with three rows
 * and abrir() opens a window on it; cleanup() takes both down again. Answers to dialogs are queued
 * in mensagens before the click that asks for them, and the dialogs shown are read from it
 * afterwards. The crash test works on a disposable server of its own, because it kills it.
 */
#include "alteracaodetabela.h"
#include "bancodeteste.h"
#include "cadastroatual.h"
#include "comandosdohistorico.h"
#include "datasetdobanco.h"
#include "gestaodecadastros.h"
#include "historico.h"
#include "importacao.h"
#include "importar.h"
#include "mensagensroteirizadas.h"
#include "regrasdenomes.h"
#include "servidordescartavel.h"
#include "tfrmcadastros.h"
#include "tfrmcadastrosexcluidos.h"
#include "tfrmhistorico.h"
#include "tfrmlixeira.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// A user variable belongs to one connection, so setting it on outra leaves the author of the
// program's own connections alone. Versions written through outra are then expected under the
// server account, CURRENT_USER().
const QString kOutraFerramenta = QStringLiteral("SET @tabelora_autor = NULL");

// Reads the top-level items from top to bottom, so a comparison with the result checks the order
// of the list as well as its texts.
QStringList colunaDaLista(const QTreeWidget* lista, int coluna)
{
    QStringList textos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        textos.append(lista->topLevelItem(i)->text(coluna));
    return textos;
}

}  // namespace

// The slots share the members declared at the end. What one test leaves in the tables, the
// messages or the resolver is undone by init() and cleanup(), so a new test can count on three
// rows and an empty undo list.
class TesteHistorico : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Registered once for the whole run: init() assigns a fresh value to this same object and does
    // not replace it.
    void initTestCase() { app()->setMensagens(mensagens); }
    void init()
    {
        // Drops the answers not yet used and the boxes recorded by the previous test; the tests
        // count both caixas and dialogos from zero.
        mensagens = {};
        // A global that outlives the test, and cadastroSemHistorico() points it elsewhere. It is
        // set before abrir() builds the window.
        CadastroAtual = QStringLiteral("Clientes");
        VERIFICA_BD(esvaziarBanco(console));
        GestaoDeCadastros gestao(console);
        VERIFICA_BD(gestao.criar(QStringLiteral("Clientes"),
                                 {{QStringLiteral("Nome"), TipoDeCampo::Texto},
                                  {QStringLiteral("Valor"), TipoDeCampo::Decimal}}));
        // Another tool writes without saying who it is: its account stands for it.
        VERIFICA_BD(outra.execute(kOutraFerramenta));
        // One statement in this order gives Ana, Beto and Caio the keys 1, 2 and 3, which chaves()
        // and the expected lists rely on. Going through outra makes the account the author of the
        // first versions.
        VERIFICA_BD(outra.execute(QStringLiteral(
            "INSERT INTO tabelora.Clientes (Nome, Valor) VALUES ('Ana', 1.50), ('Beto', 2.00), "
            "('Caio', 3.00)")));
        abrir();
    }
    // Qt Test runs this after a failed test too, so the next one does not start with an open
    // window.
    void cleanup()
    {
        // The window was built on the dataset, so it goes before the dataset is closed.
        janela.reset();
        dados.TblDados.close();
        // The resolvers set by the tests capture local counters by reference; one left in place
        // would write to variables that no longer exist.
        dados.fonte.setResolvedorDeConflito({});
        QCOMPARE(app()->excecoesSemGuarda(), 0);
    }

    // A new cadastro is versioned; the column of who wrote is out of every plain `SELECT *`,
    // and no field of the editor. A save, an edit, another tool's change and a change of the
    // structure each leave the version the window shows, newest first, with who and what
    // changed; the structure's change keeps the versions before it.
    void historicoDoRegistro()
    {
        // No call to historico::guardar comes before this: gestao.criar() in init() has to turn
        // the history on by itself.
        QCOMPARE(historico::situacao(console, QStringLiteral("Clientes")).tipo,
                 historico::Situacao::Tipo::Guardado);
        // The three are index, Nome and Valor. Code that reads rows by position would shift if the
        // versioning columns showed up here.
        QCOMPARE(console.select(QStringLiteral("SELECT * FROM tabelora.Clientes LIMIT 1"), {})
                     .front()
                     .size(),
                 size_t(3));
        QCOMPARE(dados.TblDados.fieldCount(), 3);
        // Field 0 is the key, so index 1 is Nome; the other tests count the same way.
        dados.TblDados.first();
        dados.TblDados.setFieldText(1, QStringLiteral("Ana Souza"));
        VERIFICA_BD(dados.TblDados.post());
        // Finds the row by the name just saved, so it matches only once the post has reached the
        // table. This makes the third version: insert, save, this update.
        VERIFICA_BD(outra.execute(
            QStringLiteral("UPDATE tabelora.Clientes SET Valor = 9.99 WHERE Nome = 'Ana Souza'")));
        GestaoDeCadastros gestao(console);
        AlteracaoPedida pedida;
        VERIFICA_BD(pedida.antes = gestao.estrutura(QStringLiteral("Clientes")));
        // Equal old and new names ask for a change of structure without a rename.
        pedida.cadastro = pedida.novoNome = QStringLiteral("Clientes");
        // Each existing field is listed with its name twice, as it was and as it will be, so it is
        // carried over unchanged.
        for (const CampoExistente& campo : pedida.antes.campos)
            pedida.depois.append({campo.nome, campo.nome, campo.tipo, campo.definicao});
        // The empty former name marks a field that did not exist before.
        pedida.depois.append({QString(), QStringLiteral("Cidade"), TipoDeCampo::Texto});
        VERIFICA_BD(gestao.alterar(pedida, nullptr));
        QCOMPARE(historico::situacao(console, QStringLiteral("Clientes")).tipo,
                 historico::Situacao::Tipo::Guardado);
        // The dataset was opened with three fields; opening it again makes it take in Cidade.
        abrir();
        dados.TblDados.first();
        TFrmHistorico historico(dados.TblDados, modulo, mensagens, janela.get());
        // console and outra connect with the same configuration, so the account read here is also
        // the one outra writes under.
        const QString conta = QString::fromUtf8(
            *console.select(QStringLiteral("SELECT CURRENT_USER()"), {}).front().front());
        // From the top: the update by outra, the save by this program, the insert by outra. The
        // change of structure adds no line of its own.
        QCOMPARE(colunaDaLista(historico.Versoes, 1),
                 QStringList({conta, historico::autorDestaSessao(), conta}));
        // Each line holds only the fields that differ from the version before, with the decimal in
        // the local form: 9.99 in SQL reads 9,99 here. The first version has nothing to compare
        // with and says "Incluído".
        QCOMPARE(colunaDaLista(historico.Versoes, 2),
                 QStringList({"VALOR: 1,50 → 9,99", "NOME: Ana → Ana Souza", "Incluído"}));
        QVERIFY(historico.Versoes->topLevelItem(0)->text(0).endsWith(QStringLiteral("(atual)")));
        QVERIFY(!historico.BtnGuardar->isVisible());
    }

    // "Restaurar esta versão" is a save of the user's: a change another user made since reaches
    // the conflict window, whose answer holds; without a change in between, the values return.
    void restaurarVersao_data()
    {
        // The decision travels as an int and is cast back in the resolver. In the first row it has
        // no effect, as no conflict is expected there.
        QTest::addColumn<bool>("outroMudou");
        QTest::addColumn<int>("decisao");
        QTest::addColumn<QString>("nome");
        QTest::newRow("sem mudança no meio") << false << int(Decisao::ManterMinhas) << "Ana";
        QTest::newRow("outro mudou, fica a minha") << true << int(Decisao::ManterMinhas) << "Ana";
        QTest::newRow("outro mudou, fica a atual")
            << true << int(Decisao::UsarAtuais) << "Ana Maria";
    }
    // Saves Ana as Ana Souza, then restores the older version. Depending on the row, another
    // user's change slips in after the history window was opened, so that the restore starts from
    // values that are out of date.
    void restaurarVersao()
    {
        QFETCH(bool, outroMudou);
        QFETCH(int, decisao);
        QFETCH(QString, nome);
        dados.TblDados.first();
        dados.TblDados.setFieldText(1, QStringLiteral("Ana Souza"));
        VERIFICA_BD(dados.TblDados.post());
        int conflitos = 0;
        dados.fonte.setResolvedorDeConflito([&](const Conflito& c) {
            ++conflitos;
            // QCOMPARE leaves with a plain return when it fails, which does not compile in a
            // lambda that returns a Decisao. The inner void lambda gives it a place to return
            // from.
            [&] { QCOMPARE(c.campos.at(0).atual, QStringLiteral("Ana Maria")); }();
            return Decisao(decisao);
        });
        TFrmHistorico historico(dados.TblDados, modulo, mensagens, janela.get());
        // Item 0 is the current version, so the window starts on the one before it, Ana, and the
        // click below needs no selection.
        QCOMPARE(historico.Versoes->currentItem(), historico.Versoes->topLevelItem(1));
        // Has to come after the window is built: the dataset still holds Ana Souza while the table
        // says Ana Maria, and that difference is the conflict.
        if (outroMudou)
            VERIFICA_BD(outra.execute(QStringLiteral(
                "UPDATE tabelora.Clientes SET Nome = 'Ana Maria' WHERE Nome = 'Ana Souza'")));
        historico.BtnRestaurar->click();
        QCOMPARE(conflitos, outroMudou ? 1 : 0);
        // Read through console, so it is the stored value that counts and not what the dataset
        // shows. Keeping mine gives Ana; using the current values leaves Ana Maria.
        QCOMPARE(QString::fromUtf8(*console
                                        .select(QStringLiteral("SELECT Nome FROM "
                                                               "tabelora.Clientes ORDER BY "
                                                               "`index` LIMIT 1"),
                                                {})
                                        .front()
                                        .front()),
                 nome);
    }

    // The Lixeira lists what was deleted, by whom, whether by this program or another tool;
    // records come back under their own keys, one chosen or all; the purge says how many
    // versions go and removes exactly those.
    void lixeira()
    {
        dados.TblDados.first();
        VERIFICA_BD(dados.TblDados.deleteRecord());  // Ana
        VERIFICA_BD(
            outra.execute(QStringLiteral("DELETE FROM tabelora.Clientes WHERE Nome = "
                                         "'Caio'")));
        // Caio was deleted behind the dataset's back; without this it would still hold his row.
        dados.TblDados.refresh();
        const QString conta = QString::fromUtf8(
            *console.select(QStringLiteral("SELECT CURRENT_USER()"), {}).front().front());
        {
            TFrmLixeira lixeira(dados.TblDados, modulo, mensagens, janela.get());
            // The latest deletion comes first: Ana was deleted before Caio, so she is item 1, the
            // one selected below.
            QCOMPARE(colunaDaLista(lixeira.Excluidos, 2), QStringList({"Caio", "Ana"}));
            QCOMPARE(colunaDaLista(lixeira.Excluidos, 1),
                     QStringList({conta, historico::autorDestaSessao()}));
            lixeira.Excluidos->setCurrentItem(lixeira.Excluidos->topLevelItem(1));
            lixeira.BtnRestaurar->click();
            QCOMPARE(colunaDaLista(lixeira.Excluidos, 2), QStringList({"Caio"}));
            // Restoring all asks for confirmation, while the single restore above found no answer
            // queued and needed none.
            mensagens.respostas = {Mensagens::Sim};
            lixeira.BtnRestaurarTodos->click();
            QCOMPARE(lixeira.Excluidos->topLevelItemCount(), 0);
        }
        QCOMPARE(chaves(), QStringList({"1 Ana", "2 Beto", "3 Caio"}));
        // Counted in the dataset without a refresh() here, so the restores must have updated it
        // themselves.
        QCOMPARE(dados.TblDados.recordCount(), 3);
        // Every version that ended, of the records deleted and brought back.
        const qint64 antigas =
            console
                .select(QStringLiteral("SELECT COUNT(*) FROM tabelora.Clientes FOR SYSTEM_TIME "
                                       "ALL WHERE ROW_END < NOW(6)"),
                        {})
                .front()
                .front()
                ->toLongLong();
        // The deletions of Ana and Caio ended one version each, hence at least two. The exact
        // number comes from the server and is compared with the text of the dialog.
        QVERIFY(antigas >= 2);
        TFrmLixeira lixeira(dados.TblDados, modulo, mensagens, janela.get());
        // Refused first, then accepted: the refusal must leave the versions in place for the
        // second click to remove.
        mensagens.respostas = {Mensagens::Nao};
        lixeira.BtnEsvaziar->click();
        mensagens.respostas = {Mensagens::Sim};
        lixeira.BtnEsvaziar->click();
        // One question from restoring all and two from emptying, so dialogos[1] is the first
        // question about the purge.
        QCOMPARE(mensagens.dialogos.size(), 3);
        // The space before the number keeps a count of 5 from matching inside 15.
        QVERIFY2(mensagens.dialogos[1].texto.contains(QStringLiteral(" %1 versão").arg(antigas)),
                 qPrintable(mensagens.dialogos[1].texto));
        // Three rows over all time means that only the current version of each record is left.
        QCOMPARE(console
                     .select(QStringLiteral("SELECT COUNT(*) FROM tabelora.Clientes FOR "
                                            "SYSTEM_TIME ALL"),
                             {})
                     .front()
                     .front(),
                 QByteArray("3"));
    }

    // Each kind of the user's action is undone, named in the menu, and redone; a record that
    // another user changed since is not overwritten: the conflict window asks, and Cancelar
    // leaves it and the action as they were.
    void desfazerERefazer_data()
    {
        // "nome" is the full text of the undo item, with & marking its shortcut letter, and
        // "depois" is the table after the action, which the redo must reach again.
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("depois");
        const QStringList antes{"1 Ana", "2 Beto", "3 Caio"};
        QTest::newRow("alteração")
            << "alterar"
            << "&Desfazer alteração de Ana" << QStringList{"1 Ana Souza", "2 Beto", "3 Caio"};
        // Keys 1 to 3 are taken by init(), so the new record gets 4.
        QTest::newRow("inclusão") << "incluir"
                                  << "&Desfazer inclusão de Duda" << antes + QStringList{"4 Duda"};
        QTest::newRow("exclusão") << "excluir"
                                  << "&Desfazer exclusão de Ana" << QStringList{"2 Beto", "3 Caio"};
        // Here the action brings a record back, so the state after it is the full list and the
        // state before it is the one without Ana.
        QTest::newRow("restauração da lixeira")
            << "restaurar"
            << "&Desfazer restauração de 1 registro(s)" << antes;
    }
    // Performs the action named by the row, then checks the table after it, after the undo and
    // after the redo. Each branch must leave exactly one action of the user's on top of the undo
    // list.
    void desfazerERefazer()
    {
        QFETCH(QString, acao);
        QFETCH(QString, nome);
        QFETCH(QStringList, depois);
        ComandosDoHistorico* comandos = ComandosDoHistorico::de(*janela);
        QVERIFY(comandos);
        // The rows inserted by outra in init() are not the user's doing, so a new window has
        // nothing to undo.
        QVERIFY(!comandos->AcaoDesfazer->isEnabled());
        dados.TblDados.first();
        // Not const: the restore branch takes it again once Ana is gone.
        QStringList antes = chaves();
        if (acao == QLatin1String("alterar")) {
            dados.TblDados.setFieldText(1, QStringLiteral("Ana Souza"));
            VERIFICA_BD(dados.TblDados.post());
        } else if (acao == QLatin1String("incluir")) {
            VERIFICA_BD(dados.TblDados.insert());
            dados.TblDados.setFieldText(1, QStringLiteral("Duda"));
            VERIFICA_BD(dados.TblDados.post());
        } else if (acao == QLatin1String("excluir")) {
            VERIFICA_BD(dados.TblDados.deleteRecord());
        } else {
            VERIFICA_BD(dados.TblDados.deleteRecord());
            comandos->AcaoDesfazer->trigger();  // the deletion undone is no action of its own
            QCOMPARE(chaves(), antes);
            VERIFICA_BD(
                outra.execute(QStringLiteral("DELETE FROM tabelora.Clientes WHERE Nome = 'Ana'")));
            dados.TblDados.refresh();
            // Now "2 Beto" and "3 Caio", the state that undoing the restore has to return to.
            antes = chaves();
            // The user in the Lixeira, once it shows.
            QTimer vigia;
            // The Lixeira opens as a modal window inside the trigger below, so only a timer
            // running in its event loop can click in it. It polls because the moment of opening is
            // not known.
            vigia.setInterval(10);
            connect(&vigia, &QTimer::timeout, this, [&vigia] {
                auto* lixeira = qobject_cast<TFrmLixeira*>(QApplication::activeModalWidget());
                // Not open or not drawn yet: the next tick tries again.
                if (!lixeira || !lixeira->isVisible())
                    return;
                // Stopped before the clicks, so that no later tick repeats them if a click runs an
                // event loop.
                vigia.stop();
                lixeira->Excluidos->setCurrentItem(lixeira->Excluidos->topLevelItem(0));
                lixeira->BtnRestaurar->click();
                // Closes the modal window, which lets the trigger return and the test go on.
                lixeira->reject();
            });
            // Must be running before the trigger, since nothing after that line runs while the
            // window is open.
            vigia.start();
            comandos->AcaoLixeira->trigger();
        }
        QCOMPARE(chaves(), depois);
        QCOMPARE(comandos->AcaoDesfazer->text(), nome);
        comandos->AcaoDesfazer->trigger();
        QCOMPARE(chaves(), antes);
        QVERIFY(comandos->AcaoRefazer->text().startsWith(QStringLiteral("&Refazer ")));
        comandos->AcaoRefazer->trigger();
        QCOMPARE(chaves(), depois);
        QCOMPARE(app()->excecoesSemGuarda(), 0);
        // An undo or redo that skips a record or fails tells it in a box; none is expected when
        // nobody else changed anything.
        QVERIFY2(mensagens.caixas.isEmpty(), qPrintable(mensagens.caixas.value(0).texto));
    }

    // The save turns Ana into Ana Souza and another user then writes Ana Maria, so the undo finds
    // a value it did not leave there. The first try is cancelled and the second is answered with
    // keeping mine.
    void desfazerSobreAlteracaoDeOutro()
    {
        ComandosDoHistorico* comandos = ComandosDoHistorico::de(*janela);
        dados.TblDados.first();
        dados.TblDados.setFieldText(1, QStringLiteral("Ana Souza"));
        VERIFICA_BD(dados.TblDados.post());
        VERIFICA_BD(outra.execute(
            QStringLiteral("UPDATE tabelora.Clientes SET Nome = 'Ana Maria' WHERE `index` = 1")));
        int conflitos = 0;
        dados.fonte.setResolvedorDeConflito([&](const Conflito&) {
            ++conflitos;
            return Decisao::Cancelar;
        });
        comandos->AcaoDesfazer->trigger();
        QCOMPARE(conflitos, 1);
        // Waits for the box, which may come only once the event loop runs.
        QTRY_COMPARE(mensagens.caixas.size(), 1);  // the cancel is told
        QCOMPARE(mensagens.caixas[0].texto,
                 QStringLiteral("A gravação foi cancelada; o registro continua em edição."));
        QCOMPARE(chaves().first(), QStringLiteral("1 Ana Maria"));
        QVERIFY(comandos->AcaoDesfazer->isEnabled());  // still there, to be tried again
        // Replaces the resolver that cancels, so the same undo can now go through.
        dados.fonte.setResolvedorDeConflito([&](const Conflito&) { return Decisao::ManterMinhas; });
        comandos->AcaoDesfazer->trigger();
        // The undo's own value wins: Ana, as before the save, and neither Ana Souza nor Ana Maria.
        QCOMPARE(chaves().first(), QStringLiteral("1 Ana"));
    }

    // An import of 10,000 lines is undone in one step, and redone; a record imported and then
    // changed by another user stays as that user left it.
    void desfazerImportacao()
    {
        // The header names the fields, the semicolon separates them and the decimals use a comma,
        // as in 1,50. The file has no key column.
        QByteArray arquivo = "Nome;Valor\n";
        for (int i = 1; i <= 10000; ++i)
            arquivo += "Pessoa " + QByteArray::number(i) + ";1,50\n";
        // Takes the fields from the open dataset, so the import is checked against the structure
        // the window works with.
        std::vector<Campo> campos;
        for (int i = 0; i < dados.TblDados.fieldCount(); ++i)
            campos.push_back(dados.TblDados.field(i));
        Importacao importacao(arquivo, campos, QStringLiteral("index"));
        // Progress and cancelling are atomics passed by reference. Everything runs on this thread
        // here, and cancelado stays false.
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        // The lines are checked before importar() is given the same object to write.
        importacao.conferir(lido, cancelado);
        ComandosDoHistorico* comandos = ComandosDoHistorico::de(*janela);
        QString inicio;
        // The start is taken before the first line is written. registrarLote() then turns what was
        // written since that mark into a single entry of the undo list.
        VERIFICA_BD(inicio = comandos->comecarLote());
        VERIFICA_BD(importar(importacao, modulo, QStringLiteral("Clientes"), nullptr, lido));
        VERIFICA_BD(comandos->registrarLote(inicio, QStringLiteral("importação de 10.000 "
                                                                   "registros")));
        // The 3 rows of init() plus the 10,000 imported.
        QCOMPARE(contar(), 10003);
        QCOMPARE(comandos->AcaoDesfazer->text(),
                 QStringLiteral("&Desfazer importação de 10.000 registros"));
        VERIFICA_BD(outra.execute(
            QStringLiteral("UPDATE tabelora.Clientes SET Valor = 7 WHERE Nome = 'Pessoa 10000'")));
        comandos->AcaoDesfazer->trigger();
        // 9,999 of the imported records go; the 3 of init() and the one changed by outra stay.
        QCOMPARE(contar(), 4);
        QCOMPARE(mensagens.caixas.size(), 1);
        // The box counts the records left alone, here just Pessoa 10000.
        QVERIFY(mensagens.caixas[0].texto.startsWith(QStringLiteral("1 registro(s)")));
        // Puts back only the 9,999 that the undo removed: 4 + 9,999 = 10,003, without a second
        // Pessoa 10000.
        comandos->AcaoRefazer->trigger();
        QCOMPARE(contar(), 10003);
        QCOMPARE(dados.TblDados.recordCount(), 10003);
    }

    // A cadastro deleted leaves the list but keeps its records and history; it comes back under
    // its name or, that name being taken meanwhile, under another; the designer refuses the
    // deleted cadastros' names.
    void cadastroExcluidoVolta()
    {
        // The window and the dataset let go of the table before it is taken out of the list.
        janela.reset();
        dados.TblDados.close();
        GestaoDeCadastros gestao(console);
        VERIFICA_BD(gestao.excluir(QStringLiteral("Clientes")));
        QStringList nomes;
        VERIFICA_BD(nomes = gestao.nomes());
        QVERIFY(!nomes.contains(QStringLiteral("Clientes")));
        QCOMPARE(gestao.excluidos().size(), 1);
        // Checks the name under which the deleted cadastro is kept, as listed by excluidos().
        QVERIFY(!RegrasDeNomes::recusaDoNome(gestao.excluidos().first()).isEmpty());
        // A new cadastro takes the old name, so that the first try to restore collides with it.
        VERIFICA_BD(gestao.criar(QStringLiteral("Clientes"), {}));
        int atualizacoes = 0;
        // The callback counts the restores that went through; it has to stay at 0 after the
        // refusal.
        TFrmCadastrosExcluidos janelaDosExcluidos(gestao, mensagens, [&] { ++atualizacoes; });
        QCOMPARE(janelaDosExcluidos.Nome->text(), QStringLiteral("Clientes"));
        janelaDosExcluidos.BtnRestaurar->click();
        QCOMPARE(mensagens.caixas.size(), 1);  // taken: nothing moves
        QCOMPARE(atualizacoes, 0);
        janelaDosExcluidos.Nome->setText(QStringLiteral("Clientes antigos"));
        janelaDosExcluidos.BtnRestaurar->click();
        QCOMPARE(atualizacoes, 1);
        QCOMPARE(janelaDosExcluidos.Excluidos->count(), 0);
        // The space of the typed name becomes an underscore in the table's name. Three versions
        // for three records: going and coming back wrote none.
        QCOMPARE(console
                     .select(QStringLiteral("SELECT COUNT(*) FROM tabelora.Clientes_antigos FOR "
                                            "SYSTEM_TIME ALL"),
                             {})
                     .front()
                     .front(),
                 QByteArray("3"));
        QCOMPARE(historico::situacao(console, QStringLiteral("Clientes_antigos")).tipo,
                 historico::Situacao::Tipo::Guardado);
    }

    // The server killed -9 while 10,000 records come back from the Lixeira: after the restart
    // either all of them are back or none is.
    void restauracaoDerrubada()
    {
        // A private server, since killing the shared one would take the connections of the other
        // tests down with it.
        ServidorDescartavel servidor;
        QString erro;
        QVERIFY2(servidor.iniciar(erro), qPrintable(erro));
        Connection conexao(servidor.configuracao());
        const QString tabela = QStringLiteral("Grande");
        // No dataset is open on this server, so the fields are described by hand, with the key
        // marked.
        std::vector<Campo> campos(2);
        campos[0].nome = QStringLiteral("index");
        campos[0].chave = true;
        campos[1].nome = QStringLiteral("Nome");
        VERIFICA_BD(conexao.execute(QStringLiteral("USE tabelora")));
        VERIFICA_BD(CriarTabela(conexao, tabela, {{QStringLiteral("Nome"), TipoDeCampo::Texto}}));
        // CriarTabela() is used here without GestaoDeCadastros, so the history is turned on in a
        // step of its own, before the rows that will be deleted.
        VERIFICA_BD(historico::guardar(conexao, tabela));
        // seq_1_to_10003 is a virtual table of MariaDB's Sequence engine, which fills the table in
        // one statement with keys 1 to 10003.
        VERIFICA_BD(conexao.execute(QStringLiteral(
            "INSERT INTO Grande (Nome) SELECT CONCAT('nome ', seq) FROM seq_1_to_10003")));
        // Three records stay, one in the middle of the ones deleted.
        VERIFICA_BD(conexao.execute(
            QStringLiteral("DELETE FROM Grande WHERE `index` NOT IN (6000, 8000, 10003)")));
        // 1 to 10002 without 6000 and 8000 makes 10,000 keys; 10003 was not deleted and is left
        // out by the limit of the loop.
        std::vector<QByteArray> chaves;
        for (int chave = 1; chave <= 10002; ++chave)
            if (chave != 6000 && chave != 8000)
                chaves.push_back(QByteArray::number(chave));
        // Another link holds the gap between 6000 and 8000: the restore has brought back the
        // records below 6000 when it waits, in its transaction, and is then killed.
        Connection trava(servidor.configuracao());
        // Without an open transaction, autocommit would drop the lock as soon as the SELECT ended.
        // It is never committed, so the lock lasts until the server dies.
        VERIFICA_BD(trava.execute(QStringLiteral("START TRANSACTION")));
        VERIFICA_BD(trava.select(
            QStringLiteral("SELECT * FROM tabelora.Grande WHERE `index` = 7000 FOR UPDATE"), {}));
        // Written by the thread while this one polls it, hence atomic. The string falha needs no
        // such care, as it is read only after join().
        std::atomic<bool> acabou = false;
        QString falha;
        // The thread opens its own connection, and DbError is caught inside it because an
        // exception leaving a thread ends the program.
        std::thread restauracao([&] {
            try {
                Connection propria(servidor.configuracao());
                propria.execute(QStringLiteral("USE tabelora"));
                historico::restaurarExcluidos(propria, tabela, campos, chaves);
            } catch (const DbError& erro) {
                falha = erro.userText() + erro.serverMessage();  // the server went down under it
            }
            // Reached after success and after a DbError alike, so a restore that ends early also
            // ends the wait below.
            acabou = true;
        });
        Connection olhar(servidor.configuracao());
        // Waiting for a lock is not enough: trx_rows_modified > 0 shows that part of the records
        // was already written, and only then does the kill land in the middle of the work.
        const auto esperando = [&] {
            return olhar
                       .select(QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX "
                                              "WHERE trx_state = 'LOCK WAIT' AND "
                                              "trx_rows_modified > 0"),
                               {})
                       .front()
                       .front() == QByteArray("1");
        };
        QTRY_VERIFY_WITH_TIMEOUT(acabou || esperando(), 60000);
        servidor.derrubar();
        // The broken connection makes the waiting restore fail, which lets the thread finish.
        restauracao.join();
        // An empty falha would mean that the restore completed, and the count after the restart
        // would then prove nothing about an interrupted one.
        QVERIFY2(!falha.isEmpty(), "the restore ended before the server went down");
        QVERIFY2(servidor.subir(erro), qPrintable(erro));
        Connection depois(servidor.configuracao());
        // The transaction had not committed, so InnoDB rolls it back on recovery and only the
        // three records that were kept remain.
        QCOMPARE(depois.select(QStringLiteral("SELECT COUNT(*) FROM tabelora.Grande"), {})
                     .front()
                     .front(),
                 QByteArray("3"));
        // Sent again, it brings all of them back, each once.
        qint64 primeira = 0;
        qint64 segunda = 0;
        VERIFICA_BD(depois.execute(QStringLiteral("USE tabelora")));
        VERIFICA_BD(primeira = historico::restaurarExcluidos(depois, tabela, campos, chaves));
        // The same keys once more: all of them are present by now, so nothing is written and the
        // count returned is 0.
        VERIFICA_BD(segunda = historico::restaurarExcluidos(depois, tabela, campos, chaves));
        QCOMPARE(primeira, qint64(10000));
        QCOMPARE(segunda, qint64(0));
        QCOMPARE(depois.select(QStringLiteral("SELECT COUNT(*) FROM tabelora.Grande"), {})
                     .front()
                     .front(),
                 QByteArray("10003"));
    }

    // A cadastro whose history is not kept says so, in the history and in the Lixeira, and is
    // offered it; a table the server refuses to version (partitions cannot hold a foreign key)
    // keeps working without history, and the refusal is told with the server's reason.
    void cadastroSemHistorico()
    {
        // Removes the versioned Clientes made by init(); the tables below are created with plain
        // SQL, so they start without history.
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE tabelora.Cidades (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome "
            "VARCHAR(50)) ENGINE=InnoDB")));
        // The table that refers to another goes first, so that the next test can empty the
        // database.
        const auto semReferencia = qScopeGuard(
            [this] { console.execute(QStringLiteral("DROP TABLE IF EXISTS tabelora.Clientes")); });
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE tabelora.Clientes (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome "
            "VARCHAR(50), Cidade BIGINT, FOREIGN KEY (Cidade) REFERENCES Cidades (`index`)) "
            "ENGINE=InnoDB")));
        VERIFICA_BD(
            console.execute(QStringLiteral("INSERT INTO tabelora.Clientes (Nome) VALUES ('Ana')")));
        // Has no foreign key, so it is the case in which the server accepts the history.
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE tabelora.Produtos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome "
            "VARCHAR(50)) ENGINE=InnoDB")));
        // Clientes comes last on purpose: after the loop the dataset is still open on the refused
        // table, which the edit at the end relies on.
        for (const QString& cadastro : {QStringLiteral("Produtos"), QStringLiteral("Clientes")}) {
            CadastroAtual = cadastro;
            abrir();
            TFrmLixeira lixeira(dados.TblDados, modulo, mensagens, janela.get());
            QVERIFY(!lixeira.Excluidos->isEnabled());
            QVERIFY(lixeira.Situacao->text().contains(QStringLiteral("ainda não guarda")));
            TFrmHistorico historico(dados.TblDados, modulo, mensagens, janela.get());
            QVERIFY(historico.Situacao->text().contains(QStringLiteral("ainda não guarda")));
            // isHidden() tells whether the button itself was hidden, which holds even though the
            // test does not show the window.
            QVERIFY(!historico.BtnGuardar->isHidden());
            mensagens.respostas = {Mensagens::Sim};
            historico.BtnGuardar->click();
            const bool recusado = cadastro == QStringLiteral("Clientes");
            QCOMPARE(historico::situacao(console, cadastro).tipo,
                     recusado ? historico::Situacao::Tipo::NaoGuardado
                              : historico::Situacao::Tipo::Guardado);
            // After a refusal the offer stays; once the history is kept there is nothing left to
            // offer.
            QCOMPARE(historico.BtnGuardar->isHidden(), !recusado);
            if (recusado)
                QVERIFY(!mensagens.caixas.isEmpty() || !mensagens.dialogos.isEmpty());
        }
        // The refusal must not have harmed the table or the open dataset: an ordinary save still
        // goes through.
        dados.TblDados.first();
        dados.TblDados.setFieldText(1, QStringLiteral("Ana Souza"));
        VERIFICA_BD(dados.TblDados.post());
        QCOMPARE(chaves(), QStringList({"1 Ana Souza"}));
    }

private:
    // Closes what is open, in the same order as cleanup(), and builds a window for CadastroAtual,
    // whose constructor opens the dataset. A failed QVERIFY returns only from here: the test is
    // marked as failed but its next lines still run.
    void abrir()
    {
        janela.reset();
        dados.TblDados.close();
        janela = std::make_unique<TFrmCadastros>(
            dados.TblDados, modulo, mensagens, [] {}, nullptr);
        QVERIFY(dados.TblDados.isActive());
    }
    // Counts the current rows in the table itself, so it also notices when the dataset and the
    // database disagree.
    int contar()
    {
        return console.select(QStringLiteral("SELECT COUNT(*) FROM tabelora.Clientes"), {})
            .front()
            .front()
            ->toInt();
    }
    // Gives each record as key and name, such as "1 Ana", in key order, so that one comparison
    // covers which records exist, their keys and their names. Nome must be filled in every row,
    // since the value is dereferenced.
    QStringList chaves()
    {
        QStringList linhas;
        for (const BoundRow& linha :
             console.select(QStringLiteral("SELECT `index`, Nome FROM tabelora.Clientes ORDER BY "
                                           "`index`"),
                            {}))
            linhas.append(QString::fromUtf8(*linha[0] + ' ' + *linha[1]));
        return linhas;
    }

    // Members are destroyed from the last to the first, so the window goes first, then the
    // dataset, the connections and the messages it was built on. Keep this order when adding one.
    MensagensRoteirizadas mensagens;
    Connection console{configuracaoDeTeste()};
    Connection outra{configuracaoDeTeste()};
    Connection modulo{configuracaoDeTeste()};
    // Built on modulo, which must be declared before it.
    DatasetDoBanco dados_{modulo};
    // Only references, grouped so that the tests can write dados.TblDados and dados.fonte; both
    // point into dados_, which must come first.
    struct {
        DatasetDoBanco& TblDados;
        TabelaNoBanco& fonte;
    } dados{dados_, dados_.fonte};
    std::unique_ptr<TFrmCadastros> janela;
};

// The .moc is included below because a Q_OBJECT class is defined in a .cpp, where its generated
// code needs to see the class.
TABELORA_TEST_MAIN(TesteHistorico)
#include "tst_historico.moc"
