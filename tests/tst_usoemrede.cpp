/*
 * Drives the network settings window with a real database server started for the run, and checks
 * what the user is told and what gets saved. Setup makes certificates with openssl, starts the
 * server on a free loopback port and creates two users and a marker table. The window tests then
 * type into the fields through one helper or directly, press the test button and read the result
 * label. The saving test follows the new settings on into the data module and the settings file.
 * Two more tests check the file format and a failed switch without any window. Server,
 * certificates, port and scripted messages are shared by the test functions, so setup has to
 * succeed first.
 */
#include "bancodeteste.h"
#include "cofredesenhas.h"
#include "mensagensroteirizadas.h"
#include "servidordescartavel.h"
#include "tdmdados.h"
#include "tfrmusoemrede.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// A store that keeps the password in memory, or one that is not there.
class CofreDeTeste : public CofreDeSenhas {
public:
    explicit CofreDeTeste(bool responde) : responde_(responde) {}
    bool guardar(const QString& senha) override
    {
        // A refusal leaves guardada empty, so a test can tell from the field alone that nothing
        // reached the store.
        if (responde_)
            guardada = senha;
        return responde_;
    }
    std::optional<QString> ler() override { return guardada; }
    void apagar() override { guardada.reset(); }

    std::optional<QString> guardada;

private:
    bool responde_;
};

// Listening without a port number lets the system choose one. The listener closes on return, so
// the number serves both for the server to bind and as a port where nobody answers.
quint16 portaLivre()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost);
    return servidor.serverPort();
}

// Runs in `pasta`, so the bare file names in the arguments are read and written there. A program
// that does not start, takes over 60 seconds or exits with a code other than 0 gives false.
bool openssl(const QStringList& argumentos, const QString& pasta)
{
    QProcess p;
    p.setWorkingDirectory(pasta);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), argumentos);
    return p.waitForFinished(60000) && p.exitCode() == 0;
}

// A throwaway authority `nome`.pem/.key in `pasta`.
bool criarAutoridade(const QString& pasta, const QString& nome)
{
    // -x509 makes the certificate self-signed, and -nodes leaves the key without a passphrase,
    // which nobody would be there to type.
    return openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", nome + ".key",
                    "-out", nome + ".pem", "-days", "2", "-subj", "/CN=" + nome},
                   pasta);
}

}  // namespace

// The test functions build their own windows and stores but share one server, started once in
// initTestCase.
class TesteUsoEmRede : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A server on a loopback port with TLS signed by a throwaway authority, a user with a
    // password and one without access to the database.
    void initTestCase()
    {
        app()->setMensagens(mensagens);
        const QString p = certificados.path();
        QFile extensao(certificados.filePath(QStringLiteral("ext.cnf")));
        QVERIFY(extensao.open(QIODevice::WriteOnly));
        extensao.write("subjectAltName=IP:127.0.0.1\n");
        // Closing flushes the text to disk before the separate openssl process reads it.
        extensao.close();
        QVERIFY(criarAutoridade(p, QStringLiteral("ca")));
        // Signs nothing: it is the wrong authority that one row of testeDeConexao hands to the
        // client.
        QVERIFY(criarAutoridade(p, QStringLiteral("outra")));
        QVERIFY(openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", "srv.key", "-out",
                         "srv.csr", "-subj", "/CN=127.0.0.1"},
                        p));
        // The IP entry is added here, at signing, through -extfile; the request made above does
        // not contain it.
        QVERIFY(openssl({"x509", "-req", "-in", "srv.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                         "-CAcreateserial", "-out", "srv.pem", "-days", "2", "-extfile", "ext.cnf"},
                        p));
        porta = portaLivre();
        // These paths must already hold the certificates made above when iniciar runs.
        servidor.rede = {QStringLiteral("--port=%1").arg(porta),
                         QStringLiteral("--bind-address=127.0.0.1"),
                         QStringLiteral("--ssl-ca=") + certificados.filePath("ca.pem"),
                         QStringLiteral("--ssl-cert=") + certificados.filePath("srv.pem"),
                         QStringLiteral("--ssl-key=") + certificados.filePath("srv.key")};
        QString erro;
        QVERIFY2(servidor.iniciar(erro), qPrintable(erro));
        Connection root(servidor.configuracao());
        VERIFICA_BD(
            root.execute(QStringLiteral("CREATE USER ana@'127.0.0.1' IDENTIFIED BY 'segredo'")));
        // Only ana gets rights on tabelora. bia can log in, but the server hides the database from
        // her, which gives a different answer from a wrong password.
        VERIFICA_BD(root.execute(QStringLiteral("GRANT ALL ON tabelora.* TO ana@'127.0.0.1'")));
        VERIFICA_BD(root.execute(
            QStringLiteral("CREATE USER bia@'127.0.0.1' IDENTIFIED BY 'senha-da-bia'")));
        // A marker table: seeing it in a list of tables proves that the connection goes to this
        // server and not to the one of configuracaoDeTeste.
        VERIFICA_BD(root.execute(QStringLiteral("CREATE TABLE tabelora.SoNaRede (x INT)")));
    }
    // Runs after each test function and each data row, so a server saved by one does not carry
    // over to the next.
    void cleanup() { Configuracao::esquecerServidor(); }

    // What the test says, and whether Salvar may follow it.
    void testeDeConexao_data()
    {
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<bool>("portaCerta");
        QTest::addColumn<QString>("ca");  // empty: no TLS
        // A fragment looked for in the label, not the whole text.
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<bool>("salvavel");
        QTest::newRow("certo") << "ana"
                               << "segredo" << true << ""
                               << "Conexão bem-sucedida" << true;
        QTest::newRow("senha errada") << "ana"
                                      << "errada" << true << ""
                                      << "O servidor recusou o usuário ou a senha." << false;
        QTest::newRow("porta fechada") << "ana"
                                       << "segredo" << false << ""
                                       << "Nenhum servidor de banco de dados respondeu" << false;
        // The password is right here, so the failure comes from the missing grant and not from the
        // login.
        QTest::newRow("sem acesso ao banco") << "bia"
                                             << "senha-da-bia" << true << ""
                                             << "o banco de dados tabelora não existe" << false;
        QTest::newRow("TLS com a autoridade") << "ana"
                                              << "segredo" << true << "ca.pem"
                                              << "Conexão bem-sucedida" << true;
        QTest::newRow("TLS com outra autoridade") << "ana"
                                                  << "segredo" << true << "outra.pem"
                                                  << "A conexão segura (TLS) falhou" << false;
    }
    void testeDeConexao()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(bool, portaCerta);
        QFETCH(QString, ca);
        QFETCH(QString, resposta);
        QFETCH(bool, salvavel);
        CofreDeTeste cofre(true);
        // The callback does nothing because this test never presses Salvar.
        TFrmUsoEmRede janela(ConnectionSettings{}, true, cofre, mensagens,
                             [](const Configuracao&) {});
        QVERIFY(janela.BtnSalvar->isEnabled());  // the private database needs no test
        janela.RadioRede->setChecked(true);
        QVERIFY(!janela.BtnSalvar->isEnabled());
        preencher(janela, usuario, senha, portaCerta ? porta : portaLivre(), ca);
        // True means only that the test came to an end; whether the connection worked is read from
        // the label.
        QVERIFY(testar(janela));
        QVERIFY2(janela.LabelResultado->text().contains(resposta),
                 qPrintable(janela.LabelResultado->text()));
        QCOMPARE(janela.BtnSalvar->isEnabled(), salvavel);
        // The password must not leak into the message. This needs row passwords that no expected
        // answer contains: "senha" alone would fail, since the refusal text has that word.
        QVERIFY(!janela.LabelResultado->text().contains(senha));
        if (salvavel) {  // what was tested is what may be saved
            janela.EditUsuario->setText(QStringLiteral("outro"));
            QVERIFY(!janela.BtnSalvar->isEnabled());
        }
    }

    // Salvar moves the program to the server; the password goes to the store when one answers,
    // otherwise to the settings file readable by the user alone, and the user is told.
    void salvar_data()
    {
        QTest::addColumn<bool>("cofreResponde");
        QTest::newRow("cofre") << true;
        QTest::newRow("sem cofre") << false;
    }
    void salvar()
    {
        QFETCH(bool, cofreResponde);
        // Drops boxes recorded by an earlier row, so the count near the end covers this row alone.
        mensagens = {};
        TDmDados dados(configuracaoDeTeste());
        // Without this check, finding the table after Salvar would not prove that the server
        // changed.
        QVERIFY(!dados.listarTabelas().contains(QStringLiteral("SoNaRede")));
        CofreDeTeste cofre(cofreResponde);
        // Passes the saved settings on to the data module, so pressing Salvar really moves dados
        // to the other server.
        TFrmUsoEmRede janela(dados.Conexao.settings(), true, cofre, mensagens,
                             [&](const Configuracao& nova) { dados.trocarServidor(nova.banco); });
        janela.RadioRede->setChecked(true);
        preencher(janela, QStringLiteral("ana"), QStringLiteral("segredo"), porta, {});
        QVERIFY(testar(janela));
        janela.BtnSalvar->click();
        QCOMPARE(janela.result(), int(QDialog::Accepted));
        QVERIFY(dados.listarTabelas().contains(QStringLiteral("SoNaRede")));

        QFile arquivo(Configuracao::arquivo());
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QByteArray texto = arquivo.readAll();
        QVERIFY(texto.contains("host=127.0.0.1"));
        // Exactly one place holds the password: with the store answering, the file lacks "segredo"
        // and guardada has it; without it, the reverse.
        QCOMPARE(texto.contains("segredo"), !cofreResponde);
        QCOMPARE(cofre.guardada,
                 cofreResponde ? std::optional<QString>(QStringLiteral("segredo")) : std::nullopt);
        QCOMPARE(texto.contains("cofre=1"), cofreResponde);
        QCOMPARE(arquivo.permissions() & (QFile::ReadGroup | QFile::ReadOther),
                 QFile::Permissions());
        QCOMPARE(mensagens.caixas.size(), cofreResponde ? 0 : 1);
        // The size check above leaves the function on a mismatch, so index 0 exists here.
        if (!cofreResponde)
            QVERIFY(mensagens.caixas[0].texto.contains(Configuracao::arquivo()));
    }

    // The stored password, never shown, is used again only for the same server and user: typed
    // elsewhere, the box must be filled.
    void senhaGuardadaSoParaOMesmoServidor()
    {
        ConnectionSettings atual;
        atual.host = QStringLiteral("127.0.0.1");
        atual.port = porta;
        atual.user = QStringLiteral("ana");
        atual.password = QStringLiteral("segredo");
        // This store starts empty, so the password used by the first test can only come from
        // atual.
        CofreDeTeste cofre(true);
        TFrmUsoEmRede janela(atual, false, cofre, mensagens, [](const Configuracao&) {});
        QVERIFY(janela.EditSenha->text().isEmpty());
        // The placeholder is the only sign that a password is kept, as the box itself stays empty.
        QVERIFY(!janela.EditSenha->placeholderText().isEmpty());
        QVERIFY(testar(janela));
        QVERIFY2(janela.LabelResultado->text().contains(QStringLiteral("Conexão bem-sucedida")),
                 qPrintable(janela.LabelResultado->text()));
        // A new user drops the kept password: the placeholder goes away and the login with an
        // empty box is refused.
        janela.EditUsuario->setText(QStringLiteral("bia"));
        QVERIFY(janela.EditSenha->placeholderText().isEmpty());
        QVERIFY(testar(janela));
        QVERIFY2(janela.LabelResultado->text().contains(QStringLiteral("recusou")),
                 qPrintable(janela.LabelResultado->text()));
    }

    // What the settings file keeps is read back the same, blanks and quotes included.
    void senhaComEspacosEAspas()
    {
        ConnectionSettings servidor;
        servidor.host = QStringLiteral("127.0.0.1");
        // Outer blanks and inner quotes are what a settings format may trim or strip when it reads
        // a value back.
        servidor.password = QStringLiteral(" \"entre aspas\" e espaço ");
        Configuracao::salvarServidor(servidor, true);
        const QByteArray variavel = qgetenv("TABELORA_DB_PASSWORD");
        // Taken out of the environment while loading, so that the value compared is the one from
        // the file.
        qunsetenv("TABELORA_DB_PASSWORD");
        const QString lida = Configuracao::carregar().banco.password;
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave later tests without the variable.
        qputenv("TABELORA_DB_PASSWORD", variavel);
        QCOMPARE(lida, servidor.password);
    }

    // TLS follows the hosts typed until the user sets it. Turned off for a server of the network,
    // the window says that this server, and no other, goes without it, also when it opens again
    // on what was saved; another server typed there gets TLS again.
    void tlsPorServidor()
    {
        CofreDeTeste cofre(true);
        TFrmUsoEmRede janela(ConnectionSettings{}, true, cofre, mensagens,
                             [](const Configuracao&) {});
        janela.RadioRede->setChecked(true);
        janela.EditServidor->setText(QStringLiteral("127.0.0.1"));
        QVERIFY(!janela.CheckTls->isChecked());
        janela.EditServidor->setText(QStringLiteral("db.empresa.lan"));
        QVERIFY(janela.CheckTls->isChecked());
        QVERIFY(janela.LabelTls->isHidden());
        janela.CheckTls->click();
        // The user's choice outlives this edit, since db.empresa.lan is still in the list. The
        // label must name that host alone: the comma in the text looked for comes right after it,
        // and the loopback address is left out.
        janela.EditServidor->setText(QStringLiteral("db.empresa.lan, 127.0.0.1"));
        QVERIFY(!janela.CheckTls->isChecked());
        QVERIFY(!janela.LabelTls->isHidden());
        QVERIFY2(janela.LabelTls->text().contains(QStringLiteral("até db.empresa.lan,")),
                 qPrintable(janela.LabelTls->text()));
        QVERIFY(!janela.LabelTls->text().contains(QStringLiteral("127.0.0.1")));

        // Stands for settings saved earlier with TLS turned off for one host. The choice belongs
        // to that host, so typing another one brings TLS back and hides the notice.
        ConnectionSettings salvo;
        salvo.host = QStringLiteral("db.empresa.lan");
        salvo.semTls = {QStringLiteral("db.empresa.lan")};
        TFrmUsoEmRede denovo(salvo, false, cofre, mensagens, [](const Configuracao&) {});
        QVERIFY(!denovo.CheckTls->isChecked());
        QVERIFY(!denovo.LabelTls->isHidden());
        denovo.EditServidor->setText(QStringLiteral("outro.empresa.lan"));
        QVERIFY(denovo.CheckTls->isChecked());
        QVERIFY(denovo.LabelTls->isHidden());
    }

    // A server that cannot be reached any more when Salvar is pressed: nothing is saved and the
    // program stays where it was.
    void trocaQueFalhaNaoMudaNada()
    {
        TDmDados dados(configuracaoDeTeste());
        ConnectionSettings fechado;
        fechado.host = QStringLiteral("127.0.0.1");
        fechado.port = portaLivre();
        // Keeps the wait short should the closed port not refuse at once.
        fechado.connectTimeout = 2;
        QVERIFY_THROWS_EXCEPTION(DbError, dados.trocarServidor(fechado));
        QCOMPARE(dados.Conexao.settings().socket, configuracaoDeTeste().socket);
        // The settings alone could look unchanged over a dead connection; a query shows that the
        // old one still works.
        VERIFICA_BD(dados.listarTabelas());
    }

private:
    void preencher(TFrmUsoEmRede& janela, const QString& usuario, const QString& senha,
                   quint16 portaDoServidor, const QString& ca)
    {
        janela.EditServidor->setText(QStringLiteral("127.0.0.1"));
        janela.EditPorta->setValue(portaDoServidor);
        janela.EditUsuario->setText(usuario);
        janela.EditSenha->setText(senha);
        // Set after the server name, because typing a host can change this box by itself.
        janela.CheckTls->setChecked(!ca.isEmpty());
        janela.EditCa->setText(ca.isEmpty() ? QString() : certificados.filePath(ca));
    }

    bool testar(TFrmUsoEmRede& janela)
    {
        // wait() counts only signals that arrive while it runs the event loop, so testeConcluido
        // has to come after click() returns. With none in 20 seconds the result is false.
        QSignalSpy concluido(&janela, &TFrmUsoEmRede::testeConcluido);
        janela.BtnTestar->click();
        return concluido.wait(20000);
    }

    MensagensRoteirizadas mensagens;
    // Declared before servidor, so it is destroyed after it and the certificate files outlast the
    // server that was given their paths.
    QTemporaryDir certificados;
    ServidorDescartavel servidor;
    // Zero until initTestCase picks the port; tests that reach the shared server read it from
    // here.
    quint16 porta = 0;
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp.
TABELORA_TEST_MAIN(TesteUsoEmRede)
#include "tst_usoemrede.moc"
