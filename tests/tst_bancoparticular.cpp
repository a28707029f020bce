#include "bancodeteste.h"
#include "bancoparticular.h"
#include "datasetdobanco.h"
#include "inicio.h"
#include "mensagensroteirizadas.h"
#include "tabledataset.h"
#include "tdmdados.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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

// What under `pasta` (itself included) another user could read or enter: a folder other than
// 0700, a file with any bit for the group or others. Links are not followed.
QStringList abertosAOutros(const QString& pasta)
{
    QStringList abertos;
    QStringList caminhos{pasta};
    QDirIterator todos(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (todos.hasNext())
        caminhos.append(todos.next());
    for (const QString& caminho : std::as_const(caminhos)) {
        struct stat dados = {};
        if (::lstat(QFile::encodeName(caminho).constData(), &dados) != 0 || S_ISLNK(dados.st_mode))
            continue;
        if (S_ISDIR(dados.st_mode) ? (dados.st_mode & 07777) != 0700 : (dados.st_mode & 077) != 0)
            abertos.append(QStringLiteral("%1 %2").arg(caminho).arg(dados.st_mode & 07777, 0, 8));
    }
    return abertos;
}

// Every folder and file under `pasta` opened to the group and to others.
void afrouxar(const QString& pasta)
{
    QDirIterator todos(pasta, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (todos.hasNext()) {
        const QFileInfo item(todos.next());
        if (!item.isSymLink())
            ::chmod(QFile::encodeName(item.filePath()).constData(), item.isDir() ? 0775 : 0664);
    }
    ::chmod(QFile::encodeName(pasta).constData(), 0755);
}

QStringList arquivosDe(const QString& pasta)
{
    return QDir(pasta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// A program standing in for one of the server's, which writes a line to its log and fails.
QString programaQueFalha(const QString& pasta, const QString& linha)
{
    QFile programa(pasta + QStringLiteral("/falha.sh"));
    if (!programa.open(QIODevice::WriteOnly))
        return {};
    programa.write(QStringLiteral("#!/bin/sh\necho '%1' >&2\nexit 1\n").arg(linha).toUtf8());
    programa.setPermissions(programa.permissions() | QFile::ExeOwner);
    return programa.fileName();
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

    // The data folder is the user's alone, made fresh under a umask that lets the group read, or
    // found loosened (as older versions left it): the server's redo log holds the records.
    void pastaSoDoUsuario()
    {
        QTemporaryDir propria;
        const QString dados = propria.filePath(QStringLiteral("tabelora"));
        const mode_t mascara = ::umask(002);
        const auto restaurar = qScopeGuard([mascara] { ::umask(mascara); });
        for (const bool afrouxada : {false, true}) {
            if (afrouxada)
                afrouxar(dados);
            BancoParticular banco(dados);
            ConnectionSettings onde;
            VERIFICA_BD(onde = banco.iniciar());
            Connection conexao(onde);
            VERIFICA_BD(conexao.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS T (x TEXT)")));
            VERIFICA_BD(conexao.execute(QStringLiteral("INSERT INTO T VALUES ('segredo')")));
            QVERIFY(QFile::exists(banco.dados() + QStringLiteral("/ib_logfile0")));
            QCOMPARE(abertosAOutros(dados), QStringList());
        }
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
        DatasetDoBanco dados(conexao);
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

    // A server that cannot start says why and, once one of the server's programs ran, where its
    // log is and what they wrote there while they tried (nothing older); the data is left as it
    // was.
    void servidorQueNaoInicia_data()
    {
        QTest::addColumn<QString>("variavel");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<bool>("programaRodou");
        QTest::addColumn<QString>("registro");
        const QString linha = QStringLiteral("[ERROR] o servidor de teste falhou");
        const QString queFalha = programaQueFalha(pasta.path(), linha);
        QTest::newRow("mariadbd ausente") << "TABELORA_MARIADBD"
                                          << "/nonexistent/mariadbd"
                                          << "preparada"
                                          << "mariadbd" << false << "";
        QTest::newRow("instalador ausente") << "TABELORA_MARIADB_INSTALL_DB"
                                            << "/nonexistent/mariadb-install-db"
                                            << "nova"
                                            << "mariadb-install-db" << false << "";
        QTest::newRow("servidor que para") << "TABELORA_MARIADBD"
                                           << "/bin/false"
                                           << "preparada"
                                           << "parou ao iniciar" << true << "";
        QTest::newRow("servidor que para e diz por quê")
            << "TABELORA_MARIADBD" << queFalha << "preparada"
            << "parou ao iniciar" << true << linha;
        QTest::newRow("instalação que falha e diz por quê")
            << "TABELORA_MARIADB_INSTALL_DB" << queFalha << "nova"
            << "preparação dos dados falhou" << true << linha;
        QTest::newRow("pasta impossível") << ""
                                          << ""
                                          << "arquivo no caminho"
                                          << "não pode ser criada" << false << "";
        QTest::newRow("pasta de dados pela metade")
            << ""
            << ""
            << "pela metade"
            << "está incompleta: tem arquivos, mas não a subpasta mysql. Mova-a" << false << "";
        QTest::newRow("soquete longo demais")
            << ""
            << ""
            << "funda"
            << "bytes, mais que os 107 que o sistema aceita" << false << "";
    }
    void servidorQueNaoInicia()
    {
        QFETCH(QString, variavel);
        QFETCH(QString, valor);
        QFETCH(QString, onde);
        QFETCH(QString, motivo);
        QFETCH(bool, programaRodou);
        QFETCH(QString, registro);
        QString pastaDoBanco = pasta.path();
        QString pastaDeExecucao = pasta.path();
        if (onde == QLatin1String("nova")) {
            pastaDoBanco = pasta.filePath(QStringLiteral("nova"));
        } else if (onde == QLatin1String("arquivo no caminho")) {
            QFile arquivo(pasta.filePath(QStringLiteral("arquivo")));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            pastaDoBanco = arquivo.fileName() + QStringLiteral("/tabelora");
        } else if (onde == QLatin1String("pela metade")) {
            pastaDoBanco = pasta.filePath(QStringLiteral("metade"));
            QVERIFY(QDir().mkpath(pastaDoBanco + QStringLiteral("/mariadb")));
            QFile tabela(pastaDoBanco + QStringLiteral("/mariadb/ibdata1"));
            QVERIFY(tabela.open(QIODevice::WriteOnly));
        } else if (onde == QLatin1String("funda")) {
            pastaDeExecucao = pasta.filePath(QString(100, u'f'));
            pastaDoBanco = pastaDeExecucao + QStringLiteral("/tabelora");
        }
        const QStringList antes = arquivosDe(pastaDoBanco + QStringLiteral("/mariadb"));
        if (!variavel.isEmpty())
            qputenv(qPrintable(variavel), valor.toUtf8());
        const auto restaurar = qScopeGuard([&] {
            if (!variavel.isEmpty())
                qunsetenv(qPrintable(variavel));
        });
        BancoParticular banco(pastaDoBanco, pastaDeExecucao);
        try {
            banco.iniciar();
            QFAIL("a server that cannot start was reported as started");
        } catch (const ErroDoBancoParticular& erro) {
            QVERIFY2(erro.userText().contains(motivo), qPrintable(erro.userText()));
            QCOMPARE(erro.userText().contains(banco.registro()), programaRodou);
            if (registro.isEmpty())
                QVERIFY2(erro.registroRecente().isEmpty(), qPrintable(erro.registroRecente()));
            else
                QVERIFY2(erro.registroRecente().endsWith(registro),
                         qPrintable(erro.registroRecente()));
        }
        QCOMPARE(arquivosDe(pastaDoBanco + QStringLiteral("/mariadb")), antes);
        QVERIFY(!banco.iniciadoAqui());
    }

    // A data folder too deep for a socket address gets its socket in a short folder of the
    // user's runtime folder, which only the user can enter.
    void soqueteForaDeUmaPastaFunda()
    {
        const QString pastaDoBanco = pasta.filePath(QString(100, u'f') + QStringLiteral("/ok"));
        QTemporaryDir execucao;
        BancoParticular banco(pastaDoBanco, execucao.path());
        ConnectionSettings onde;
        VERIFICA_BD(onde = banco.iniciar());
        QVERIFY2(onde.socket.startsWith(execucao.path() + QStringLiteral("/tabelora-")),
                 qPrintable(onde.socket));
        QCOMPARE(QFileInfo(QFileInfo(onde.socket).path()).permissions() & 0x0077, 0);
        Connection conexao(onde);
        VERIFICA_BD(conexao.execute(QStringLiteral("CREATE TABLE Funda (x INT)")));
    }

    // A folder the program may not write in is named as such, before any server program runs.
    // Root writes anywhere, so as root each case runs again as the user nobody.
    void pastaSemGravacao_data()
    {
        QTest::addColumn<QString>("dentro");
        QTest::newRow("pasta de dados do usuário") << "tabelora";
        QTest::newRow("pasta do programa") << "";
    }
    void pastaSemGravacao()
    {
        QFETCH(QString, dentro);
        if (geteuid() == 0) {
            QProcess comoNobody;
            QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
            ambiente.insert(QStringLiteral("HOME"), QStringLiteral("/tmp"));
            ambiente.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            comoNobody.setProcessEnvironment(ambiente);
            comoNobody.setProcessChannelMode(QProcess::MergedChannels);
            comoNobody.start(
                QStringLiteral("setpriv"),
                {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                 QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
                 QStringLiteral("pastaSemGravacao:") + QString::fromUtf8(QTest::currentDataTag())});
            QVERIFY(comoNobody.waitForFinished(60000));
            QVERIFY2(comoNobody.exitCode() == 0, comoNobody.readAll().constData());
            return;
        }
        QTemporaryDir propria;
        const QString fechada = propria.filePath(QStringLiteral("fechada"));
        QVERIFY(QDir().mkpath(fechada));
        QVERIFY(QFile::setPermissions(fechada, QFile::ReadOwner | QFile::ExeOwner));
        const auto reabrir = qScopeGuard([&] {
            QFile::setPermissions(fechada, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        BancoParticular banco(dentro.isEmpty() ? fechada : fechada + u'/' + dentro, propria.path());
        try {
            banco.iniciar();
            QFAIL("a folder without write permission was reported as usable");
        } catch (const ErroDoBancoParticular& erro) {
            QVERIFY2(erro.userText().contains(
                         QStringLiteral("não é possível gravar na pasta %1 (").arg(fechada)),
                     qPrintable(erro.userText()));
        }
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
