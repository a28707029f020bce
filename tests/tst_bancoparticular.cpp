#include "bancodeteste.h"
#include "bancoparticular.h"
#include "inicio.h"
#include "mensagensroteirizadas.h"
#include "tabledataset.h"
#include "tdmdados.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <thread>

namespace {

qint64 pidDoServidor(const BancoParticular& banco)
{
    QFile arquivo(banco.dados() + QStringLiteral("/mariadb.pid"));
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll().trimmed().toLongLong() : 0;
}

// Running: neither gone nor ended and waiting to be reaped.
bool vivo(qint64 pid)
{
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !estado.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linha = estado.readAll();
    return !linha.mid(linha.lastIndexOf(')')).startsWith(") Z");
}

QStringList arquivosDe(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// A socket file that nobody listens on, as a server that died leaves behind.
bool soqueteAbandonado(const QString& caminho)
{
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    qstrncpy(endereco.sun_path, QFile::encodeName(caminho).constData(), sizeof(endereco.sun_path));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool feito =
        fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&endereco), sizeof(endereco)) == 0;
    if (fd >= 0)
        ::close(fd);
    return feito;
}

}  // namespace

class TesteBancoParticular : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(pasta.isValid()); }

    // A first start makes the data folder (telling the window), a second one reuses it quickly;
    // a server already answering is used and left alone.
    void primeiraEDemaisPartidas()
    {
        BancoParticular banco(pasta.path());
        QList<bool> avisos;
        ConnectionSettings onde;
        VERIFICA_BD(onde = banco.iniciar([&](bool p) { avisos.append(p); }));
        QCOMPARE(avisos, (QList<bool>{true, false}));
        QVERIFY(banco.iniciadoAqui());
        Connection conexao(onde);
        VERIFICA_BD(conexao.execute(QStringLiteral("CREATE TABLE Fica (x INT)")));
        conexao.close();

        const qint64 pid = pidDoServidor(banco);
        {
            BancoParticular outro(pasta.path());  // a second copy on the same data is refused
            QVERIFY_THROWS_EXCEPTION(PastaEmUso, outro.iniciar([&](bool p) { avisos.append(p); }));
            QVERIFY(!outro.iniciadoAqui());
        }
        QCOMPARE(pidDoServidor(banco), pid);
        QVERIFY(vivo(pid));  // left alone by the copy that was refused
        banco.parar();
        QVERIFY(!vivo(pid));

        QElapsedTimer relogio;
        relogio.start();
        BancoParticular denovo(pasta.path());
        VERIFICA_BD(onde = denovo.iniciar([&](bool p) { avisos.append(p); }));
        qInfo("second start: %lld ms", relogio.elapsed());
        QCOMPARE(avisos.size(), 2);  // no new preparation
        Connection outra(onde);
        QCOMPARE(outra.tableNames(), QStringList{QStringLiteral("Fica")});
    }

    // Killed in the middle of a stream of saves, the server comes back at the next start with
    // every save that was reported done.
    void quedaDuranteGravacoes()
    {
        auto banco = std::make_unique<BancoParticular>(pasta.path());
        ConnectionSettings onde;
        VERIFICA_BD(onde = banco->iniciar());
        {
            Connection console(onde);
            VERIFICA_BD(console.execute(QStringLiteral(
                "CREATE TABLE Notas (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, N INT)")));
        }
        Connection conexao(onde);
        TableDataset dados(conexao);
        dados.setTableName(QStringLiteral("Notas"));
        VERIFICA_BD(dados.open());
        const qint64 pid = pidDoServidor(*banco);
        std::jthread matador([pid] {
            QThread::msleep(400);
            ::kill(pid_t(pid), SIGKILL);
        });
        QList<int> gravadas;
        int falhas = 0;
        for (int i = 1; i <= 100000 && falhas < 20; ++i) {
            try {
                dados.insert();
                dados.setFieldText(1, QString::number(i));
                dados.post();
                gravadas.append(i);
            } catch (const DbError&) {
                ++falhas;
                dados.cancel();
            }
        }
        matador.join();
        QVERIFY(!gravadas.isEmpty());
        qInfo("%lld saves reported done before the server died", qlonglong(gravadas.size()));
        banco.reset();  // like the program, it finds the server gone; nothing to stop

        BancoParticular denovo(pasta.path());
        VERIFICA_BD(onde = denovo.iniciar());
        QVERIFY(denovo.iniciadoAqui());
        Connection depois(onde);
        QList<int> achadas;
        ResultSet r = depois.query(QStringLiteral("SELECT N FROM Notas ORDER BY N"));
        while (r.next())
            achadas.append(r.text(0).toInt());
        for (int n : gravadas)
            QVERIFY2(achadas.contains(n), qPrintable(QString::number(n)));
    }

    // A server that cannot start says why and where its log is, and leaves the data as it was.
    void servidorQueNaoInicia_data()
    {
        QTest::addColumn<QString>("variavel");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("pastaNova");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("mariadbd ausente") << "TABELORA_MARIADBD"
                                          << "/nonexistent/mariadbd" << false << "mariadbd";
        QTest::newRow("instalador ausente")
            << "TABELORA_MARIADB_INSTALL_DB"
            << "/nonexistent/mariadb-install-db" << true << "mariadb-install-db";
        QTest::newRow("servidor que para") << "TABELORA_MARIADBD"
                                           << "/bin/false" << false << "parou ao iniciar";
        QTest::newRow("pasta impossível") << ""
                                          << "" << true << "não pode ser criada";
    }
    void servidorQueNaoInicia()
    {
        QFETCH(QString, variavel);
        QFETCH(QString, valor);
        QFETCH(bool, pastaNova);
        QFETCH(QString, motivo);
        QString onde = pasta.path();
        if (pastaNova && variavel.isEmpty()) {
            QFile arquivo(pasta.filePath(QStringLiteral("arquivo")));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            onde = arquivo.fileName();  // a folder cannot be made inside a file
        } else if (pastaNova) {
            onde = pasta.filePath(QStringLiteral("nova"));
        }
        const QStringList antes = arquivosDe(onde + QStringLiteral("/mariadb"));
        if (!variavel.isEmpty())
            qputenv(qPrintable(variavel), valor.toUtf8());
        const auto restaurar = qScopeGuard([&] {
            if (!variavel.isEmpty())
                qunsetenv(qPrintable(variavel));
        });
        BancoParticular banco(onde);
        try {
            banco.iniciar();
            QFAIL("a server that cannot start was reported as started");
        } catch (const DbError& erro) {
            QVERIFY2(erro.userText().contains(motivo), qPrintable(erro.userText()));
            QVERIFY2(erro.userText().contains(banco.registro()), qPrintable(erro.userText()));
        }
        QCOMPARE(arquivosDe(onde + QStringLiteral("/mariadb")), antes);
        QVERIFY(!banco.iniciadoAqui());
    }

    // The program's choice: the configured server, or its own only when none is configured.
    void escolhaDoBanco()
    {
        Configuracao configurada;  // a host configured and down: its error, nothing started
        configurada.bancoConfigurado = true;
        configurada.banco.host = QStringLiteral("127.0.0.1");
        configurada.banco.port = 9;
        configurada.banco.connectTimeout = 2;
        std::unique_ptr<BancoParticular> banco;
        QVERIFY_THROWS_EXCEPTION(DbError, abrirDados(configurada, banco));
        QVERIFY(!banco);

        Configuracao soquete;  // the test server's socket, configured
        soquete.bancoConfigurado = true;
        soquete.banco = configuracaoDeTeste();
        std::unique_ptr<TDmDados> dados;
        VERIFICA_BD(dados = abrirDados(soquete, banco));
        QVERIFY(!banco);

        Configuracao nada;  // nothing configured, and no server at the default place
        nada.banco.socket = QStringLiteral("/nonexistent/mysqld.sock");
        VERIFICA_BD(dados = abrirDados(nada, banco));
        QVERIFY(banco);
        QCOMPARE(QFileInfo(banco->soquete()).path(),
                 BancoParticular::pastaPadrao() + QStringLiteral("/run"));
        QVERIFY(dados->Conexao.tableNames().isEmpty());
        dados.reset();
        banco.reset();  // stops the server it started
    }

    // With nothing configured, the private database stands in only for a default server that is
    // absent; one that is there and refuses is reported with the reason and the settings file.
    void servidorPadraoAusenteOuQueRecusa_data()
    {
        QTest::addColumn<QString>("soquete");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QString>("erro");
        const QString doTeste = configuracaoDeTeste().socket;
        QTest::newRow("soquete abandonado")
            << pasta.filePath(QStringLiteral("abandonado.sock")) << "root"
            << "tabelora"
            << "";
        QTest::newRow("acesso negado") << doTeste << "ninguem"
                                       << "tabelora"
                                       << "recusou a conexão: Access denied for user 'ninguem'";
        QTest::newRow("banco inexistente") << doTeste << "root"
                                           << "nao_existe"
                                           << "Unknown database 'nao_existe'.\nCrie nele";
    }
    void servidorPadraoAusenteOuQueRecusa()
    {
        QFETCH(QString, soquete);
        QFETCH(QString, usuario);
        QFETCH(QString, banco);
        QFETCH(QString, erro);
        if (!QFile::exists(soquete))
            QVERIFY(soqueteAbandonado(soquete));
        Configuracao nada;
        nada.banco.socket = soquete;
        nada.banco.user = usuario;
        nada.banco.database = banco;
        std::unique_ptr<BancoParticular> particular;
        std::unique_ptr<TDmDados> dados;
        if (erro.isEmpty()) {
            VERIFICA_BD(dados = abrirDados(nada, particular));
            QVERIFY(particular);
            return;
        }
        try {
            dados = abrirDados(nada, particular);
            QFAIL("a refusing default server was passed over");
        } catch (const DbError& recusa) {
            QVERIFY2(recusa.userText().contains(erro), qPrintable(recusa.userText()));
            QVERIFY2(recusa.userText().contains(Configuracao::arquivo()),
                     qPrintable(recusa.userText()));
        }
        QVERIFY(!particular);
    }

private:
    QTemporaryDir pasta{QStringLiteral("/tmp/tbp-XXXXXX")};  // a short path for the socket
};

TABELORA_TEST_MAIN(TesteBancoParticular)
#include "tst_bancoparticular.moc"
