/*
 * Drives the backup windows as a user would, by clicking their buttons, and then checks the
 * tables, the files and the messages that result. Before each test, init() empties the copies
 * folder, makes two small tables and builds a new TDmDados. Message boxes and folder dialogs are
 * answered from a script in mensagens, which also records what was shown. Modal windows block the
 * click that opens them, so quandoAbrir() must be called first, to leave an action waiting for the
 * window.
 */
#include "bancodeteste.h"
#include "copiadobanco.h"
#include "inicio.h"
#include "listacadastros.h"
#include "mensagensroteirizadas.h"
#include "pastadecopias.h"
#include "servidordescartavel.h"
#include "tdmdados.h"
#include "tfrmcopias.h"
#include "tfrmprincipal.h"
#include "tfrmrestaurar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Runs `acao` on the window of type T once it is the one the user works in: a window that a
// handler opens after a wait comes when the wait is over.
template <typename T>
void quandoAbrir(std::function<void(T*)> acao)
{
    // Looks every 10 ms at the active modal window and lets windows of other types pass. If no T
    // comes, the timer goes on. The actions given by the tests hold references to local variables,
    // so the window has to open before the test returns.
    auto* relogio = new QTimer;
    relogio->setInterval(10);
    QObject::connect(relogio, &QTimer::timeout, [relogio, acao] {
        if (auto* janela = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the action runs: the action can open another modal window, whose
            // event loop would let this timer fire and start the action a second time.
            // deleteLater() is used because the timer is still emitting its signal.
            relogio->stop();
            relogio->deleteLater();
            acao(janela);
        }
    });
    relogio->start();
}

// Gives each row as its texts joined by "|", without the date, so a row begins with the kind of
// copy. A cell without an item adds nothing, not even a separator.
QStringList linhas(const QTableWidget* grade)
{
    QStringList texto;
    for (int l = 0; l < grade->rowCount(); ++l) {
        QStringList celulas;
        for (int c = 0; c < grade->columnCount(); ++c)
            if (const QTableWidgetItem* item = grade->item(l, c); item && c != TFrmCopias::kData)
                celulas.append(item->text());
        texto.append(celulas.join(u'|'));
    }
    return texto;
}

// Leaves two cadastros with four records in all, three in Clientes and one in Fornecedores. The
// tests rely on these numbers, as in "|2|4" and "2 cadastros, com 4 registros".
void criarClientes(Connection& conexao)
{
    esvaziarBanco(conexao);
    conexao.execute(
        QStringLiteral("CREATE TABLE Clientes (`index` BIGINT AUTO_INCREMENT PRIMARY "
                       "KEY, Nome VARCHAR(255)) COMMENT='Clientes'"));
    conexao.execute(QStringLiteral("INSERT INTO Clientes (Nome) VALUES ('Ana'), ('Bia'), ('Cid')"));
    conexao.execute(
        QStringLiteral("CREATE TABLE Fornecedores (`index` BIGINT AUTO_INCREMENT "
                       "PRIMARY KEY, Nome VARCHAR(255))"));
    conexao.execute(QStringLiteral("INSERT INTO Fornecedores (Nome) VALUES ('Dora')"));
}

// Reads the names in the order they were inserted. tabela goes into the SQL as it is, so it must
// be the table's name in the database and not the title the user sees; a NULL name reads as empty.
QStringList nomes(Connection& conexao, const QString& tabela)
{
    QStringList lidos;
    for (const BoundRow& linha :
         conexao.select(QStringLiteral("SELECT Nome FROM %1 ORDER BY `index`").arg(tabela), {}))
        lidos.append(QString::fromUtf8(linha[0].value_or(QByteArray())));
    return lidos;
}

}  // namespace

// The tests share the folder, the script of answers and console, which reads and changes the
// tables apart from the program's own connection.
class TesteFrmCopias : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The application is given this one mensagens object for the whole run. init() therefore
    // clears it by assigning to it, and what executarTabelora() shows still ends up here.
    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        app()->setMensagens(mensagens);
    }
    void init()
    {
        mensagens = {};
        // This removes the folder itself along with its files, so it has to be made again before
        // it is chosen.
        QDir(pasta.path()).removeRecursively();
        QVERIFY(QDir().mkpath(pasta.path()));
        PastaDeCopias::escolher(pasta.path());
        VERIFICA_BD(criarClientes(console));
        VERIFICA_BD(dados = std::make_unique<TDmDados>(configuracaoDeTeste()));
    }
    // The chosen folder and the automatic copies are settings that outlive a window, so they are
    // put back after each test, even a failed one. Otherwise the next test would start from the
    // choices of this one.
    void cleanup()
    {
        PastaDeCopias::escolher(PastaDeCopias::padrao());
        PastaDeCopias::setAutomaticas(false, false);
    }

    // The copies newest first with their kind, size, cadastros and records, one that cannot be
    // read said so; "Fazer uma cópia agora" adds one, chosen in the list.
    void listaECopiaAgora()
    {
        Connection ligacao(configuracaoDeTeste());
        // A fixed date, one day before that of the damaged file below, makes the order of the list
        // certain.
        VERIFICA_BD(copiarBanco(ligacao, PastaDeCopias(), TipoDeCopia::Automatica,
                                QDateTime(QDate(2025, 3, 13), QTime(18, 0))));
        // The name is a proper one, with a date and a kind, and just the content is wrong. The
        // list can thus still place the file and call it "Feita por você", with an error text
        // where the numbers would be.
        QFile estragada(QDir(pasta.path())
                            .filePath(nomeDoArquivo({QDateTime(QDate(2025, 3, 14), QTime(8, 0)),
                                                     TipoDeCopia::Manual})));
        QVERIFY(estragada.open(QIODevice::WriteOnly));
        // Twelve bytes in UTF-8, since ã and é take two each; the list must show "12 bytes".
        estragada.write("não é gzip");
        estragada.close();
        TFrmCopias janela(*dados, true, mensagens, [] {});
        janela.show();
        QVERIFY(janela.LblPasta->text().contains(QDir::toNativeSeparators(pasta.path())));
        QVERIFY(janela.ChkAutomaticas->isChecked());
        // No row is chosen yet, so there is nothing to restore.
        QVERIFY(!janela.BtnRestaurar->isEnabled());
        const QStringList antes = linhas(janela.GridCopias);
        QCOMPARE(antes.size(), 2);
        QVERIFY2(antes[0].startsWith(QStringLiteral("Feita por você|12 bytes|O arquivo")),
                 qPrintable(antes[0]));
        QVERIFY2(antes[1].startsWith(QStringLiteral("Automática|")) && antes[1].endsWith("|2|4"),
                 qPrintable(antes[1]));

        janela.BtnCopiarAgora->click();
        QCOMPARE(mensagens.caixas.size(), 1);
        QVERIFY(mensagens.caixas[0].texto.startsWith(QStringLiteral("Cópia de segurança feita: ")));
        QCOMPARE(janela.GridCopias->rowCount(), 3);
        const QList<QTableWidgetItem*> escolhida = janela.GridCopias->selectedItems();
        QVERIFY(!escolhida.isEmpty());
        // The message is "Cópia de segurança feita: ", 26 characters, followed by the file, so
        // mid(26) leaves the path to compare with the chosen row.
        QCOMPARE(janela.arquivoDaLinha(escolhida.first()->row()),
                 mensagens.caixas[0].texto.mid(26));
        QVERIFY(linhas(janela.GridCopias)[escolhida.first()->row()].startsWith(
            QStringLiteral("Feita por você|")));
        QVERIFY(janela.BtnRestaurar->isEnabled());
    }

    // Another folder is kept for the next runs; one that cannot be written is refused at once.
    void escolherPasta()
    {
        TFrmCopias janela(*dados, true, mensagens, [] {});
        janela.show();
        const QString pendrive = pasta.filePath(QStringLiteral("pendrive"));
        QVERIFY(QDir().mkpath(pendrive));
        // The answers of the folder dialog, used in order: the first click gets a folder that does
        // not exist, the second one that does.
        mensagens.arquivos = {pasta.filePath(QStringLiteral("sumiu")), pendrive};
        janela.BtnEscolherPasta->click();
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY(mensagens.dialogos[0].texto.contains(QStringLiteral("não foi encontrada")));
        // The refused choice must leave the old folder in force, or later copies would go to a
        // place that is not there.
        QCOMPARE(PastaDeCopias::escolhida(), pasta.path());
        janela.BtnEscolherPasta->click();
        QCOMPARE(PastaDeCopias::escolhida(), pendrive);
        QVERIFY(janela.LblPasta->text().contains(QDir::toNativeSeparators(pendrive)));
    }

    // On a network server the copies are the user's choice, off at first; a user who may not
    // read the whole database is told so, and offered no copy.
    void servidorDaRede()
    {
        {
            // The false marks a server that is not the private one. In its own block, so that this
            // window is gone before the second part begins.
            TFrmCopias janela(*dados, false, mensagens, [] {});
            janela.show();
            QVERIFY(!janela.ChkAutomaticas->isChecked());
            QVERIFY(janela.ChkAutomaticas->isEnabled());
            janela.ChkAutomaticas->click();
            QVERIFY(PastaDeCopias::automaticas(false));
        }
        ServidorDescartavel rede;
        // Listening without naming a port makes the system pick a free one. The socket is closed
        // again before the server starts, because the server has to bind that same port.
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost);
        const quint16 porta = livre.serverPort();
        livre.close();
        rede.rede = {QStringLiteral("--port=%1").arg(porta),
                     QStringLiteral("--bind-address=127.0.0.1")};
        QString erro;
        QVERIFY2(rede.iniciar(erro), qPrintable(erro));
        Connection root(rede.configuracao());
        VERIFICA_BD(root.execute(QStringLiteral("CREATE TABLE tabelora.Clientes (x INT)")));
        VERIFICA_BD(root.execute(QStringLiteral("CREATE USER ana@'127.0.0.1' IDENTIFIED BY 's'")));
        // Rights on one table, and not on the whole database, are what makes a full copy
        // impossible for this user.
        VERIFICA_BD(root.execute(
            QStringLiteral("GRANT SELECT, INSERT ON tabelora.Clientes TO ana@'127.0.0.1'")));
        ConnectionSettings ana;
        ana.host = QStringLiteral("127.0.0.1");
        ana.port = porta;
        ana.user = QStringLiteral("ana");
        ana.password = QStringLiteral("s");
        TDmDados daRede(ana);
        TFrmCopias janela(daRede, false, mensagens, [] {});
        janela.show();
        // The first block turned the automatic copies on for network servers, yet the box must be
        // off and disabled here: missing rights count for more than the stored choice.
        QVERIFY(!janela.ChkAutomaticas->isChecked());
        QVERIFY(!janela.ChkAutomaticas->isEnabled());
        QVERIFY(!janela.BtnCopiarAgora->isEnabled());
        QVERIFY2(janela.LblAutomaticas->text().contains(QStringLiteral("não pode ler todos")),
                 qPrintable(janela.LblAutomaticas->text()));
    }

    // A copy of the list: the preview shows each cadastro with its records there and now; one
    // replaces the cadastro, one comes back under another name (refused while it clashes), and
    // the main list is read again.
    void restaurarPelaJanela()
    {
        Connection ligacao(configuracaoDeTeste());
        CopiaFeita copia;
        VERIFICA_BD(copia = copiarBanco(ligacao, PastaDeCopias(), TipoDeCopia::Manual,
                                        QDateTime(QDate(2025, 3, 13), QTime(18, 0))));
        // Both changes come after the copy, so the copy and the database differ: Clientes has 3
        // records there and 2 now, and Fornecedores has Dora there and Eva now.
        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Clientes WHERE Nome = 'Bia'")));
        VERIFICA_BD(console.execute(QStringLiteral("UPDATE Fornecedores SET Nome = 'Eva'")));
        int listasLidas = 0;
        TFrmCopias janela(*dados, true, mensagens, [&] { ++listasLidas; });
        janela.show();
        janela.GridCopias->selectRow(0);
        QStringList previa;
        // Set up before the click on BtnRestaurar further down, which does not return until this
        // window is closed. The preview is collected here and compared after that.
        quandoAbrir<TFrmRestaurar>([&](TFrmRestaurar* escolha) {
            for (int l = 0; l < escolha->GridCadastros->rowCount(); ++l)
                previa.append(
                    escolha->GridCadastros->item(l, TFrmRestaurar::kCadastro)->text() + u'|' +
                    escolha->GridCadastros->item(l, TFrmRestaurar::kNaCopia)->text() + u'|' +
                    escolha->GridCadastros->item(l, TFrmRestaurar::kAgora)->text());
            // Row 1 is Fornecedores; Clientes, in row 0, keeps the default, which is to replace
            // it.
            auto* como = qobject_cast<QComboBox*>(
                escolha->GridCadastros->cellWidget(1, TFrmRestaurar::kComo));
            como->setCurrentIndex(TFrmRestaurar::kOutroNomeEscolhido);
            QTableWidgetItem* outroNome =
                escolha->GridCadastros->item(1, TFrmRestaurar::kOutroNome);
            QCOMPARE(outroNome->text(), QStringLiteral("Fornecedores da cópia"));
            outroNome->setText(QStringLiteral("clientes"));
            escolha->BtnRestaurar->click();  // refused: the server takes it for Clientes
            // A refused name leaves the window open with its choices, so the user can correct it
            // and try again, as the next lines do.
            QVERIFY(escolha->isVisible());
            outroNome->setText(QStringLiteral("Fornecedores antigos"));
            escolha->BtnRestaurar->click();
        });
        // One answer is enough: the question asks about replacing Clientes alone, since
        // Fornecedores comes back under another name and overwrites nothing.
        mensagens.respostas = {Mensagens::Sim};
        janela.BtnRestaurar->click();
        QCOMPARE(previa, (QStringList{"Clientes|3|2 registros", "Fornecedores|1|1 registros"}));
        // The first box is the refusal of "clientes", the second the final result.
        QCOMPARE(mensagens.caixas.size(), 2);
        QVERIFY2(mensagens.caixas[0].texto.contains(
                     QStringLiteral("Já existe um cadastro chamado Clientes")),
                 qPrintable(mensagens.caixas[0].texto));
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY(mensagens.dialogos[0].texto.startsWith(
            QStringLiteral("Os cadastros Clientes serão substituídos")));
        QVERIFY2(mensagens.caixas[1].texto.startsWith(
                     QStringLiteral("Cópia restaurada: 2 cadastros, com 4 registros.")),
                 qPrintable(mensagens.caixas[1].texto));
        // Read once, after the restore that worked; the refused attempt must not cause a reading.
        QCOMPARE(listasLidas, 1);
        QCOMPARE(nomes(console, QStringLiteral("Clientes")), (QStringList{"Ana", "Bia", "Cid"}));
        // The present Fornecedores keeps its later change, while the copy's record stands in its
        // own table. The space typed in the new name is an underscore in the table's name.
        QCOMPARE(nomes(console, QStringLiteral("Fornecedores")), QStringList{"Eva"});
        QCOMPARE(nomes(console, QStringLiteral("Fornecedores_antigos")), QStringList{"Dora"});
        // The copy made before is in the list too.
        QVERIFY(linhas(janela.GridCopias)
                    .first()
                    .startsWith(QStringLiteral("Antes de uma restauração|")));
    }

    // A first start on a new computer, whose documents folder holds copies brought from the
    // old one, offers to restore one; the copy chosen comes back into the private database.
    void primeiraPartidaOfereceRestaurar()
    {
        VERIFICA_BD(copiarBanco(console, PastaDeCopias(PastaDeCopias::padrao()),
                                TipoDeCopia::Automatica, QDateTime::currentDateTime()));
        // init() chose the temporary folder; the offer has to find the copies in the standard one,
        // as on a new computer.
        PastaDeCopias::escolher(PastaDeCopias::padrao());
        // The copies are in the standard folder, outside the temporary one, so they are removed
        // here even when a check fails.
        const auto semCopias =
            qScopeGuard([] { QDir(PastaDeCopias::padrao()).removeRecursively(); });
        QTemporaryDir dadosNovos;
        const QByteArray antes = qgetenv("XDG_DATA_HOME");
        // An empty data folder makes this look like a first start. The guards undo things in
        // reverse order, so the variable is restored before dadosNovos is deleted.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dadosNovos.path()));
        const auto voltar = qScopeGuard([&] { qputenv("XDG_DATA_HOME", antes); });
        Configuracao nada;
        // No server answers at this socket, so the program has to turn to its private database.
        nada.banco.socket = QStringLiteral("/nonexistent/mysqld.sock");
        QStringList naLista;
        quandoAbrir<TFrmCopias>([&](TFrmCopias* copias) {
            copias->GridCopias->selectRow(0);
            // The inner wait has to be in place before the click on BtnRestaurar, because that
            // click returns once the restore window is closed. The list of the main window is read
            // after that.
            quandoAbrir<TFrmRestaurar>(
                [](TFrmRestaurar* escolha) { escolha->BtnRestaurar->click(); });
            copias->BtnRestaurar->click();
            copias->BtnFechar->click();
            for (int i = 0; i < FrmPrincipal->ListBox1->count(); ++i)
                naLista.append(FrmPrincipal->ListBox1->item(i)->text());
            // Ends the program. executarTabelora() below runs until then, so without this the test
            // would hang.
            FrmPrincipal->menusair->trigger();
        });
        // The single yes accepts the offer to restore a copy.
        mensagens.respostas = {Mensagens::Sim};
        QCOMPARE(executarTabelora(*app(), nada, pasta.filePath(QStringLiteral("trava"))), 0);
        QVERIFY(!mensagens.dialogos.isEmpty());
        QVERIFY2(mensagens.dialogos[0].texto.contains(
                     QStringLiteral("Restaurar uma cópia de segurança?")),
                 qPrintable(mensagens.dialogos[0].texto));
        QCOMPARE(naLista, (QStringList{"Clientes", "Fornecedores"}));
        // value(0) gives an empty entry when there is no box, so the failure text can be built in
        // that case too.
        QVERIFY2(mensagens.caixas.size() == 1 &&
                     mensagens.caixas[0].texto.startsWith(QStringLiteral("Cópia restaurada")),
                 qPrintable(mensagens.caixas.value(0).texto));
    }

private:
    QTemporaryDir pasta;
    MensagensRoteirizadas mensagens;
    Connection console{configuracaoDeTeste()};
    // Built anew by init() for each test, after the tables exist, so no test sees what an earlier
    // one had read.
    std::unique_ptr<TDmDados> dados;
};

TABELORA_TEST_MAIN(TesteFrmCopias)
#include "tst_frmcopias.moc"
