#include "bancodeteste.h"
#include "mensagensroteirizadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

class TesteDados : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        VERIFICA_BD(conexao.open());
        VERIFICA_BD(esvaziarBanco(conexao));
    }

    void aspasEmIdentificadores_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("simples") << "Clientes"
                                 << "`Clientes`";
        QTest::newRow("acentos e espaço") << "Ação Social"
                                          << "`Ação Social`";
        QTest::newRow("crase dobrada") << "a`b"
                                       << "`a``b`";
        QTest::newRow("só crases") << "``"
                                   << "``````";
        QTest::newRow("tentativa de fechar") << "x`; DROP TABLE y; --"
                                             << "`x``; DROP TABLE y; --`";
    }
    void aspasEmIdentificadores()
    {
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        QCOMPARE(quoteIdentifier(nome), esperado);
    }

    void enderecosDaEditora_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem barra") << "http://h.example"
                                   << "http://h.example/a/b.txt";
        QTest::newRow("com barra") << "http://h.example/"
                                   << "http://h.example/a/b.txt";
        QTest::newRow("com pasta") << "http://h.example/x//"
                                   << "http://h.example/x/a/b.txt";
    }
    void enderecosDaEditora()
    {
        QFETCH(QString, base);
        QFETCH(QString, esperado);
        QCOMPARE(enderecoEm(base, QStringLiteral("/a/b.txt")), esperado);
    }

    void configuracaoDoArquivoEDoAmbiente()
    {
        const QStringList variaveis = {"TABELORA_DB_HOST",     "TABELORA_DB_PORT",
                                       "TABELORA_DB_SOCKET",   "TABELORA_DB_USER",
                                       "TABELORA_DB_PASSWORD", "TABELORA_PUBLISHER_SITE"};
        QHash<QString, QByteArray> guardadas;
        for (const QString& v : variaveis) {
            guardadas.insert(v, qgetenv(qPrintable(v)));
            qunsetenv(qPrintable(v));
        }
        {
            const QString caminho =
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                QStringLiteral("/Orvalen/Tabelora.conf");
            QDir().mkpath(QFileInfo(caminho).path());
            QFile::remove(caminho);
            const Configuracao padrao = Configuracao::carregar();
            QVERIFY(!padrao.bancoConfigurado);
            QCOMPARE(padrao.banco.host, QString());
            QCOMPARE(padrao.banco.port, 3306u);
            QCOMPARE(padrao.banco.user, QStringLiteral("root"));
            QCOMPARE(padrao.banco.password, QString());
            QCOMPARE(padrao.banco.database, QStringLiteral("tabelora"));
            QVERIFY(QUrl(padrao.editora.server).host().endsWith(QStringLiteral(".example")));
            QVERIFY(QUrl(padrao.editora.site).host().endsWith(QStringLiteral(".example")));

            QFile arquivo(caminho);
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(
                "; the user's own file\n[banco]\nhost = servidor.local\nporta=3307\n"
                "usuario=a,b, c\nsenha=abc,def\\x\n[editora]\n"
                "site=\"http://a.example/?x=1,2\"\n");
            arquivo.close();
            const Configuracao doArquivo = Configuracao::carregar();
            QVERIFY(doArquivo.bancoConfigurado);
            QCOMPARE(doArquivo.banco.host, QStringLiteral("servidor.local"));
            QCOMPARE(doArquivo.banco.port, 3307u);
            QCOMPARE(doArquivo.banco.user, QStringLiteral("a,b, c"));
            QCOMPARE(doArquivo.banco.password, QStringLiteral("abc,def\\x"));
            QCOMPARE(doArquivo.editora.site, QStringLiteral("http://a.example/?x=1,2"));

            qputenv("TABELORA_DB_PASSWORD", "do ambiente");
            qputenv("TABELORA_DB_PORT", "3308");
            const Configuracao lida = Configuracao::carregar();
            QCOMPARE(lida.banco.host, QStringLiteral("servidor.local"));
            QCOMPARE(lida.banco.port, 3308u);
            QCOMPARE(lida.banco.password, QStringLiteral("do ambiente"));
            QFile::remove(caminho);
            QVERIFY(Configuracao::carregar().bancoConfigurado);  // a variable alone
        }
        for (auto v = guardadas.cbegin(); v != guardadas.cend(); ++v)
            qputenv(qPrintable(v.key()), v.value());
    }

    // The connection never runs two statements from one text, nor an empty one.
    void textosRecusados_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vazio") << QString();
        QTest::newRow("dois comandos")
            << QStringLiteral("CREATE TABLE a (x INT); CREATE TABLE b (x INT)");
    }
    void textosRecusados()
    {
        QFETCH(QString, texto);
        QVERIFY_THROWS_EXCEPTION(DbError, conexao.execute(texto));
        QVERIFY(conexao.tableNames().isEmpty());
    }

    // Values of every length come back whole, NULL and empty kept apart.
    void selecaoDeValores()
    {
        std::vector<BoundRow> linhas;
        const QByteArray medio(300, 'm');
        const QByteArray grande(100000, 'g');
        VERIFICA_BD(linhas = conexao.select(QStringLiteral("SELECT ?, ?, NULL, '', 'á', ?"),
                                            {QByteArray("curto"), medio, grande}));
        QCOMPARE(linhas.size(), size_t(1));
        const BoundRow& l = linhas.front();
        QCOMPARE(*l[0], QByteArray("curto"));
        QCOMPARE(*l[1], medio);
        QVERIFY(!l[2].has_value());
        QVERIFY(l[3].has_value() && l[3]->isEmpty());
        QCOMPARE(*l[4], QByteArray("á"));
        QCOMPARE(*l[5], grande);
    }

    void erroDoServidorLevaMensagemEComando()
    {
        const QString comando = QStringLiteral("DROP TABLE `nao_existe`");
        try {
            conexao.execute(comando);
            QFAIL("the drop of a missing table was accepted");
        } catch (const DbError& erro) {
            QCOMPARE(erro.statement(), comando);
            QCOMPARE(erro.serverCode(), 1051u);
            QVERIFY(erro.serverMessage().contains(QStringLiteral("nao_existe")));
            QVERIFY(QString::fromUtf8(erro.what()).contains(erro.serverMessage()));
            QVERIFY(!erro.connectionLost());
        }
    }

    // A link that the server closed while it lay idle (a KILL, a restart, a time-out) is
    // noticed before anything is sent on it: the next call runs on a new link, with no error.
    void conexaoOciosaDerrubadaEReaberta()
    {
        const unsigned long antiga = conexao.serverThreadId();
        Connection outra(configuracaoDeTeste());
        VERIFICA_BD(outra.execute(QStringLiteral("KILL CONNECTION %1").arg(antiga)));
        QTest::qWait(100);  // the server closes its end
        VERIFICA_BD(conexao.tableNames());
        QVERIFY(conexao.serverThreadId() != antiga);
    }

    void servidorInalcancavel()
    {
        ConnectionSettings errada = configuracaoDeTeste();
        errada.host.clear();
        errada.socket = QStringLiteral("/nonexistent/mariadb.sock");
        Connection semServidor(errada);
        try {
            semServidor.open();
            QFAIL("connected through a missing socket");
        } catch (const DbError& erro) {
            QVERIFY(erro.serverMessage().contains(QStringLiteral("/nonexistent/mariadb.sock")));
            QVERIFY(!semServidor.isOpen());
        }
    }

private:
    Connection conexao{configuracaoDeTeste()};
};

TABELORA_TEST_MAIN(TesteDados)
#include "tst_dados.moc"
