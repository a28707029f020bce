/*
 * Tests how an exception that escapes a guarded handler becomes a message box and, for a refused
 * SQL statement, a warning in the log. The text helpers are checked with tables of plain strings.
 * The other tests throw inside guardado or executarGuardado, let the event loop run, and read the
 * boxes recorded in the shared mensagens object, which is registered with the application once and
 * emptied before each test. The tests with SQL need a reachable test server, since they expect it
 * to refuse a query on a table it does not have.
 */
#include "bancodeteste.h"
#include "connection.h"
#include "dberror.h"
#include "guarda.h"
#include "mensagensroteirizadas.h"
#include "relatoriodeerros.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <stdexcept>

class TesteRelatorioDeErros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Registered once for the whole run. The tests read what the application writes into this same
    // object, so it must stay in place while they run.
    void initTestCase() { app()->setMensagens(mensagens); }
    // Assigns over the contents and keeps the object, so the registration from initTestCase still
    // holds. It also drops any enquantoAberta callback left by the previous test, whose captures
    // refer to that test's locals.
    void init() { mensagens = {}; }

    // The expected results follow the character code of the last character: codes above '.' get a
    // full stop, while '.' and lower codes leave the text alone. So '/' (0x2F) gains one and '-'
    // (0x2D) does not. This is also why "Salvar?" becomes "Salvar?." but "Atenção!" stays as it
    // is. Empty text stays empty.
    void pontoFinal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("vazio") << ""
                               << "";
        QTest::newRow("letra") << "Falhou"
                               << "Falhou.";
        QTest::newRow("letra acentuada") << "Não há conexão"
                                         << "Não há conexão.";
        QTest::newRow("dígito") << "erro 2013"
                                << "erro 2013.";
        QTest::newRow("dois-pontos") << "Motivo:"
                                     << "Motivo:.";
        QTest::newRow("interrogação") << "Salvar?"
                                      << "Salvar?.";
        QTest::newRow("barra, logo acima do ponto") << "a/"
                                                    << "a/.";
        QTest::newRow("ponto") << "Pronto."
                               << "Pronto.";
        QTest::newRow("hífen, logo abaixo do ponto") << "a-"
                                                     << "a-";
        QTest::newRow("parêntese") << "socket (2)"
                                   << "socket (2)";
        QTest::newRow("exclamação") << "Atenção!"
                                    << "Atenção!";
        QTest::newRow("espaço") << "fim "
                                << "fim ";
    }
    void pontoFinal()
    {
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        QCOMPARE(comPontoFinal(texto), mostrado);
    }

    // The title is the file name up to its first dot, so "Meu.Programa.bin" gives "Meu"; dots in
    // folder names do not count. An all-capitals name keeps only its first capital, while a
    // lower-case one is not capitalised.
    void tituloDoExecutavel_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("sem extensão") << "/usr/bin/tabelora"
                                      << "tabelora";
        QTest::newRow("maiúsculas") << "/opt/TABELORA.EXE"
                                    << "Tabelora";
        QTest::newRow("vários pontos") << "/x/Meu.Programa.bin"
                                       << "Meu";
        QTest::newRow("pasta com ponto") << "/a.b/Cadastro"
                                         << "Cadastro";
    }
    void tituloDoExecutavel()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, titulo);
        QCOMPARE(tituloDaAplicacao(caminho), titulo);
    }

    // An error escaping a handler is reported once, after the handler, and the program goes on.
    void erroDeCliqueRelatadoESegue()
    {
        QPushButton botao;
        int cliques = 0;
        connect(&botao, &QPushButton::clicked, guardado([&] {
            ++cliques;
            throw std::runtime_error("O clique falhou");
        }));
        botao.show();
        QVERIFY(QTest::qWaitForWindowExposed(&botao));
        QTest::mouseClick(&botao, Qt::LeftButton);
        // The box is not expected to exist yet when mouseClick returns, so this retries while
        // events are processed.
        QTRY_COMPARE(mensagens.caixas.size(), 1);
        QCOMPARE(mensagens.caixas[0].texto, QStringLiteral("O clique falhou."));
        QCOMPARE(mensagens.caixas[0].titulo, tituloDaAplicacao(app()->applicationFilePath()));
        QCOMPARE(mensagens.caixas[0].icone, Mensagens::Icone::Pare);
        // A second click shows that the connection survived the exception, and that the same text
        // is reported again once the earlier report is over.
        QTest::mouseClick(&botao, Qt::LeftButton);
        QCOMPARE(cliques, 2);
        QTRY_COMPARE(mensagens.caixas.size(), 2);
    }

    // A statement the server refused: the box has the user's text and the server's message,
    // the statement goes to the log only.
    void comandoSoNoRegistro()
    {
        const QString comando = QStringLiteral("SELECT sem_tal_coluna FROM sem_tal_tabela");
        QString servidor;
        // Must come before the statement runs. QtTest fails the test if the expected warning never
        // arrives, and the anchors reject a line with anything before or after the statement.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^Comando que falhou \\(1146\\): ") +
                               QRegularExpression::escape(comando) + QLatin1Char('$')));
        executarGuardado([&] {
            Connection conexao(configuracaoDeTeste());
            try {
                conexao.execute(comando);
            } catch (const DbError& erro) {
                servidor = erro.serverMessage();
                // Rethrows the same exception, so the guard still sees the DbError after its
                // server message has been copied out for the checks below.
                throw;
            }
        });
        QTRY_COMPARE(mensagens.caixas.size(), 1);
        QVERIFY(servidor.contains(QStringLiteral("sem_tal_tabela")));
        const QString texto = mensagens.caixas[0].texto;
        // The server's message must be the last line of the box, after the user's text, and goes
        // through the same full stop rule as any other text.
        QVERIFY2(texto.endsWith(QLatin1Char('\n') + comPontoFinal(servidor)), qPrintable(texto));
        QVERIFY2(!texto.contains(QStringLiteral("SELECT")), qPrintable(texto));
    }

    // A long statement (an import's) goes to the log cut after its first characters, with its
    // length; one of the limit's length goes whole.
    void comandoLongoCortadoNoRegistro_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<bool>("cortado");
        // These two rows pin the boundary: a statement of exactly kCaracteresNoRegistro characters
        // is logged whole, and one more character makes it cut.
        QTest::newRow("no limite") << int(kCaracteresNoRegistro) << false;
        QTest::newRow("um caractere a mais") << int(kCaracteresNoRegistro) + 1 << true;
        QTest::newRow("30 mil caracteres") << 30000 << true;
    }
    void comandoLongoCortadoNoRegistro()
    {
        QFETCH(int, tamanho);
        QFETCH(bool, cortado);
        QString comando = QStringLiteral("SELECT sem_tal_coluna FROM sem_tal_tabela WHERE c = '");
        // Fills the literal so that the whole statement has exactly tamanho characters, the last
        // one being the closing quote. The opening part has 53, so 30000 takes 29946 x's plus the
        // quote. tamanho must be at least 54.
        comando += QString(tamanho - comando.size() - 1, QLatin1Char('x')) + QLatin1Char('\'');
        // The length in the suffix is that of the full statement, not of the part kept. arg()
        // applies to the suffix alone, so the statement's own text is never treated as a format.
        const QString registrado =
            cortado ? comando.left(kCaracteresNoRegistro) +
                          QStringLiteral("… (%1 caracteres no total)").arg(tamanho)
                    : comando;
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable(QStringLiteral("Comando que falhou (1146): ") + registrado));
        executarGuardado([&] { Connection(configuracaoDeTeste()).execute(comando); });
        QTRY_COMPARE(mensagens.caixas.size(), 1);
    }

    void erroDeTimerEDeChamadaEnfileirada()
    {
        bool seguiu = false;
        QTimer::singleShot(0, guardado([] { throw std::runtime_error("O timer falhou"); }));
        // An int is thrown because it has no what() to show; the guard must catch it too and still
        // produce a box.
        QMetaObject::invokeMethod(app(), guardado([] { throw 42; }), Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            app(), [&] { seguiu = true; }, Qt::QueuedConnection);
        // Nothing queued above has run before this point; the wait runs the event loop. The flag
        // turning true shows that later calls are still delivered despite the errors.
        QTRY_VERIFY(seguiu);
        QTRY_COMPARE(mensagens.caixas.size(), 2);
        QCOMPARE(mensagens.caixas[0].texto, QStringLiteral("O timer falhou."));
        QVERIFY(!mensagens.caixas[1].texto.isEmpty());  // not a std::exception: a general text
    }

    // A handler that keeps failing while its box is open adds no second box; another error
    // waits its turn.
    void falhaRepetidaNaoInunda()
    {
        QTimer repetido;
        repetido.setInterval(5);
        connect(&repetido, &QTimer::timeout, guardado([] { throw std::runtime_error("De novo"); }));
        // Runs while a box is open, with that box already in caixas. The first box does the work
        // below; the second returns at once, so the scenario is not repeated.
        mensagens.enquantoAberta = [&] {
            if (mensagens.caixas.size() > 1)
                return;
            // At 5 ms per tick, this leaves time for about 40 more failures, none of which may add
            // a box.
            QTest::qWait(200);  // ticks keep coming while the user reads
            QMetaObject::invokeMethod(app(),
                                      guardado([] { throw std::runtime_error("Outro erro"); }),
                                      Qt::QueuedConnection);
            // Lets the queued error be thrown while the first box is still open, so it has to
            // wait.
            QTest::qWait(50);
            // Stopped before the box closes; a later tick would be a new failure with no box open
            // and could add one the test does not expect.
            repetido.stop();
        };
        repetido.start();
        QTRY_COMPARE(mensagens.caixas.size(), 2);
        // Gives an unwanted third box time to appear before the count is checked again.
        QTest::qWait(100);
        QCOMPARE(mensagens.caixas.size(), 2);
        QCOMPARE(mensagens.caixas[0].texto, QStringLiteral("De novo."));
        QCOMPARE(mensagens.caixas[1].texto, QStringLiteral("Outro erro."));
    }

private:
    MensagensRoteirizadas mensagens;
};

TABELORA_TEST_MAIN(TesteRelatorioDeErros)
#include "tst_relatoriodeerros.moc"
