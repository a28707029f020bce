/*
 * Tests the data layer of a MariaDB client from end to end: identifier quoting, reading typed
 * values and sort keys, host lists and TLS rules, settings from file and environment, and the live
 * connection. Table-driven tests pair a `_data` slot, which lists the rows, with a slot of the
 * same name, which fetches a row and checks it. Even the tests that never touch SQL need a server,
 * because `init` opens the shared `conexao` and empties the database first. The settings tests
 * change process-wide state, a file and environment variables, so they must put it back for the
 * tests that follow.
 */
#include "bancodeteste.h"
#include "campo.h"
#include "filtro.h"
#include "mensagensroteirizadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>

class TesteDados : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // tables left by another. textosRecusados depends on it: it expects the database to hold no
    // table at all.
    void init()
    {
        VERIFICA_BD(conexao.open());
        VERIFICA_BD(esvaziarBanco(conexao));
    }

    // The rule pinned here is to wrap the name in backquotes and double each backquote inside it;
    // nothing else is altered, accents and blanks included.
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
        // Two backquotes double to four, and the wrapping pair makes six.
        QTest::newRow("só crases") << "``"
                                   << "``````";
        // The backquote typed after x is doubled, so it does not end the identifier and the rest
        // of the text stays part of the name.
        QTest::newRow("tentativa de fechar") << "x`; DROP TABLE y; --"
                                             << "`x``; DROP TABLE y; --`";
    }
    void aspasEmIdentificadores()
    {
        QFETCH(QString, nome);
        QFETCH(QString, esperado);
        QCOMPARE(quoteIdentifier(nome), esperado);
    }

    // What a typed text means for a field of each type: the value stored, or the refusal,
    // which quotes the text exactly as typed.
    void valoresDigitados_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");  // the server's text; "NULL" for no value
        // The whole message, field name included; empty when the text must be accepted.
        QTest::addColumn<QString>("recusa");
        // Common ending for numbers whose points or commas are misplaced. Each row puts the quoted
        // text in front of it.
        const QString virgula = QStringLiteral(
            "não é um número: use a vírgula antes dos centavos e o ponto só entre os milhares, "
            "como em 1.234,56.");
        const auto decimal = [](const char* nome, const char* digitado, const char* guardado) {
            QTest::newRow(nome) << "decimal(18,2)" << digitado << guardado << "";
        };
        // A point counts as a thousands mark only when exactly three digits follow it: "1.500" is
        // 1500, while "1.5" and "1.5000" are refused further down instead of being guessed at.
        decimal("ponto de milhar", "1.500", "1500");
        decimal("milhar e centavos", "1.234,56", "1234.56");
        decimal("milhões", "1.234.567,89", "1234567.89");
        // The stored text is not padded to the scale of the column: one decimal typed gives one
        // decimal stored.
        decimal("negativo com milhar", "-1.500,5", "-1500.5");
        decimal("só centavos", ",05", "0.05");
        decimal("sem milhar", "1234,5", "1234.5");
        // These 18 digits fill decimal(18,2) completely. Near 10^16 neighbouring doubles are 2
        // apart before that power and the cents would vanish, so the conversion has to work on the
        // digits as text.
        decimal("exato além do double", "9.999.999.999.999.999,99", "9999999999999999.99");
        // Blanks around the number are dropped, and so is the trailing zero of the decimals: 12,30
        // is stored as 12.3.
        decimal("espaços em volta", " 12,30 ", "12.3");
        decimal("vazio", "", "NULL");
        // Builds a refused row. The prefix carries the name "Campo", which valoresDigitados gives
        // to the column it makes up, so the two must change together.
        const auto recusado = [](const char* nome, const char* tipo, const char* digitado,
                                 const QString& recusa) {
            QTest::newRow(nome) << tipo << digitado << ""
                                << QStringLiteral("Valor inválido no campo Campo: ") + recusa;
        };
        recusado("ponto como vírgula", "decimal(18,2)", "1.5", "\"1.5\" " + virgula);
        recusado("ponto fora do milhar", "decimal(18,2)", "12.34,5", "\"12.34,5\" " + virgula);
        // With the comma first and the point after it, this is the English notation; it must be
        // refused, not read as 1234.56 or 1.23456.
        recusado("vírgula e ponto trocados", "decimal(18,2)", "1,234.56",
                 "\"1,234.56\" " + virgula);
        recusado("grupo de quatro", "decimal(18,2)", "1.5000", "\"1.5000\" " + virgula);
        // Blanks are ignored when the number is read but kept in the message, which shows the text
        // untouched.
        recusado("citado como digitado", "decimal(18,2)", " 1.5 ", "\" 1.5 \" " + virgula);
        recusado("palavra", "decimal(18,2)", "abc", "\"abc\" não é um número.");
        // The comma is always the decimal mark, so this is one and three decimals, too many for a
        // scale of 2, and not one thousand two hundred and thirty-four.
        recusado("casas demais", "decimal(18,2)", "1,234",
                 "aceita no máximo 2 casa(s) decimal(is).");
        // decimal(18,2) leaves 18 - 2 = 16 digits before the comma, and this number has 17.
        recusado("grande demais", "decimal(18,2)", "12.345.678.901.234.567",
                 "o número \"12.345.678.901.234.567\" é grande demais.");

        QTest::newRow("inteiro com milhar") << "int(11)"
                                            << "1.500"
                                            << "1500"
                                            << "";
        QTest::newRow("inteiro negativo") << "int(11)"
                                          << "-7"
                                          << "-7"
                                          << "";
        recusado("inteiro com fração", "int(11)", "1,5", "\"1,5\" não é um número inteiro.");
        recusado("inteiro com ponto fora do milhar", "int(11)", "1.5",
                 "\"1.5\" não é um número inteiro.");
        // One above the largest 32-bit signed integer. The limits in the message are written
        // without thousands points, while the typed number keeps its own.
        recusado("inteiro fora do limite", "int(11)", "2.147.483.648",
                 "o número \"2.147.483.648\" está fora do limite (de -2147483648 a 2147483647).");
        QTest::newRow("data") << "date"
                              << "25/12/2014"
                              << "2014-12-25"
                              << "";
        // Two-digit years as spreadsheet programs save them: 00–29 this century, 30–99 the last.
        for (const auto& [digitado, guardado] :
             {std::pair{"25/12/14", "2014-12-25"}, std::pair{"29/02/00", "2000-02-29"},
              std::pair{"31/12/29", "2029-12-31"}, std::pair{"01/01/30", "1930-01-01"},
              std::pair{"31/01/99", "1999-01-31"}, std::pair{"31/01/1929", "1929-01-31"}})
            QTest::newRow(digitado) << "date" << digitado << guardado << "";
        // A year has two or four digits; three are refused rather than completed to some century.
        recusado("ano de três algarismos", "date", "01/01/214",
                 "\"01/01/214\" não é uma data válida.");
        // 01 becomes 2001, which is not a leap year, whereas 29/02/00 above passes because 2000 is
        // one. The century is thus settled before the day is checked.
        recusado("29 de fevereiro de 2001", "date", "29/02/01",
                 "\"29/02/01\" não é uma data válida.");
        // An input mask leaves its slashes behind when nothing is typed; slashes and blanks alone
        // mean no value, not a bad date.
        QTest::newRow("data só com a máscara") << "date"
                                               << "  /  /    "
                                               << "NULL"
                                               << "";
        recusado("data impossível", "date", "31/02/2014", "\"31/02/2014\" não é uma data válida.");
        recusado("ano de cinco algarismos", "date", "01/01/10000",
                 "\"01/01/10000\" não é uma data válida.");
        // The value would be 2024, a valid year, but it is written with five digits: the count of
        // digits decides, not the number they make.
        recusado("ano de cinco algarismos, zero à frente", "date", "31/12/02024",
                 "\"31/12/02024\" não é uma data válida.");
        QTest::newRow("hora sem segundos") << "time"
                                           << "07:05"
                                           << "07:05:00"
                                           << "";
        recusado("hora impossível", "time", "25:00", "\"25:00\" não é uma hora válida.");
        // The emoji takes two UTF-16 units in a QString, so the text has size 6 but only 5
        // characters. The limit must count code points, as the server does, or this row would be
        // refused.
        QTest::newRow("cinco caracteres, um emoji") << "varchar(5)"
                                                    << "ação🙂"
                                                    << "ação🙂"
                                                    << "";
        recusado("seis caracteres", "varchar(5)", "123456", "aceita no máximo 5 caractere(s).");
    }
    // Builds a column from its SQL type alone and reads the text against it, with no query
    // involved.
    void valoresDigitados()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        QFETCH(QString, recusa);
        const ValorLido lido =
            lerValorDigitado(campoDaColuna(QStringLiteral("Campo"), tipo), digitado);
        // The refusal is compared first: QCOMPARE leaves the function on a mismatch, so a failing
        // row reports the message rather than a missing value.
        QCOMPARE(lido.recusa, recusa);
        // An accepted text may still carry no value, which is shown as "NULL" to match the column.
        // A refused one must carry none, so that a caller cannot store half-read input.
        if (recusa.isEmpty())
            QCOMPARE(lido.valor ? QString::fromUtf8(*lido.valor) : QStringLiteral("NULL"),
                     guardado);
        else
            QVERIFY(!lido.valor);
    }

    // Sort keys are field names as a filter writes them: plain, or between backquotes when
    // the name holds a comma, a blank or a backquote.
    void ordens_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("chaves");  // name, then "+" ascending or "-" descending
        QTest::newRow("um nome") << "Nome" << QStringList{"Nome", "+"};
        // Directions are recognised in upper and lower case alike, and the blank after the comma
        // is not part of the name.
        QTest::newRow("dois com direção")
            << "Idade DESC, Nome asc" << QStringList{"Idade", "-", "Nome", "+"};
        QTest::newRow("vírgula entre crases") << "`Rua,_numero`" << QStringList{"Rua,_numero", "+"};
        // A doubled backquote inside the quotes stands for one, which undoes what quoteIdentifier
        // does.
        QTest::newRow("espaço e crase") << "`a b``c` DESC" << QStringList{"a b`c", "-"};
        // An empty text is a valid order with no keys, unlike the refused texts below, whose
        // expected list is a lone "?".
        QTest::newRow("vazio") << "" << QStringList{};
        // The direction belongs to the nearest name only: Rua falls back to ascending and _numero
        // alone is descending.
        QTest::newRow("vírgula sem crases separa dois nomes")
            << "Rua,_numero DESC" << QStringList{"Rua", "+", "_numero", "-"};
        QTest::newRow("direção desconhecida") << "Nome PARA_CIMA" << QStringList{"?"};
        QTest::newRow("crase aberta") << "`Nome" << QStringList{"?"};
    }
    void ordens()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, chaves);
        const auto lidas = lerOrdem(texto);
        // Starts out as the mark for a refusal and is cleared only if lerOrdem returned a list.
        // Without the mark, a refused text and an empty order would both end as an empty list.
        QStringList achadas{QStringLiteral("?")};
        if (lidas) {
            achadas.clear();
            for (const CampoDaOrdem& c : *lidas)
                achadas << c.nome << QString(c.decrescente ? u'-' : u'+');
        }
        QCOMPARE(achadas, chaves);
    }

    // Base and path must be joined by exactly one slash, however many the base ends with; the path
    // given already starts with one.
    void enderecosDaEditora_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem barra") << "http://h.example"
                                   << "http://h.example/a/b.txt";
        QTest::newRow("com barra") << "http://h.example/"
                                   << "http://h.example/a/b.txt";
        // Both closing slashes go, but the folder x stays. Resolving "/a/b.txt" as a relative URL
        // would drop x, since a leading slash starts again from the root of the host.
        QTest::newRow("com pasta") << "http://h.example/x//"
                                   << "http://h.example/x/a/b.txt";
    }
    void enderecosDaEditora()
    {
        QFETCH(QString, base);
        QFETCH(QString, esperado);
        QCOMPARE(enderecoEm(base, QStringLiteral("/a/b.txt")), esperado);
    }

    // Each host of a list may name its own port (the nodes of a cluster on one machine); one
    // that does not takes the settings' port. An IPv6 address names it after brackets.
    void listaDeHosts_data()
    {
        QTest::addColumn<QString>("hosts");
        QTest::addColumn<QStringList>("enderecos");  // "host|port"; none: the list is refused
        // An empty list is not refused: it yields one entry with an empty host and the default
        // port.
        QTest::newRow("vazia") << "" << QStringList{"|3306"};
        QTest::newRow("portas próprias")
            << "a:3307, b ,c:1" << QStringList{"a|3307", "b|3306", "c|1"};
        // Without brackets each colon belongs to the address, so "::1" takes the default port.
        // Brackets may also stand without a port after them.
        QTest::newRow("IPv6") << "[::1]:3307,::1,[fe80::1]"
                              << QStringList{"::1|3307", "::1|3306", "fe80::1|3306"};
        // In turn: a port that is no number, ports just outside 1 to 65535, a missing port, a
        // missing host, text after the bracket that is no port, and a bracket left open.
        for (const char* errado : {"a:x", "a:0", "a:65536", "a:", ":3307", "[::1]x", "[::1"})
            QTest::newRow(errado) << QString::fromLatin1(errado) << QStringList{};
    }
    void listaDeHosts()
    {
        QFETCH(QString, hosts);
        QFETCH(QStringList, enderecos);
        ConnectionSettings banco;
        banco.host = hosts;
        QStringList lidos;
        // The lambda gives the error text, or an empty string on success, and fills lidos as it
        // goes. For a refused list lidos must stay empty, so one bad entry rejects the whole list
        // and no address comes out before the error.
        const QString erro = [&] {
            try {
                for (const HostAddress& endereco : hostAddresses(banco))
                    lidos.append(endereco.host + QLatin1Char('|') + QString::number(endereco.port));
            } catch (const DbError& e) {
                return e.userText();
            }
            return QString();
        }();
        QCOMPARE(lidos, enderecos);
        // The message has to repeat the list as typed, so that the user can find the wrong entry.
        if (enderecos.isEmpty())
            QVERIFY2(erro.contains(hosts), qPrintable(erro));
    }

    // TLS by the kind of host: one that is not this computer needs it, unless the user turned it
    // off for that host; this computer's only when asked for.
    void tlsPeloTipoDeHost_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("pedido");
        QTest::addColumn<QStringList>("semTls");
        QTest::addColumn<bool>("exigido");
        // An empty host stands for the local socket, which never leaves this computer.
        QTest::newRow("soquete") << "" << false << QStringList{} << false;
        QTest::newRow("localhost") << "LocalHost" << false << QStringList{} << false;
        QTest::newRow("loopback IPv4") << "127.0.0.1" << false << QStringList{} << false;
        QTest::newRow("outro loopback IPv4") << "127.1.2.3" << false << QStringList{} << false;
        QTest::newRow("loopback IPv6") << "::1" << false << QStringList{} << false;
        QTest::newRow("loopback IPv4 em IPv6")
            << "::ffff:127.0.0.1" << false << QStringList{} << false;
        QTest::newRow("nome na rede") << "db.empresa.lan" << false << QStringList{} << true;
        QTest::newRow("endereço na rede") << "192.168.0.10" << false << QStringList{} << true;
        QTest::newRow("IPv6 na rede") << "2001:db8::1" << false << QStringList{} << true;
        // A name that merely starts with the digits of a loopback address may resolve to any
        // machine, so a prefix comparison would wrongly leave TLS off here.
        QTest::newRow("nome que começa como loopback")
            << "127.0.0.1.example" << false << QStringList{} << true;
        // The exception is matched without regard to case, as host names are.
        QTest::newRow("desligado para este host")
            << "db.empresa.lan" << false << QStringList{"DB.Empresa.lan"} << false;
        QTest::newRow("desligado para outro host")
            << "db.empresa.lan" << false << QStringList{"outro.lan"} << true;
        // An explicit request also covers the hosts that the rule would exempt.
        QTest::newRow("pedido também neste computador")
            << "127.0.0.1" << true << QStringList{} << true;
    }
    void tlsPeloTipoDeHost()
    {
        QFETCH(QString, host);
        QFETCH(bool, pedido);
        QFETCH(QStringList, semTls);
        QFETCH(bool, exigido);
        ConnectionSettings banco;
        banco.tls = pedido;
        banco.semTls = semTls;
        QCOMPARE(tlsExigido(banco, host), exigido);
    }

    // Every way of saying "on" turns TLS on, in the file and in the environment; anything else
    // leaves the rule by host. The hosts without TLS are kept as the user named them.
    void tlsNoArquivoENoAmbiente_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<bool>("ligado");
        // Case and surrounding blanks do not matter.
        for (const char* sim : {"1", "true", "YES", "on", "Sim", " on "})
            QTest::newRow(sim) << QString::fromLatin1(sim) << true;
        // "2" shows that a nonzero number is not enough to turn TLS on.
        for (const char* nao : {"0", "false", "off", "não", "2"})
            QTest::newRow(nao) << QString::fromUtf8(nao) << false;
    }
    void tlsNoArquivoENoAmbiente()
    {
        QFETCH(QString, escrito);
        QFETCH(bool, ligado);
        // Runs on every way out, including the early return of a failed check; otherwise the file
        // and the variable would change the settings read by later tests.
        const auto apagar = qScopeGuard([] {
            QFile::remove(Configuracao::arquivo());
            qunsetenv("TABELORA_DB_TLS");
        });
        // QFile::open does not create missing folders.
        QVERIFY(QDir().mkpath(QFileInfo(Configuracao::arquivo()).path()));
        QFile arquivo(Configuracao::arquivo());
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("[banco]\ntls=" + escrito.toUtf8() + "\nsem_tls=a.lan, b.lan\n");
        arquivo.close();
        const ConnectionSettings lida = Configuracao::carregar().banco;
        QCOMPARE(lida.tls, ligado);
        QCOMPARE(lida.semTls, QStringList({QStringLiteral("a.lan"), QStringLiteral("b.lan")}));
        // With the file gone, the next load can take the TLS setting only from the environment.
        QFile::remove(Configuracao::arquivo());
        qputenv("TABELORA_DB_TLS", escrito.toUtf8());
        QCOMPARE(Configuracao::carregar().banco.tls, ligado);
        // The file was removed above, so the list read back next comes from what this call wrote:
        // saving must not lose the hosts without TLS.
        Configuracao::salvarServidor(lida, true);
        QCOMPARE(Configuracao::carregar().banco.semTls, lida.semTls);
    }

    // Once read, the password leaves the environment: a program started afterwards has no trace
    // of it.
    void senhaForaDoAmbiente()
    {
        const QByteArray antes = qgetenv("TABELORA_DB_PASSWORD");
        const auto restaurar = qScopeGuard([&] { qputenv("TABELORA_DB_PASSWORD", antes); });
        // The order matters: the settings are loaded while the variable is still set, then it is
        // removed. The copy already in lida must survive the removal.
        qputenv("TABELORA_DB_PASSWORD", "segredo-do-ambiente");
        const Configuracao lida = Configuracao::carregar();
        Configuracao::retirarSenhaDoAmbiente();
        QCOMPARE(lida.banco.password, QStringLiteral("segredo-do-ambiente"));
        QProcess filho;
        // `env` prints the environment it inherits, which shows what a child process really
        // receives rather than what qgetenv reports here.
        filho.start(QStringLiteral("env"), {});
        QVERIFY(filho.waitForFinished(30000));
        const QByteArray ambiente = filho.readAllStandardOutput();
        // Proves that the child ran and its output was captured; with an empty output the two
        // checks below would pass for nothing.
        QVERIFY(ambiente.contains("XDG_CONFIG_HOME="));
        QVERIFY(!ambiente.contains("segredo-do-ambiente"));
        QVERIFY(!ambiente.contains("TABELORA_DB_PASSWORD"));
    }

    // Goes through the layers in order: defaults with no file and no variable, then the file over
    // the defaults, then the variables over the file.
    void configuracaoDoArquivoEDoAmbiente()
    {
        const QStringList variaveis = {"TABELORA_DB_HOST",     "TABELORA_DB_PORT",
                                       "TABELORA_DB_SOCKET",   "TABELORA_DB_USER",
                                       "TABELORA_DB_PASSWORD", "TABELORA_PUBLISHER_SITE"};
        QHash<QString, QByteArray> guardadas;
        // The variables would override the file and hide the defaults, so they are saved and
        // cleared before the first load.
        for (const QString& v : variaveis) {
            guardadas.insert(v, qgetenv(qPrintable(v)));
            qunsetenv(qPrintable(v));
        }
        {
            // The path is spelled out instead of taken from Configuracao::arquivo(), so the test
            // also pins where the file is looked for.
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
            // The .example domain is reserved and belongs to nobody, so the default addresses
            // cannot lead to a real host.
            QVERIFY(QUrl(padrao.editora.server).host().endsWith(QStringLiteral(".example")));
            QVERIFY(QUrl(padrao.editora.site).host().endsWith(QStringLiteral(".example")));

            QFile arquivo(caminho);
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            // Commas and the backslash must come back literally, though QSettings would by default
            // split the first into a list and take the second as an escape. Blanks around "=" and
            // the quotes around the site are not part of the values.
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

            // Only password and port are set: the host must still come from the file, since
            // variables override key by key and not the settings as a whole.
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
        // Not even the first of the two commands may have run; a check that stopped only at the
        // second would leave table a behind.
        QVERIFY(conexao.tableNames().isEmpty());
    }

    // Values of every length come back whole, NULL and empty kept apart.
    void selecaoDeValores()
    {
        // The lengths 5, 300 and 100000 exercise short, medium and large results, so a fixed fetch
        // buffer that cut a value would show.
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
        // The literal goes out inside the SQL and comes back as the same UTF-8 bytes, so both
        // directions of the link must use that encoding.
        QCOMPARE(*l[4], QByteArray("á"));
        QCOMPARE(*l[5], grande);
    }

    // A failed statement must give the caller its own text, the server's code and the server's
    // message. It must not count as a lost connection, because the link still works after such an
    // error.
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
        // The KILL goes through a second connection, so that conexao learns of it only from the
        // closed link.
        Connection outra(configuracaoDeTeste());
        VERIFICA_BD(outra.execute(QStringLiteral("KILL CONNECTION %1").arg(antiga)));
        // Without the pause the next call could go out before the close has arrived, which is a
        // different case from a link already dead while idle.
        QTest::qWait(100);  // the server closes its end
        VERIFICA_BD(conexao.tableNames());
        // A new thread id shows that the call really ran on another link, not that the KILL had no
        // effect.
        QVERIFY(conexao.serverThreadId() != antiga);
    }

    // A statement run again on the same link is the one prepared before, and still what its
    // text says after the table changed under it: it follows new columns, and one that is gone
    // fails it, leaving the link usable.
    void comandoPreparadoDepoisDeMudarATabela()
    {
        VERIFICA_BD(conexao.execute(QStringLiteral("DROP TABLE IF EXISTS Preparada")));
        VERIFICA_BD(conexao.execute(
            QStringLiteral("CREATE TABLE Preparada (k INT PRIMARY KEY, a VARCHAR(9))")));
        VERIFICA_BD(conexao.execute(QStringLiteral("INSERT INTO Preparada VALUES (1, 'x')")));
        // The same text serves all three runs, which is what lets the connection find the
        // statement it prepared earlier.
        const QString mudar = QStringLiteral("UPDATE Preparada SET a = ? WHERE k = ?");
        // Each run writes a different letter, because the server by default counts changed rows:
        // writing the same value again would report 0 and not 1.
        VERIFICA_BD(QCOMPARE(conexao.execute(mudar, {QByteArray("y"), QByteArray("1")}), 1u));
        // FIRST moves k and a one place along, so a statement tied to old column positions would
        // go wrong here.
        VERIFICA_BD(conexao.execute(QStringLiteral("ALTER TABLE Preparada ADD b INT FIRST")));
        VERIFICA_BD(QCOMPARE(conexao.execute(mudar, {QByteArray("z"), QByteArray("1")}), 1u));
        VERIFICA_BD(conexao.execute(QStringLiteral("ALTER TABLE Preparada DROP a")));
        const QString texto = textoDoErro([&] {
            conexao.execute(mudar, {QByteArray("w"), QByteArray("1")});
        });
        QVERIFY(!texto.isEmpty());
        // A plain query after the failure shows that the link still answers, and that the row is
        // still there.
        VERIFICA_BD(QCOMPARE(
            conexao.select(QStringLiteral("SELECT COUNT(*) FROM Preparada"), {}).front().front(),
            BoundValue("1")));
        VERIFICA_BD(conexao.execute(QStringLiteral("DROP TABLE Preparada")));
    }

    void servidorInalcancavel()
    {
        ConnectionSettings errada = configuracaoDeTeste();
        // The host is emptied so that the connection goes through the socket path set next.
        errada.host.clear();
        errada.socket = QStringLiteral("/nonexistent/mariadb.sock");
        Connection semServidor(errada);
        try {
            semServidor.open();
            QFAIL("connected through a missing socket");
        } catch (const DbError& erro) {
            // The path in the message tells the user which socket was tried, and a failed open
            // must leave the object closed.
            QVERIFY(erro.serverMessage().contains(QStringLiteral("/nonexistent/mariadb.sock")));
            QVERIFY(!semServidor.isOpen());
        }
    }

private:
    // Shared by the slots. configuracaoDeTeste() is called while the test object is built, before
    // any test alters the environment.
    Connection conexao{configuracaoDeTeste()};
};

// The moc include after this is needed because a Q_OBJECT class is defined in a .cpp; without it
// the meta-object code would be missing at link time.
TABELORA_TEST_MAIN(TesteDados)
#include "tst_dados.moc"
