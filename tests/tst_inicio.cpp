#include "bancodeteste.h"
#include "inicio.h"
#include "instanceguard.h"
#include "listacadastros.h"
#include "mensagensroteirizadas.h"
#include "resultset.h"
#include "tdmdados.h"
#include "tfrmprincipal.h"

#include <signal.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTranslator>

namespace {

// Whether process `pid` holds a lock on `path`, as the kernel lists it, without touching the
// lock ourselves.
bool travadoPor(const QString& path, qint64 pid)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    QFile locks(QStringLiteral("/proc/locks"));
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QString inode = QStringLiteral(":%1").arg(info.st_ino);
    for (const QByteArray& linha : locks.readAll().split('\n')) {
        const QStringList campos = QString::fromLatin1(linha).simplified().split(QLatin1Char(' '));
        if (campos.size() > 5 && campos[1] == QLatin1String("FLOCK") &&
            campos[4] == QString::number(pid) && campos[5].endsWith(inode))
            return true;
    }
    return false;
}

// The mariadbd processes that work on the data folder `dados`.
int servidoresSobre(const QString& dados)
{
    const QByteArray argumento = QFile::encodeName(QStringLiteral("--datadir=") + dados);
    int servidores = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile linha(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (linha.open(QIODevice::ReadOnly) && linha.readAll().split('\0').contains(argumento))
            ++servidores;
    }
    return servidores;
}

bool responde(const ConnectionSettings& onde)
{
    try {
        Connection teste(onde);
        teste.open();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

int contar(Connection& conexao, const QString& tabela)
{
    ResultSet r = conexao.query(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    return r.next() ? r.text(0).toInt() : -1;
}

// Nothing configured, and no server where the client library looks by default.
Configuracao nadaConfigurado()
{
    Configuracao c;
    c.banco.socket = QStringLiteral("/nonexistent/mysqld.sock");
    return c;
}

// The environment of a copy of the program with nothing configured, its private data in
// `dados` and its own runtime folder.
QProcessEnvironment ambienteSemConfiguracao(const QString& dados, const QString& execucao,
                                            const QString& configuracao)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const QString& variavel : ambiente.keys())
        if (variavel.startsWith(QLatin1String("TABELORA_DB_")))
            ambiente.remove(variavel);
    ambiente.insert(QStringLiteral("MYSQL_UNIX_PORT"), QStringLiteral("/nonexistent/mysqld.sock"));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), dados);
    ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), execucao);
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), configuracao);
    return ambiente;
}

// Sets an environment variable until the object ends.
class VariavelTemporaria {
public:
    VariavelTemporaria(const char* nome, const QByteArray& valor)
        : nome_(nome), antes_(qgetenv(nome)), existia_(qEnvironmentVariableIsSet(nome))
    {
        qputenv(nome, valor);
    }
    ~VariavelTemporaria()
    {
        if (existia_)
            qputenv(nome_, antes_);
        else
            qunsetenv(nome_);
    }
    VariavelTemporaria(const VariavelTemporaria&) = delete;
    VariavelTemporaria& operator=(const VariavelTemporaria&) = delete;

private:
    const char* nome_;
    QByteArray antes_;
    bool existia_;
};

Configuracao semServidor()
{
    Configuracao c;
    c.bancoConfigurado = true;
    c.banco = configuracaoDeTeste();
    c.banco.host.clear();
    c.banco.socket = QStringLiteral("/nonexistent/mariadb.sock");
    return c;
}

}  // namespace

Q_DECLARE_METATYPE(Configuracao)

class TesteInicio : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The English translation is built from the texts' file and carried inside the program.
    void traducaoInglesaEmbutida()
    {
        QTranslator ingles;
        QVERIFY(ingles.load(QStringLiteral(":/traducoes/tabelora_en.qm")));
        QCOMPARE(ingles.translate("Mensagens", "&Sim"), QStringLiteral("&Yes"));
    }

    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        app()->setMensagens(mensagens);
    }
    void init() { mensagens = {}; }

    // While one copy runs, another is refused with one box and exit code 0, without touching
    // the database; a copy killed outright leaves nothing behind that blocks the next start.
    void segundaCopiaRecusadaEKillNaoTrava()
    {
        QProcess primeira;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), pasta.path());
        primeira.setProcessEnvironment(ambiente);
        primeira.start(QStringLiteral(TABELORA_EXECUTAVEL));
        QVERIFY(primeira.waitForStarted());
        const QString trava = pasta.filePath(QStringLiteral("InstanciaIniciada.lock"));
        QTRY_VERIFY_WITH_TIMEOUT(travadoPor(trava, primeira.processId()), 10000);

        QCOMPARE(executarTabelora(*app(), semServidor(), trava), 0);
        QCOMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(mensagens.caixas[0].texto,
                 QStringLiteral("Atenção! O software já está em execução!"));
        QCOMPARE(mensagens.caixas[0].titulo, QStringLiteral("Atenção"));
        QCOMPARE(mensagens.caixas[0].icone, Mensagens::Icone::Informacao);
        QCOMPARE(primeira.state(), QProcess::Running);

        ::kill(pid_t(primeira.processId()), SIGKILL);
        QVERIFY(primeira.waitForFinished());
        // A child forked at the moment of the kill holds the descriptor until it runs its
        // program, which closes it.
        QTRY_VERIFY_WITH_TIMEOUT(!InstanceGuard(trava).anotherCopyRuns(), 5000);
    }

    // --help and --version answer on the standard output and end, touching neither the lock,
    // the database nor the display. Qt's own options (a desktop's session restore, a style) are
    // left to Qt, never refused.
    void linhaDeComando_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<int>("codigo");
        QTest::newRow("--version") << "--version"
                                   << "Tabelora 0.1, compilação de 29/12/2014\n"
                                   << 0;
        QTest::newRow("-h") << "-h"
                            << "Uso: " << 0;
        QTest::newRow("--help") << "--help"
                                << "Uso: " << 0;
        QTest::newRow("desconhecida") << "--bla"
                                      << "" << 1;
        QTest::newRow("opções do Qt") << "-session 1a2b -style=Fusion -reverse --version"
                                      << "Tabelora 0.1" << 0;
        QTest::newRow("opções do Qt e ajuda") << "-platform xcb -display :7 --help"
                                              << "Uso: " << 0;
    }
    void linhaDeComando()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, resposta);
        QFETCH(int, codigo);
        QTemporaryDir tempo;
        QProcess programa;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("XDG_RUNTIME_DIR"), tempo.path());
        ambiente.insert(QStringLiteral("TABELORA_DB_SOCKET"), QStringLiteral("/nonexistent.sock"));
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("sem-tela"));
        ambiente.remove(QStringLiteral("DISPLAY"));
        programa.setProcessEnvironment(ambiente);
        programa.start(QStringLiteral(TABELORA_EXECUTAVEL), opcao.split(u' '));
        QVERIFY(programa.waitForFinished(10000));
        QCOMPARE(programa.exitCode(), codigo);
        const QString saida = QString::fromUtf8(programa.readAllStandardOutput());
        QVERIFY2(resposta.isEmpty() ? saida.isEmpty() : saida.startsWith(resposta),
                 qPrintable(saida));
        if (resposta.isEmpty())
            QVERIFY(programa.readAllStandardError().contains("bla"));
        if (opcao.endsWith(u'h') || opcao.endsWith(QStringLiteral("help")))
            QVERIFY(saida.contains(QStringLiteral("--version")));
        QVERIFY(!QFile::exists(tempo.filePath(QStringLiteral("InstanciaIniciada.lock"))));
    }

    // The language chosen is the one the next start speaks, from its first words.
    void idiomaEscolhidoValeNaProximaPartida()
    {
        Configuracao::salvarPreferencia(QStringLiteral("idioma"), QStringLiteral("en"));
        const auto voltar = qScopeGuard([] {
            Configuracao::salvarPreferencia(QStringLiteral("idioma"), QStringLiteral("pt_BR"));
        });
        QProcess programa;
        programa.start(QStringLiteral(TABELORA_EXECUTAVEL), {QStringLiteral("--help")});
        QVERIFY(programa.waitForFinished(10000));
        const QString saida = QString::fromUtf8(programa.readAllStandardOutput());
        QVERIFY2(saida.startsWith(QStringLiteral("Usage: ")) &&
                     saida.contains(QStringLiteral("Shows this help and exits.")),
                 qPrintable(saida));
    }

    void travaInacessivelRodaSemGuarda()
    {
        const InstanceGuard semArquivo(QStringLiteral("/nonexistent/folder/trava.lock"));
        QVERIFY(!semArquivo.anotherCopyRuns());
    }

    void servidorInalcancavelEncerraComCodigo1_data()
    {
        QTest::addColumn<Configuracao>("configuracao");
        QTest::addColumn<QString>("mensagemDoServidor");
        QTest::newRow("servidor parado") << semServidor() << "Can't connect";
        Configuracao senhaErrada;
        senhaErrada.bancoConfigurado = true;
        senhaErrada.banco = configuracaoDeTeste();
        senhaErrada.banco.password = QStringLiteral("não é esta");
        QTest::newRow("acesso negado") << senhaErrada << "Access denied";
    }
    void servidorInalcancavelEncerraComCodigo1()
    {
        QFETCH(Configuracao, configuracao);
        QFETCH(QString, mensagemDoServidor);
        QCOMPARE(executarTabelora(*app(), configuracao, travaDoTeste()), 1);
        QCOMPARE(mensagens.caixas.size(), 1);
        const auto& caixa = mensagens.caixas[0];
        QCOMPARE(caixa.titulo, QStringLiteral("Application Error"));
        QCOMPARE(caixa.icone, Mensagens::Icone::Pare);
        const QStringList linhas = caixa.texto.split(QLatin1Char('\n'));
        QCOMPARE(linhas.size(), 2);
        QVERIFY(linhas[0].contains(QStringLiteral("tst_inicio")));
        QVERIFY2(linhas[1].startsWith(mensagemDoServidor), qPrintable(linhas[1]));
        QVERIFY(linhas[1].endsWith(QLatin1Char('.')));
        if (!configuracao.banco.password.isEmpty())
            QVERIFY(!caixa.texto.contains(configuracao.banco.password));
        QCOMPARE(FrmPrincipal, nullptr);
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().cbegin(),
                             QApplication::topLevelWidgets().cend(),
                             [](QWidget* w) { return w->isVisible(); }));
    }

    // Any key of the settings file's [banco] group, or any TABELORA_DB_* variable, names the
    // server to use; only with none of them may the program bring its own.
    void configuradoPorQualquerChaveDoBanco_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QByteArray>("variavel");
        QTest::addColumn<bool>("configurado");
        QTest::newRow("nada") << QByteArray() << QByteArray() << false;
        QTest::newRow("só o usuário no arquivo")
            << QByteArray("[banco]\nusuario=ana\n") << QByteArray() << true;
        QTest::newRow("só a senha no arquivo")
            << QByteArray("[banco]\nsenha=x\n") << QByteArray() << true;
        QTest::newRow("só a editora no arquivo")
            << QByteArray("[editora]\nsite=http://a.example\n") << QByteArray() << false;
        QTest::newRow("só um tempo no ambiente")
            << QByteArray() << QByteArray("TABELORA_DB_CONNECT_TIMEOUT") << true;
    }
    void configuradoPorQualquerChaveDoBanco()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QByteArray, variavel);
        QFETCH(bool, configurado);
        QHash<QString, QByteArray> guardadas;
        for (const QString& v : QProcessEnvironment::systemEnvironment().keys())
            if (v.startsWith(QLatin1String("TABELORA_DB_")))
                guardadas.insert(v, qgetenv(qPrintable(v)));
        const auto restaurar = qScopeGuard([&] {
            QFile::remove(Configuracao::arquivo());
            if (!variavel.isEmpty())
                qunsetenv(variavel.constData());
            for (auto v = guardadas.cbegin(); v != guardadas.cend(); ++v)
                qputenv(qPrintable(v.key()), v.value());
        });
        for (const QString& v : guardadas.keys())
            qunsetenv(qPrintable(v));
        QCOMPARE(Configuracao::arquivo(), qEnvironmentVariable("XDG_CONFIG_HOME") +
                                              QStringLiteral("/Orvalen/Tabelora.conf"));
        QVERIFY(QDir().mkpath(QFileInfo(Configuracao::arquivo()).path()));
        QFile::remove(Configuracao::arquivo());
        if (!arquivo.isEmpty()) {
            QFile escrito(Configuracao::arquivo());
            QVERIFY(escrito.open(QIODevice::WriteOnly));
            escrito.write(arquivo);
        }
        if (!variavel.isEmpty())
            qputenv(variavel.constData(), "5");
        QCOMPARE(Configuracao::carregar().bancoConfigurado, configurado);
    }

    // Two copies on one private data folder, each with its own runtime folder (another display,
    // another machine sharing the home folder). A copy that arrives while another prepares the
    // empty folder, or while it runs, is refused as a second copy and touches nothing; after a
    // copy is killed, the next one uses the server it left, leaves it running, and every write
    // of both is there.
    void duasCopiasNumaPastaDeDados()
    {
        QTemporaryDir comum;
        QTemporaryDir execucaoDaPrimeira;
        QTemporaryDir configuracao;
        const QString pastaDoBanco = comum.filePath(QStringLiteral("tabelora"));
        const QString dados = pastaDoBanco + QStringLiteral("/mariadb");
        ConnectionSettings particular;
        particular.socket = pastaDoBanco + QStringLiteral("/run/mariadb.sock");
        const VariavelTemporaria dadosComuns("XDG_DATA_HOME", QFile::encodeName(comum.path()));

        QProcess primeira;
        primeira.setProcessEnvironment(
            ambienteSemConfiguracao(comum.path(), execucaoDaPrimeira.path(), configuracao.path()));
        primeira.start(QStringLiteral(TABELORA_EXECUTAVEL));
        QVERIFY(primeira.waitForStarted());
        const auto encerrar = qScopeGuard([&] {
            primeira.kill();
            primeira.waitForFinished();
            try {
                Connection(particular).execute(QStringLiteral("SHUTDOWN"));
            } catch (const DbError&) {
            }
            for (int i = 0; i < 600 && servidoresSobre(dados) > 0; ++i)
                QThread::msleep(100);  // before its folder is removed
        });
        const QString trava = pastaDoBanco + QStringLiteral("/InstanciaIniciada.lock");
        QTRY_VERIFY_WITH_TIMEOUT(travadoPor(trava, primeira.processId()), 60000);

        // While the first one prepares the empty folder, and again once it runs.
        for (int vez = 0; vez < 2; ++vez) {
            mensagens = {};
            QCOMPARE(executarTabelora(*app(), nadaConfigurado(), travaDoTeste()), 0);
            QCOMPARE(mensagens.caixas.size(), 1);
            QCOMPARE(mensagens.caixas[0].texto,
                     QStringLiteral("Atenção! O software já está em execução!"));
            QTRY_VERIFY_WITH_TIMEOUT(responde(particular), 120000);
            QCOMPARE(servidoresSobre(dados), 1);
            QVERIFY(!QFileInfo::exists(dados + QStringLiteral(".novo")));
            Connection daPrimeira(particular);
            VERIFICA_BD(
                daPrimeira.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS Primeira (x INT)")));
            VERIFICA_BD(daPrimeira.execute(QStringLiteral("INSERT INTO Primeira VALUES (1)")));
        }
        QCOMPARE(primeira.state(), QProcess::Running);

        ::kill(pid_t(primeira.processId()), SIGKILL);  // its server goes on
        QVERIFY(primeira.waitForFinished());
        QStringList vistos;
        int linhasVistas = -1;
        QTimer esperaAJanela;
        QObject::connect(&esperaAJanela, &QTimer::timeout, [&] {
            if (!FrmPrincipal || !FrmPrincipal->isVisible())
                return;
            esperaAJanela.stop();
            for (int i = 0; i < FrmPrincipal->ListBox1->count(); ++i)
                vistos.append(FrmPrincipal->ListBox1->item(i)->text());
            try {
                linhasVistas = contar(DmDados->Conexao, QStringLiteral("Primeira"));
                DmDados->Conexao.execute(QStringLiteral("INSERT INTO Primeira VALUES (2)"));
                DmDados->Conexao.execute(QStringLiteral("CREATE TABLE Segunda (x INT)"));
            } catch (const DbError& erro) {
                qWarning("%s", erro.what());
            }
            FrmPrincipal->menusair->trigger();
        });
        esperaAJanela.start(100);
        mensagens = {};
        QCOMPARE(executarTabelora(*app(), nadaConfigurado(), travaDoTeste()), 0);
        QVERIFY2(mensagens.caixas.isEmpty(), qPrintable(mensagens.caixas.value(0).texto));
        QCOMPARE(vistos, QStringList{QStringLiteral("Primeira")});
        QCOMPARE(linhasVistas, 2);

        QVERIFY(responde(particular));  // not its own: left running
        QCOMPARE(servidoresSobre(dados), 1);
        Connection depois(particular);
        QCOMPARE(contar(depois, QStringLiteral("Primeira")), 3);
        QCOMPARE(depois.tableNames(),
                 (QStringList{QStringLiteral("Primeira"), QStringLiteral("Segunda")}));
    }

    // A private server that fails to start ends the start with its reason and the lines it
    // wrote to its log, as written.
    void servidorParticularQueNaoIniciaMostraORegistro()
    {
        QTemporaryDir comum;
        QFile programa(comum.filePath(QStringLiteral("instalador")));
        QVERIFY(programa.open(QIODevice::WriteOnly));
        programa.write("#!/bin/sh\necho 'linha um' >&2\necho '[ERROR] sem espaco' >&2\nexit 1\n");
        programa.close();
        QVERIFY(programa.setPermissions(programa.permissions() | QFile::ExeOwner));
        const VariavelTemporaria dados("XDG_DATA_HOME", QFile::encodeName(comum.path()));
        const VariavelTemporaria instalador("TABELORA_MARIADB_INSTALL_DB",
                                            QFile::encodeName(programa.fileName()));
        QCOMPARE(executarTabelora(*app(), nadaConfigurado(), travaDoTeste()), 1);
        QCOMPARE(mensagens.caixas.size(), 1);
        const QString texto = mensagens.caixas[0].texto;
        QVERIFY2(texto.contains(QStringLiteral("a preparação dos dados falhou")),
                 qPrintable(texto));
        QVERIFY2(texto.endsWith(QStringLiteral("\n\nÚltimas linhas do registro do servidor:\n"
                                               "linha um\n[ERROR] sem espaco")),
                 qPrintable(texto));
    }

    // A settings file that holds a password is the user's alone whenever the program writes it;
    // found readable by others at the start, it is made so, and the user is told.
    void arquivoComSenhaAbertoAOutros()
    {
        const auto apagar = qScopeGuard([] { QFile::remove(Configuracao::arquivo()); });
        QVERIFY(QDir().mkpath(QFileInfo(Configuracao::arquivo()).path()));
        QFile arquivo(Configuracao::arquivo());
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("[banco]\nsenha=segredo\n");
        arquivo.close();
        const QFile::Permissions abertas =
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
        const QFile::Permissions reservadas(0x0600);  // as the owner's user: read and write
        QVERIFY(QFile::setPermissions(Configuracao::arquivo(), abertas));
        Configuracao configuracao = Configuracao::carregar();
        QVERIFY(configuracao.senhaExposta);
        QTimer sair;  // once the main window is there: the start may wait in loops of its own
        connect(&sair, &QTimer::timeout, [] {
            if (FrmPrincipal && FrmPrincipal->isVisible())
                FrmPrincipal->menusair->trigger();
        });
        sair.start(20);
        QCOMPARE(executarTabelora(*app(), configuracao, travaDoTeste()), 0);
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY2(mensagens.dialogos[0].texto.contains(Configuracao::arquivo()),
                 qPrintable(mensagens.dialogos[0].texto));
        QCOMPARE(QFile::permissions(Configuracao::arquivo()) & 0x0777, reservadas);
        QVERIFY(!Configuracao::carregar().senhaExposta);

        QVERIFY(QFile::setPermissions(Configuracao::arquivo(), abertas));
        Configuracao::salvarPreferencia(QStringLiteral("teste"), QStringLiteral("1"));
        QCOMPARE(QFile::permissions(Configuracao::arquivo()) & 0x0777, reservadas);
    }

    // A normal start: the caption carries version and build date, the list is filled when the
    // window is shown, and "Sair" ends the run with exit code 0.
    void inicioNormal()
    {
        Connection console(configuracaoDeTeste());
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Clientes (x INT)")));
        Configuracao configuracao;
        configuracao.banco = configuracaoDeTeste();
        QString legenda;
        QStringList lista;
        bool visivel = false;
        QTimer::singleShot(100, [&] {
            legenda = FrmPrincipal->windowTitle();
            visivel = FrmPrincipal->isVisible();
            for (int i = 0; i < FrmPrincipal->ListBox1->count(); ++i)
                lista.append(FrmPrincipal->ListBox1->item(i)->text());
            FrmPrincipal->menusair->trigger();
        });
        QCOMPARE(executarTabelora(*app(), configuracao, travaDoTeste()), 0);
        QCOMPARE(legenda,
                 QStringLiteral("Tabelora - Orvalen - Versão BETA - Compilação de 29/12/2014"));
        QVERIFY(visivel);
        QCOMPARE(lista, QStringList{QStringLiteral("Clientes")});
        QVERIFY(mensagens.caixas.isEmpty());
        QCOMPARE(FrmPrincipal, nullptr);
    }

private:
    QString travaDoTeste() const { return pasta.filePath(QStringLiteral("deste-teste.lock")); }

    QTemporaryDir pasta;
    MensagensRoteirizadas mensagens;
};

TABELORA_TEST_MAIN(TesteInicio)
#include "tst_inicio.moc"
