/*
 * Tests the program's self-update against a local HTTP server. A check asks for the version text
 * and offers the update when a usable answer differs from its own; the download window then
 * fetches a minisign signature, verifies it, fetches the installer, compares it with what was
 * signed and starts it. Key, verifier and marker path are shared by the tests, while init() brings
 * a new server and an empty message log. The download tests call servir() to fill the routes, then
 * baixar() to run the window to its end, and judge by the messages, the requests counted and the
 * marker the installer script leaves.
 */
#include "atualizacao.h"
#include "mensagensroteirizadas.h"
#include "servidorhttp.h"
#include "tfrmatualiza.h"
#include "verificador.h"

#include <sodium.h>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Handed to the download window as the build date. A version must be dated later to be installed:
// 30/12/2014 passes, 29/12/2014 does not.
const QDate kCompilacao(2014, 12, 29);

// A minisign key pair of the tests' own.
struct Chave {
    // The id is random, so two keys differ in id as well as in key. The arrays get their sizes
    // first because libsodium writes into raw buffers and checks no length.
    Chave()
    {
        id.resize(8);
        randombytes_buf(id.data(), 8);
        pk.resize(crypto_sign_PUBLICKEYBYTES);
        sk.resize(crypto_sign_SECRETKEYBYTES);
        crypto_sign_keypair(reinterpret_cast<unsigned char*>(pk.data()),
                            reinterpret_cast<unsigned char*>(sk.data()));
    }
    // The layout of a minisign public key: 2 bytes of algorithm tag, 8 of id and 32 of key, 42 in
    // all, which base64 turns into 56 characters.
    QByteArray publica() const { return ("Ed" + id + pk).toBase64(); }
    QByteArray assinar(const QByteArray& mensagem) const
    {
        QByteArray assinatura(crypto_sign_BYTES, Qt::Uninitialized);
        crypto_sign_detached(reinterpret_cast<unsigned char*>(assinatura.data()), nullptr,
                             reinterpret_cast<const unsigned char*>(mensagem.constData()),
                             mensagem.size(),
                             reinterpret_cast<const unsigned char*>(sk.constData()));
        return assinatura;
    }

    QByteArray id, pk, sk;
};

QByteArray blake2b(const QByteArray& dados)
{
    // The unkeyed 64-byte digest, which minisign signs under the ED tag. The length is part of the
    // BLAKE2b computation, so a shorter one would be a different hash, not a prefix of this one.
    QByteArray resumo(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash(reinterpret_cast<unsigned char*>(resumo.data()), resumo.size(),
                       reinterpret_cast<const unsigned char*>(dados.constData()), dados.size(),
                       nullptr, 0);
    return resumo;
}

// A signature file as minisign writes it. `legado` signs the file itself ("Ed") instead of its
// hash; `idNoArquivo` lets a signature claim another key's id.
QByteArray assinatura(const Chave& chave, const QByteArray& arquivo, const QByteArray& comentario,
                      bool legado = false, const QByteArray& idNoArquivo = {})
{
    const QByteArray doArquivo = chave.assinar(legado ? arquivo : blake2b(arquivo));
    // The second signature covers the first one and the comment together, so a comment can be
    // neither edited nor moved to another file's signature. The row with the edited comment in
    // recusas_data relies on this.
    const QByteArray global = chave.assinar(doArquivo + comentario);
    // The second line decodes to 74 bytes: 2 of tag, 8 of id and 64 of signature. Neither
    // signature covers the id, so idNoArquivo changes only which key the file claims to come from.
    return "untrusted comment: assinatura de teste\n" +
           ((legado ? "Ed" : "ED") + (idNoArquivo.isEmpty() ? chave.id : idNoArquivo) + doArquivo)
               .toBase64() +
           "\ntrusted comment: " + comentario + "\n" + global.toBase64() + "\n";
}

// For a 15-byte installer of 30/12/2014 this gives file=setup.exe;version=30/12/2014;size=15.
QByteArray comentario(const QByteArray& versao, qint64 tamanho)
{
    return "file=setup.exe;version=" + versao + ";size=" + QByteArray::number(tamanho);
}

}  // namespace

class TesteAtualizacao : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(sodium_init() >= 0);
        QVERIFY(pasta.isValid());
        // Relative names such as setup.exe now fall inside the temporary folder, so the tests can
        // plant files and look for strays without touching the folder they were started from.
        QDir::setCurrent(pasta.path());
        // The downloads' folders go into a folder of this test's own: what other programs do in
        // the system's temporary folder meanwhile cannot change what is counted there.
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("tmp")));
        qputenv("TMPDIR", pasta.filePath(QStringLiteral("tmp")).toUtf8());
        marca = pasta.filePath(QStringLiteral("instalador-rodou"));
        // The installer notes that it ran, and from where.
        instalador = "#!/bin/sh\necho rodou >> '" + marca.toUtf8() + "'\necho \"$0\" > '" +
                     marca.toUtf8() + ".de'\n";
    }
    void init()
    {
        // Clears the recorded boxes and also enquantoAberta, whose lambda refers to locals of the
        // test that set it and must not run after that test has returned.
        mensagens = {};
        servidor = std::make_unique<ServidorHttp>();
        editora.server = servidor->endereco();
        QFile::remove(marca);
        QFile::remove(QStringLiteral("setup.exe"));
    }

    // A good installer is started once, by its full path in a private folder, and the program is
    // told to end.
    void instaladorAssinadoEIniciado_data()
    {
        QTest::addColumn<bool>("semTamanho");
        QTest::newRow("com tamanho") << false;
        QTest::newRow("sem tamanho") << true;
    }
    void instaladorAssinadoEIniciado()
    {
        QFETCH(bool, semTamanho);
        servir("30/12/2014", instalador,
               assinatura(chave, instalador, comentario("30/12/2014", instalador.size())),
               semTamanho);
        const Resultado r = baixar("30/12/2014");
        QVERIFY2(mensagens.caixas.isEmpty(), qPrintable(mensagens.caixas.value(0).texto));
        QVERIFY(r.encerrou);
        QTRY_VERIFY(QFile::exists(marca));
        QFile registro(marca);
        QVERIFY(registro.open(QIODevice::ReadOnly));
        // The script appends its line, so an installer started twice by now would show two of
        // them.
        QCOMPARE(registro.readAll(), QByteArray("rodou\n"));
        // The script writes this second file after the mark, and the shell creates it before echo
        // fills it. An empty string stands for both missing and still empty, and the polling below
        // waits out either.
        const auto caminhoRodado = [&] {
            QFile de(marca + QStringLiteral(".de"));
            return de.open(QIODevice::ReadOnly) ? QString::fromUtf8(de.readAll().trimmed())
                                                : QString();
        };
        QTRY_VERIFY(!caminhoRodado().isEmpty());
        const QFileInfo rodado(caminhoRodado());
        QCOMPARE(rodado.fileName(), QStringLiteral("setup.exe"));
        QVERIFY(rodado.absolutePath() != QDir::currentPath());
        // The mask keeps the user, group and other bits: 0x0700 means that the user may read,
        // write and enter the folder, while group and others have no rights to it.
        QCOMPARE(QFile::permissions(rodado.absolutePath()) & 0x0777, QFile::Permissions(0x0700));
        QVERIFY(!QFile::exists(QStringLiteral("setup.exe")));
        QVERIFY(!QFile::exists(QStringLiteral("setup.exe.part")));
        QCOMPARE(servidor->pedidosDe(QLatin1String(TFrmAtualiza::kInstalador)), 1);
        const ServidorHttp::Pedido pedido = servidor->pedidos.last();
        QVERIFY(pedido.cabecalhos.contains("Accept: text/html, */*,*.exe"));
        QVERIFY(pedido.cabecalhos.contains("User-Agent: Mozilla/3.0 (compatible; Indy Library)"));
    }

    void recusas_data()
    {
        QTest::addColumn<QByteArray>("versao");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QByteArray>("assinado");
        // True where the signature itself is good and only the body is wrong: the installer must
        // be fetched once to find out. In the other rows the refusal comes before it is requested.
        QTest::addColumn<bool>("baixaInstalador");
        const QByteArray v = "30/12/2014";
        const QByteArray bom = "#!/bin/sh\ntrue\n";
        const QByteArray ok = assinatura(chave, bom, comentario(v, bom.size()));
        const Chave outra;
        QByteArray virado = bom;
        // Turns the b of /bin into a c: the length stays 15 bytes, so a check of the size alone
        // would let it through.
        virado[3] = char(virado[3] ^ 1);
        QByteArray editado = ok;
        editado.replace("version=", "version= ");

        QTest::newRow("outra chave")
            << v << bom << assinatura(outra, bom, comentario(v, bom.size())) << false;
        // The id is the one the verifier knows, but another key made the signatures, so matching
        // ids must not be enough to accept the file.
        QTest::newRow("nosso id, outra chave")
            << v << bom << assinatura(outra, bom, comentario(v, bom.size()), false, chave.id)
            << false;
        QTest::newRow("byte trocado") << v << virado << ok << true;
        QTest::newRow("truncado") << v << bom.left(5) << ok << true;
        QTest::newRow("byte a mais") << v << bom + "x" << ok << true;
        QTest::newRow("vazio") << v << QByteArray() << ok << true;
        QTest::newRow("sem assinatura") << v << bom << QByteArray() << false;
        QTest::newRow("assinatura de duas linhas")
            << v << bom << QByteArray(ok.split('\n').mid(0, 2).join('\n')) << false;
        QTest::newRow("comentário editado") << v << bom << editado << false;
        QTest::newRow("formato legado Ed")
            << v << bom << assinatura(chave, bom, comentario(v, bom.size()), true) << false;
        QTest::newRow("versão mais velha")
            << QByteArray("01/01/2010") << bom
            << assinatura(chave, bom, comentario("01/01/2010", bom.size())) << false;
        // The signature names the bare date while the server's text ends in a line break.
        // versaoNoServidor offers such a text as different, so it is here that the date, equal to
        // kCompilacao, has to stop it.
        QTest::newRow("mesma data com quebra de linha")
            << QByteArray("29/12/2014\n") << bom
            << assinatura(chave, bom, comentario("29/12/2014", bom.size())) << false;
        QTest::newRow("versão diferente da servida")
            << QByteArray("31/12/2014") << bom << ok << false;
        QTest::newRow("assinatura grande demais") << v << bom << QByteArray(5000, 'a') << false;
    }
    void recusas()
    {
        QFETCH(QByteArray, versao);
        QFETCH(QByteArray, corpo);
        QFETCH(QByteArray, assinado);
        QFETCH(bool, baixaInstalador);
        servir(versao, corpo, assinado);
        if (assinado.isEmpty())
            servidor->rotas.remove(QLatin1String(TFrmAtualiza::kAssinatura));
        const QStringList antes = pastasDeDownload();
        const Resultado r = baixar(versao);
        QCOMPARE(mensagens.caixas.size(), 1);
        QVERIFY(mensagens.caixas[0].texto.startsWith(
            QStringLiteral("A atualização não foi instalada.")));
        QVERIFY(!r.encerrou);
        QVERIFY(r.fechou);
        QCOMPARE(servidor->pedidosDe(QLatin1String(TFrmAtualiza::kInstalador)),
                 baixaInstalador ? 1 : 0);
        QVERIFY(!QFile::exists(QStringLiteral("setup.exe")));
        QVERIFY(!QFile::exists(QStringLiteral("setup.exe.part")));
        QCOMPARE(pastasDeDownload(), antes);  // nothing of it is left
        // A wrongly started script would need a moment to leave its mark, so its absence means
        // something only after a wait.
        QTest::qWait(50);
        QVERIFY(!QFile::exists(marca));
        QVERIFY2(!mensagens.caixas[0].texto.contains(QStringLiteral("Error")) &&
                     !mensagens.caixas[0].texto.contains(QStringLiteral("http")),
                 qPrintable(mensagens.caixas[0].texto));
    }

    // Files planted where the download once went (another owner's file, a link to a file of
    // the user's) are left alone; the installer is verified and run from its own folder.
    void arquivosPlantadosIntocados()
    {
        servir("30/12/2014", instalador,
               assinatura(chave, instalador, comentario("30/12/2014", instalador.size())));
        QFile alvo(QStringLiteral("alvo"));
        QVERIFY(alvo.open(QIODevice::WriteOnly));
        alvo.write("do usuário");
        alvo.close();
        // A download that still wrote to setup.exe.part in the current folder would follow this
        // link and overwrite alvo, which the check of its content below would show.
        QVERIFY(QFile::link(QStringLiteral("alvo"), QStringLiteral("setup.exe.part")));
        QFile alheio(QStringLiteral("setup.exe"));
        QVERIFY(alheio.open(QIODevice::WriteOnly));
        alheio.write("de outro");
        alheio.close();
        const Resultado r = baixar("30/12/2014");
        QVERIFY(r.encerrou);
        QTRY_VERIFY(QFile::exists(marca));
        QVERIFY(alvo.open(QIODevice::ReadOnly));
        QCOMPARE(alvo.readAll(), QByteArray("do usuário"));
        QVERIFY(alheio.open(QIODevice::ReadOnly));
        QCOMPARE(alheio.readAll(), QByteArray("de outro"));
        QFile::remove(QStringLiteral("setup.exe.part"));
        QFile::remove(QStringLiteral("alvo"));
    }

    void pastaQueNaoPodeSerCriada()
    {
        servir("30/12/2014", instalador,
               assinatura(chave, instalador, comentario("30/12/2014", instalador.size())));
        const QByteArray tmp = qgetenv("TMPDIR");
        QFile arquivo(QStringLiteral("um-arquivo"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        qputenv("TMPDIR", QFileInfo(arquivo).absoluteFilePath().toUtf8());  // no folder there
        const Resultado r = baixar("30/12/2014");
        // Put back before the first check, because a failing QCOMPARE returns at once and would
        // leave the later tests with a TMPDIR that is no folder.
        if (tmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", tmp);
        QCOMPARE(mensagens.caixas.size(), 1);
        QVERIFY(!r.encerrou);
        QCOMPARE(servidor->pedidosDe(QLatin1String(TFrmAtualiza::kInstalador)), 0);
    }

    // After the installer started, the program closes its windows as the user would: a window
    // that refuses keeps the program open.
    void encerrarPeloFechamentoNormal()
    {
        struct Recusa : QWidget {
            void closeEvent(QCloseEvent* e) override { e->ignore(); }
        } recusa;
        QWidget principal;
        recusa.show();
        principal.show();
        TFrmAtualiza janela(editora, mensagens, "30/12/2014", kCompilacao, verificador, &principal);
        // Cuts off what Timer1 sets going in the window, so that Timer3, started by hand, is the
        // one thing at work here.
        disconnect(janela.Timer1, nullptr, &janela, nullptr);
        // Fires Timer3 almost at once, waits for the download window to go and then 20 ms more, so
        // that the other windows have had time to close.
        const auto encerrar = [&] {
            janela.show();
            janela.Timer3->setInterval(10);
            janela.Timer3->start();
            QTRY_VERIFY(!janela.isVisible());
            QTest::qWait(20);
        };
        encerrar();
        QVERIFY(recusa.isVisible());
        QVERIFY(principal.isVisible());
        recusa.hide();
        encerrar();
        QVERIFY(!principal.isVisible());
    }

    // Cancelar, Escape and lower-case x close the window, and the program goes on; upper-case
    // X does nothing.
    void teclas()
    {
        TFrmAtualiza janela(editora, mensagens, "30/12/2014", kCompilacao, verificador);
        const auto abrir = [&] {
            janela.show();
            return QTest::qWaitForWindowExposed(&janela);
        };
        QVERIFY(abrir());
        QCOMPARE(janela.ProgressBar1->size(), QSize(912, 25));
        QVERIFY(janela.BtnCancelar->isVisible());
        QTest::keyClick(&janela, 'X');
        QVERIFY(janela.isVisible());
        QTest::keyClick(&janela, 'x');
        QVERIFY(!janela.isVisible());
        QVERIFY(abrir());
        QTest::keyClick(&janela, Qt::Key_Escape);
        QVERIFY(!janela.isVisible());
        QVERIFY(abrir());
        janela.BtnCancelar->click();
        QVERIFY(!janela.isVisible());
        // None of the three ways out may start Timer3, which would go on to end the program.
        QVERIFY(!janela.Timer3->isActive());
    }

    // A download that brings almost nothing between two checks is stopped and said so, though a
    // byte still arrives now and then; what arrived is neither checked nor run, and goes. The
    // window shows what came, of how much.
    void downloadQuaseParado()
    {
        // Far larger than what can trickle in before a check, however late it comes.
        const QByteArray grande = instalador + QByteArray(64 * 1024, '#');
        servir("30/12/2014", grande,
               assinatura(chave, grande, comentario("30/12/2014", grande.size())));
        // With a drip every 20 ms and a check every 300 ms, about 15 drips fall between two
        // checks, against a body of more than 65536 bytes.
        servidor->rotas[QLatin1String(TFrmAtualiza::kInstalador)].gotejarMs = 20;
        const QStringList antes = pastasDeDownload();
        QString progresso;
        const Resultado r = baixar("30/12/2014", [&](TFrmAtualiza& janela) {
            // The checks, short, begin once the first byte is in.
            connect(janela.ProgressBar1, &QProgressBar::valueChanged, &janela,
                    [&janela](int valor) {
                        // Setting the interval of a running QTimer starts its count again. Without
                        // the comparison with 300, progress arriving every 20 ms could keep
                        // putting the check off, and the stall would not be noticed.
                        if (valor > 0 && janela.Timer2->interval() != 300)
                            janela.Timer2->setInterval(300);
                    });
            // The label is gone once baixar() returns, so its text is copied at each check for the
            // comparison below.
            connect(janela.Timer2, &QTimer::timeout, &janela,
                    [&] { progresso = janela.LabelProgresso->text(); });
        });
        QCOMPARE(mensagens.caixas.size(), 1);
        QVERIFY2(
            mensagens.caixas[0].texto.contains(QStringLiteral("O download da atualização parou")),
            qPrintable(mensagens.caixas[0].texto));
        QVERIFY(!r.encerrou);
        QVERIFY(r.fechou);
        QVERIFY2(progresso.contains(QLocale().formattedDataSize(grande.size())) &&
                     progresso.contains(QStringLiteral("/s")),
                 qPrintable(progresso));
        QCOMPARE(pastasDeDownload(), antes);
        QVERIFY(!QFile::exists(marca));
    }

    void versaoNoServidor_data()
    {
        QTest::addColumn<bool>("responde");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<bool>("oferece");
        QTest::newRow("mesmo texto") << true << 200 << QByteArray("29/12/2014") << false;
        // The version is compared as exact text, so a mere line break counts as new, and so does
        // an older date two rows below. Dates are weighed later, by the download window, as
        // recusas shows.
        QTest::newRow("mesma data e quebra de linha")
            << true << 200 << QByteArray("29/12/2014\n") << true;
        QTest::newRow("outro texto") << true << 200 << QByteArray("05/01/2015") << true;
        QTest::newRow("data mais velha") << true << 200 << QByteArray("01/01/2010") << true;
        QTest::newRow("servidor fora do ar") << false << 200 << QByteArray() << false;
        QTest::newRow("texto de 10 MB") << true << 200 << QByteArray(10 << 20, '3') << false;
        // The body reads like a newer version, so the status alone must rule it out.
        QTest::newRow("404 curto") << true << 404 << QByteArray("05/01/2015") << false;
        QTest::newRow("404 com página") << true << 404 << QByteArray(5000, 'x') << false;
    }
    void versaoNoServidor()
    {
        QFETCH(bool, responde);
        QFETCH(int, estado);
        QFETCH(QByteArray, texto);
        QFETCH(bool, oferece);
        // Qt complains on the console when one reply is made to fail twice.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("only be called once")));
        if (!responde)
            editora.server = QStringLiteral("http://127.0.0.1:9");  // nothing listens there
        servidor->rotas.insert(QLatin1String(VerificacaoDeAtualizacao::kVersao), {texto, estado});
        QWidget dono;
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        VerificacaoDeAtualizacao verificacao(editora, mensagens, QStringLiteral("29/12/2014"),
                                             &dono);
        QSignalSpy concluida(&verificacao, &VerificacaoDeAtualizacao::concluida);
        bool janelaAberta = false;
        // The download window opens modally after the notice, and concluida would not come while
        // it stays open. The zero-delay timer queues the key press, which then runs inside that
        // window's event loop. With another modal widget active the cast gives null and no key is
        // sent.
        mensagens.enquantoAberta = [&] {
            QTimer::singleShot(0, [&] {
                if (auto* janela = qobject_cast<TFrmAtualiza*>(QApplication::activeModalWidget())) {
                    janelaAberta = true;
                    QTest::keyClick(janela, 'x');
                }
            });
        };
        verificacao.iniciar();
        QTRY_COMPARE_WITH_TIMEOUT(concluida.count(), 1, 10000);
        QCOMPARE(janelaAberta, oferece);
        QCOMPARE(mensagens.caixas.size(), oferece ? 1 : 0);
        if (oferece)
            QCOMPARE(
                mensagens.caixas[0].texto,
                QStringLiteral("Uma nova versão está disponível. Clique em OK para atualizar"));
    }

    // The notice waits while a dialog of the program is open, and comes once it closes.
    void avisoEsperaODialogo()
    {
        servidor->rotas.insert(QLatin1String(VerificacaoDeAtualizacao::kVersao), {"05/01/2015"});
        QWidget dono;
        dono.show();
        QVERIFY(QTest::qWaitForWindowActive(&dono));
        QDialog designer(&dono);
        designer.open();
        QVERIFY(QTest::qWaitForWindowActive(&designer));
        VerificacaoDeAtualizacao verificacao(editora, mensagens, QStringLiteral("29/12/2014"),
                                             &dono);
        QSignalSpy concluida(&verificacao, &VerificacaoDeAtualizacao::concluida);
        mensagens.enquantoAberta = [&] {
            QTimer::singleShot(0, [] {
                if (auto* janela = qobject_cast<TFrmAtualiza*>(QApplication::activeModalWidget()))
                    QTest::keyClick(janela, 'x');
            });
        };
        verificacao.iniciar();
        // Long enough for the local server's answer to come in, so a notice that did not wait
        // would be counted below.
        QTest::qWait(1500);
        QCOMPARE(mensagens.caixas.size(), 0);
        designer.close();
        dono.activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(concluida.count(), 1, 10000);
        QCOMPARE(mensagens.caixas.size(), 1);
    }

private:
    // Lists the download folders by name prefix. QDir::temp() follows TMPDIR, so this looks where
    // initTestCase() sent them; tests compare the list before and after a download to find
    // leftovers.
    static QStringList pastasDeDownload()
    {
        return QDir::temp().entryList({QStringLiteral("tabelora-*")}, QDir::Dirs);
    }

    // The two exclude each other: a run in which Timer3 fires ends with Accepted, so fechou stays
    // false.
    struct Resultado {
        bool encerrou = false;  // Timer3 fired: the program would end now
        bool fechou = false;
    };

    void servir(const QByteArray& versao, const QByteArray& corpo, const QByteArray& assinado,
                bool semTamanho = false)
    {
        servidor->rotas.insert(QLatin1String(VerificacaoDeAtualizacao::kVersao), {versao});
        servidor->rotas.insert(QLatin1String(TFrmAtualiza::kAssinatura), {assinado});
        servidor->rotas.insert(QLatin1String(TFrmAtualiza::kInstalador), {corpo, 200, semTamanho});
    }

    // Runs the download window with short timers until it closes or would end the program;
    // `ajustar` may change the window first.
    Resultado baixar(const QByteArray& versao,
                     const std::function<void(TFrmAtualiza&)>& ajustar = {})
    {
        Resultado r;
        TFrmAtualiza janela(editora, mensagens, versao, kCompilacao, verificador);
        janela.Timer1->setInterval(10);
        janela.Timer3->setInterval(10);
        if (ajustar)
            ajustar(janela);
        // Takes away the window's own answer to Timer3, which would close the program's windows,
        // and records the event instead. The order matters: the new connection also has janela as
        // its receiver, so a disconnect made after it would remove it too, as it does any Timer3
        // connection to janela made in ajustar.
        disconnect(janela.Timer3, nullptr, &janela, nullptr);
        connect(janela.Timer3, &QTimer::timeout, &janela, [&] {
            r.encerrou = true;
            janela.Timer3->stop();
            janela.done(QDialog::Accepted);
        });
        r.fechou = janela.exec() == QDialog::Rejected;
        return r;
    }

    QTemporaryDir pasta;
    QString marca;
    QByteArray instalador;
    Chave chave;
    // Members are initialised in the order they are declared, so chave has to stay above this
    // line: its public key is read here.
    VerificadorDeInstalador verificador{chave.publica()};
    MensagensRoteirizadas mensagens;
    std::unique_ptr<ServidorHttp> servidor;
    PublisherSettings editora;
};

TABELORA_TEST_MAIN(TesteAtualizacao)
#include "tst_atualizacao.moc"
