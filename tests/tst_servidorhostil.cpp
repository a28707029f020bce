#include "bancodeteste.h"
#include "estrutura.h"
#include "leituradatabela.h"
#include "mensagensroteirizadas.h"
#include "servidorfalso.h"
#include "testedeconexao.h"

#include <QTemporaryFile>

Q_DECLARE_METATYPE(ServidorFalso::Resposta)

namespace {

const QString kInesperada = QStringLiteral("O servidor respondeu de forma inesperada.");
const QByteArray kSenha = "senha-que-nao-sai";

using Resposta = ServidorFalso::Resposta;

// Answers `comeco` with `resposta`, everything else as the fake server does by itself.
ServidorFalso::Roteiro respondendo(const QByteArray& comeco, const Resposta& resposta)
{
    ServidorFalso::Roteiro roteiro;
    roteiro.responder = [comeco, resposta](const QByteArray& comando) -> std::optional<Resposta> {
        if (comando.startsWith(comeco))
            return resposta;
        return std::nullopt;
    };
    return roteiro;
}

}  // namespace

// What a server that is not what it seems can make of the program: none of it sees the
// password without TLS, and no answer, however odd, is read past its end.
class TesteServidorHostil : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The methods that send the password as it is typed are refused without TLS, whether the
    // server offers one from the start or switches to it; "Testar conexão" goes through the
    // same link.
    void senhaNuncaSaiAbertaSemTls_data()
    {
        QTest::addColumn<QByteArray>("oferecido");
        QTest::addColumn<QByteArray>("troca");
        QTest::newRow("método aberto oferecido")
            << QByteArray("mysql_clear_password") << QByteArray("mysql_clear_password");
        QTest::newRow("troca para o método aberto")
            << QByteArray("mysql_native_password") << QByteArray("mysql_clear_password");
        QTest::newRow("troca para dialog")
            << QByteArray("mysql_native_password") << QByteArray("dialog");
    }
    void senhaNuncaSaiAbertaSemTls()
    {
        QFETCH(QByteArray, oferecido);
        QFETCH(QByteArray, troca);
        ServidorFalso::Roteiro roteiro;
        roteiro.metodoOferecido = oferecido;
        roteiro.metodoDaTroca = troca;
        ServidorFalso falso(roteiro);
        ConnectionSettings destino = falso.configuracao();
        destino.password = QString::fromLatin1(kSenha);
        QString falha;
        try {
            testarConexao(destino);
        } catch (const DbError& erro) {
            falha = erro.userText();
        }
        QVERIFY2(!falso.recebido().contains(kSenha), "a senha chegou ao servidor");
        QVERIFY2(falha.contains(QStringLiteral("TLS")), qPrintable(falha));
    }

    // A server that does not speak TLS where TLS is asked for is told apart, with what to change;
    // the password stays home.
    void tlsPedidoAUmServidorSemTls()
    {
        ServidorFalso falso({});
        ConnectionSettings destino = falso.configuracao();
        destino.password = QString::fromLatin1(kSenha);
        destino.tls = true;
        QString falha;
        try {
            testarConexao(destino);
        } catch (const DbError& erro) {
            falha = erro.userText();
        }
        QVERIFY2(falha.contains(QStringLiteral("não aceita conexão segura")), qPrintable(falha));
        QVERIFY2(falha.contains(QStringLiteral("Uso em Rede")), qPrintable(falha));
        // Also where the program cannot open a window: a configured server that refuses at the
        // start ends it.
        QVERIFY2(falha.contains(QStringLiteral("sem_tls=127.0.0.1")) &&
                     falha.contains(Configuracao::arquivo()),
                 qPrintable(falha));
        QVERIFY(!falso.recebido().contains(kSenha));
    }

    // Every answer the program reads is checked for the rows, columns and values it needs.
    void respostasForaDeForma_data()
    {
        QTest::addColumn<QByteArray>("comeco");  // of the statement answered oddly
        QTest::addColumn<Resposta>("resposta");
        QTest::addColumn<QString>("acao");
        QTest::newRow("versão sem linhas")
            << QByteArray("SELECT VERSION()") << Resposta{{"v"}, {}} << "testar";
        QTest::newRow("versão nula")
            << QByteArray("SELECT VERSION()") << Resposta{{"v"}, {{std::nullopt}}} << "testar";
        QTest::newRow("situação no cluster de uma coluna")
            << QByteArray("SHOW GLOBAL STATUS") << Resposta{{"Variable_name"}, {{"wsrep_ready"}}}
            << "abrir";
        QTest::newRow("estrutura de uma coluna")
            << QByteArray("SELECT c.COLUMN_NAME") << Resposta{{"COLUMN_NAME"}, {{"Nome"}}}
            << "estrutura";
        QTest::newRow("contagem sem linhas")
            << QByteArray("SELECT COUNT(*)") << Resposta{{"n"}, {}} << "contar";
        QTest::newRow("contagem nula")
            << QByteArray("SELECT COUNT(*)") << Resposta{{"n"}, {{std::nullopt}}} << "contar";
        QTest::newRow("campos de duas colunas")
            << QByteArray("SHOW FULL COLUMNS") << Resposta{{"Field", "Type"}, {{"Nome", "text"}}}
            << "ler";
    }
    void respostasForaDeForma()
    {
        QFETCH(QByteArray, comeco);
        QFETCH(Resposta, resposta);
        QFETCH(QString, acao);
        ServidorFalso falso(respondendo(comeco, resposta));
        Connection conexao(falso.configuracao());
        const QHash<QString, std::function<void()>> acoes = {
            {QStringLiteral("testar"), [&] { testarConexao(falso.configuracao()); }},
            {QStringLiteral("abrir"), [&] { conexao.open(); }},
            {QStringLiteral("estrutura"), [&] { LerEstrutura(conexao, QStringLiteral("C")); }},
            {QStringLiteral("contar"),
             [&] { contarPreenchidos(conexao, QStringLiteral("C"), QStringLiteral("Nome")); }},
            {QStringLiteral("ler"), [&] { lerTabela(conexao, QStringLiteral("C")); }},
        };
        QCOMPARE(textoDoErro(acoes.value(acao)), kInesperada);
    }

    // A server may answer any statement by asking for a file of the client's: it gets none,
    // on a link that takes loads from memory as on any other, nor during a load of its own but
    // under another name.
    void arquivoPedidoNaoSai_data()
    {
        QTest::addColumn<bool>("aceitaCargas");
        QTest::addColumn<bool>("carregando");
        QTest::newRow("ligação comum") << false << false;
        QTest::newRow("ligação que aceita cargas") << true << false;
        QTest::newRow("carga que pede outro arquivo") << true << true;
    }
    void arquivoPedidoNaoSai()
    {
        QFETCH(bool, aceitaCargas);
        QFETCH(bool, carregando);
        QTemporaryFile segredo;
        QVERIFY(segredo.open());
        segredo.write("conteudo-que-nao-sai");
        segredo.flush();
        ServidorFalso::Roteiro roteiro;
        roteiro.pedirArquivo = [&](const QByteArray& comando) -> std::optional<QByteArray> {
            if (comando.startsWith("SELECT 7") || comando.startsWith("LOAD DATA"))
                return QFile::encodeName(segredo.fileName());
            return std::nullopt;
        };
        ServidorFalso falso(roteiro);
        Connection conexao(falso.configuracao());
        if (aceitaCargas)
            conexao.aceitarCargas();
        bool lido = false;
        const QString erro = textoDoErro([&] {
            if (carregando)
                conexao.carregar(QStringLiteral("LOAD DATA LOCAL INFILE 'carga-1' INTO TABLE C"),
                                 "carga-1", [&](char*, unsigned) {
                                     lido = true;
                                     return 0;
                                 });
            else
                conexao.execute(QStringLiteral("SELECT 7"));
        });
        QVERIFY(!erro.isEmpty());
        QVERIFY(!lido);
        QVERIFY(!falso.recebido().contains("conteudo-que-nao-sai"));
    }
};

TABELORA_TEST_MAIN(TesteServidorHostil)
#include "tst_servidorhostil.moc"
