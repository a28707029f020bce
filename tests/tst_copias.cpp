#include "arquivodecopia.h"
#include "bancodeteste.h"
#include "copiadobanco.h"
#include "copiasautomaticas.h"
#include "mensagensroteirizadas.h"
#include "pastadecopias.h"
#include "retencao.h"
#include "servidordescartavel.h"
#include "tabelasdetodotipo.h"

#include <signal.h>
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Brings a copy back as an administrator would without the program: the file through gzip
// into the server's own client.
bool restaurarComOCliente(const QString& arquivo, const QString& soquete, QString& erro)
{
    QProcess gzip;
    QProcess cliente;
    gzip.setStandardOutputProcess(&cliente);
    cliente.setProcessChannelMode(QProcess::MergedChannels);
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), arquivo});
    cliente.start(QStringLiteral("mariadb"),
                  {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + soquete,
                   QStringLiteral("-uroot"), QStringLiteral("tabelora")});
    const bool terminou = gzip.waitForFinished(60000) && cliente.waitForFinished(60000);
    erro = QString::fromLocal8Bit(cliente.readAll());
    return terminou && gzip.exitCode() == 0 && cliente.exitCode() == 0;
}

// The copies a folder lists, by file name.
QStringList listadas(const PastaDeCopias& pasta)
{
    QStringList nomes;
    for (const CopiaNaPasta& copia : pasta.listar())
        nomes.append(QFileInfo(copia.arquivo).fileName());
    return nomes;
}

// Whether the text appears in the command line of any process of the machine.
bool emAlgumaLinhaDeComando(const QByteArray& texto)
{
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile linha(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (linha.open(QIODevice::ReadOnly) && linha.readAll().contains(texto))
            return true;
    }
    return false;
}

const QDateTime kQuando(QDate(2025, 3, 14), QTime(9, 26, 53));

}  // namespace

class TesteCopias : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(pasta.isValid());
        QString erro;
        QVERIFY2(outro.iniciar(erro), qPrintable(erro));
    }
    void init()
    {
        QDir(pasta.path()).removeRecursively();
        QVERIFY(QDir().mkpath(pasta.path()));
    }

    // Every table, every value and every comment comes back byte for byte when the copy is
    // read by the server's own client on another server; the summary says what the copy holds.
    void voltaCompletaPeloCliente()
    {
        Connection console(configuracaoDeTeste());
        VERIFICA_BD(criarTabelas(console));
        QMap<QString, QStringList> antes;
        VERIFICA_BD(antes = banco(console));
        Connection ligacao(configuracaoDeTeste());
        CopiaFeita copia;
        VERIFICA_BD(copia = copiarBanco(ligacao, PastaDeCopias(pasta.path()),
                                        TipoDeCopia::Automatica, kQuando));
        QCOMPARE(QFileInfo(copia.arquivo).fileName(),
                 QStringLiteral("tabelora-2025-03-14-092653.sql.gz"));
        QCOMPARE(QFile::permissions(copia.arquivo) & 0x0077, QFile::Permissions());
        QStringList resumo;
        for (const TabelaNaCopia& t : copia.resumo.tabelas)
            resumo.append(QStringLiteral("%1 %2 %3").arg(t.nome).arg(t.registros).arg(t.historico));
        QCOMPARE(resumo, (QStringList{"Historico 1 2", "Preços `2024` 0 0", "Tipos 4 0"}));

        Connection destino(outro.configuracao());
        VERIFICA_BD(esvaziarBanco(destino));
        QString erro;
        QVERIFY2(restaurarComOCliente(copia.arquivo, outro.socket(), erro), qPrintable(erro));
        QMap<QString, QStringList> depois;
        VERIFICA_BD(depois = banco(destino));
        QCOMPARE(depois.keys(), antes.keys());
        for (const QString& tabela : antes.keys())
            QCOMPARE(depois[tabela], antes[tabela]);
    }

    // Rows that another user commits while the copy runs are not in it: a copy is one moment
    // of every table, and two tables written together stay together.
    void copiaDeUmMomentoSo()
    {
        Connection console(configuracaoDeTeste());
        VERIFICA_BD(esvaziarBanco(console));
        for (const char* tabela : {"Pedidos", "Itens"}) {
            VERIFICA_BD(console.execute(
                QStringLiteral("CREATE TABLE %1 (`index` BIGINT PRIMARY KEY, Nome VARCHAR(20))")
                    .arg(QLatin1String(tabela))));
            VERIFICA_BD(console.execute(
                QStringLiteral("INSERT INTO %1 SELECT seq, 'antes' FROM seq_1_to_100")
                    .arg(QLatin1String(tabela))));
        }
        Connection ligacao(configuracaoDeTeste());
        Connection outroUsuario(configuracaoDeTeste());
        bool escreveu = false;
        CopiaFeita copia;
        VERIFICA_BD(copia = copiarBanco(
                        ligacao, PastaDeCopias(pasta.path()), TipoDeCopia::Manual, kQuando,
                        [&](const AvancoDaCopia& avanco) {
                            if (avanco.tabela != 1 || std::exchange(escreveu, true))
                                return;
                            // Itens is copied, Pedidos not yet: a pair of rows in both.
                            outroUsuario.execute(QStringLiteral("START TRANSACTION"));
                            outroUsuario.execute(
                                QStringLiteral("INSERT INTO Pedidos VALUES (101, 'durante')"));
                            outroUsuario.execute(
                                QStringLiteral("INSERT INTO Itens VALUES (101, 'durante')"));
                            outroUsuario.execute(
                                QStringLiteral("DELETE FROM Pedidos WHERE "
                                               "`index` <= 10"));
                            outroUsuario.execute(QStringLiteral("COMMIT"));
                        }));
        QVERIFY(escreveu);
        QCOMPARE(copia.resumo.tabelas.size(), 2);
        QCOMPARE(copia.resumo.tabelas[0].nome, QStringLiteral("Itens"));
        for (const TabelaNaCopia& t : copia.resumo.tabelas)
            QCOMPARE(t.registros, 100);
    }

    // A server that dies in the middle of a copy leaves the copies made before it as they were,
    // and no file of the copy that failed.
    void servidorDerrubadoDuranteACopia()
    {
        Connection console(outro.configuracao());
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TABLE Grande (`index` BIGINT PRIMARY KEY, Nome VARCHAR(100))")));
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Grande SELECT seq, REPEAT('x', 90) FROM seq_1_to_200000")));
        const PastaDeCopias copias(pasta.path());
        Connection ligacao(outro.configuracao());
        CopiaFeita anterior;
        VERIFICA_BD(anterior = copiarBanco(ligacao, copias, TipoDeCopia::Automatica, kQuando));
        ligacao.close();

        bool derrubado = false;
        const QString erro = textoDoErro([&] {
            copiarBanco(ligacao, copias, TipoDeCopia::Automatica, kQuando.addDays(1),
                        [&](const AvancoDaCopia& avanco) {
                            if (avanco.linhas > 0 && !std::exchange(derrubado, true))
                                outro.derrubar();
                        });
        });
        QString subiu;
        QVERIFY2(outro.subir(subiu), qPrintable(subiu));
        QVERIFY(derrubado);
        QVERIFY2(erro.startsWith(QStringLiteral("A cópia de segurança não foi feita")),
                 qPrintable(erro));
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(anterior.arquivo).fileName()});
        VERIFICA_BD(conferirCopia(anterior.arquivo));
        // What a program killed while writing leaves behind is never listed, nor removed while
        // another computer may still be writing it.
        QFile parcial(QDir(pasta.path())
                          .filePath(nomeEnquantoGrava(
                              nomeDoArquivo({kQuando.addDays(2), TipoDeCopia::Automatica}))));
        QVERIFY(parcial.open(QIODevice::WriteOnly));
        parcial.write(QByteArray(100, 'x'));
        parcial.close();
        QCOMPARE(listadas(copias), QStringList{QFileInfo(anterior.arquivo).fileName()});
        copias.limparInterrompidas(QDateTime::currentDateTime());
        QVERIFY(parcial.exists());
        copias.limparInterrompidas(QDateTime::currentDateTime().addDays(2));
        QVERIFY(!parcial.exists());
    }

    // One byte changed anywhere, or a file cut short or grown, is refused before anything is
    // read from it.
    void copiaDanificadaRecusada_data()
    {
        QTest::addColumn<QString>("onde");
        QTest::addColumn<QString>("motivo");
        const QString danificada = QStringLiteral("está danificada");
        QTest::newRow("primeiro byte") << "0"
                                       << "não é uma cópia de segurança do Tabelora";
        QTest::newRow("cabeçalho do primeiro membro") << "5" << danificada;
        QTest::newRow("no meio dos registros") << "meio" << danificada;
        QTest::newRow("no resumo") << "resumo" << danificada;
        QTest::newRow("na soma do fim") << "soma" << danificada;
        QTest::newRow("último byte a menos") << "cortada" << danificada;
        QTest::newRow("um byte a mais") << "crescida" << danificada;
    }
    void copiaDanificadaRecusada()
    {
        QFETCH(QString, onde);
        QFETCH(QString, motivo);
        Connection console(configuracaoDeTeste());
        VERIFICA_BD(criarTabelas(console));
        Connection ligacao(configuracaoDeTeste());
        CopiaFeita copia;
        VERIFICA_BD(copia = copiarBanco(ligacao, PastaDeCopias(pasta.path()), TipoDeCopia::Manual,
                                        kQuando));
        QFile arquivo(copia.arquivo);
        QVERIFY(arquivo.open(QIODevice::ReadWrite));
        const qint64 tamanho = arquivo.size();
        const qint64 resumo = copia.resumo.tabelas.last().fim;
        if (onde == QLatin1String("cortada")) {
            QVERIFY(arquivo.resize(tamanho - 1));
        } else if (onde == QLatin1String("crescida")) {
            arquivo.seek(tamanho);
            arquivo.write("\n");
        } else {
            const qint64 posicao = onde == QLatin1String("meio")     ? resumo / 2
                                   : onde == QLatin1String("resumo") ? resumo + 20
                                   : onde == QLatin1String("soma")   ? tamanho - 60
                                                                     : onde.toLongLong();
            arquivo.seek(posicao);
            const char antes = arquivo.peek(1)[0];
            arquivo.write(QByteArray(1, char(antes ^ 0x20)));
        }
        arquivo.close();
        const QString erro = textoDoErro([&] { conferirCopia(copia.arquivo); });
        QVERIFY2(erro.contains(motivo) && erro.contains(QDir::toNativeSeparators(copia.arquivo)),
                 qPrintable(erro));
    }

    // A folder the user chose that is gone (a stick not plugged in), or too full for the copy,
    // is said when the copy is due; the default folder is made when missing.
    void pastaAusenteOuCheia()
    {
        Connection console(configuracaoDeTeste());
        VERIFICA_BD(criarTabelas(console));
        Connection ligacao(configuracaoDeTeste());
        const QString ausente = pasta.filePath(QStringLiteral("pendrive/Cópias"));
        QString erro = textoDoErro(
            [&] { copiarBanco(ligacao, PastaDeCopias(ausente), TipoDeCopia::Manual, kQuando); });
        QVERIFY2(erro.contains(QStringLiteral("não foi encontrada")) && erro.contains(ausente),
                 qPrintable(erro));
        QVERIFY(!QFileInfo::exists(ausente));

        const QString padrao = PastaDeCopias::padrao();
        QVERIFY(
            padrao.startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        QDir(padrao).removeRecursively();
        VERIFICA_BD(copiarBanco(ligacao, PastaDeCopias(padrao), TipoDeCopia::Manual, kQuando));
        QCOMPARE(PastaDeCopias(padrao).listar().size(), 1);
        QDir(padrao).removeRecursively();

        // The disk refuses the file past a size, as a full disk or a stick's file system does.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit antes{};
        ::getrlimit(RLIMIT_FSIZE, &antes);
        rlimit limite = antes;
        limite.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &limite);
        erro = textoDoErro([&] {
            copiarBanco(ligacao, PastaDeCopias(pasta.path()), TipoDeCopia::Manual, kQuando);
        });
        ::setrlimit(RLIMIT_FSIZE, &antes);
        QVERIFY2(erro.contains(QStringLiteral("cheia")) && erro.contains(pasta.path()),
                 qPrintable(erro));
        QCOMPARE(QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // The last copy of each of the last 7 days that have one, of the last 4 weeks and of the
    // last 12 months stay.
    void retencao_data()
    {
        QTest::addColumn<QList<QDateTime>>("copias");
        QTest::addColumn<QList<QDateTime>>("ficam");
        const auto em = [](int mes, int dia, int hora = 12) {
            return QDateTime(QDate(2025, mes, dia), QTime(hora, 0));
        };
        QTest::newRow("nenhuma") << QList<QDateTime>{} << QList<QDateTime>{};
        QTest::newRow("duas num dia: a última")
            << QList<QDateTime>{em(3, 14, 18), em(3, 14, 9)} << QList<QDateTime>{em(3, 14, 18)};
        // Friday 14 March: its week and its month are this one's; the weeks start on Mondays.
        QList<QDateTime> diarias;
        for (QDate d(2025, 1, 1); d <= QDate(2025, 3, 14); d = d.addDays(1))
            diarias.append(QDateTime(d, QTime(12, 0)));
        QTest::newRow("uma por dia desde janeiro")
            << diarias
            << QList<QDateTime>{em(3, 14), em(3, 13), em(3, 12), em(3, 11), em(3, 10), em(3, 9),
                                em(3, 8),  em(3, 2),  em(2, 23), em(2, 28), em(1, 31)};
        QList<QDateTime> mensais;
        for (int m = 0; m < 15; ++m)
            mensais.append(QDateTime(QDate(2024, 1, 1).addMonths(m), QTime(12, 0)));
        QTest::newRow("uma por mês durante 15 meses") << mensais << mensais.mid(3);
        QTest::newRow("dias sem cópia não contam")
            << QList<QDateTime>{em(1, 2),  em(1, 3),  em(2, 4),  em(2, 6), em(2, 8),
                                em(2, 10), em(2, 12), em(2, 14), em(2, 16)}
            << QList<QDateTime>{em(1, 3),  em(2, 4),  em(2, 6),  em(2, 8),
                                em(2, 10), em(2, 12), em(2, 14), em(2, 16)};
    }
    void retencao()
    {
        QFETCH(QList<QDateTime>, copias);
        QFETCH(QList<QDateTime>, ficam);
        const QList<bool> calculado = copiasQueFicam(copias);
        QList<QDateTime> ficaram;
        for (qsizetype i = 0; i < copias.size(); ++i)
            if (calculado[i])
                ficaram.append(copias[i]);
        std::sort(ficaram.begin(), ficaram.end());
        std::sort(ficam.begin(), ficam.end());
        QCOMPARE(ficaram, ficam);
    }

    // In the folder, only automatic copies go; the user's own, those made before a restore and
    // any other file stay.
    void retencaoNaPasta()
    {
        const QDir dir(pasta.path());
        const auto criar = [&](const QString& nome) {
            QFile arquivo(dir.filePath(nome));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
        };
        for (int d = 0; d < 30; ++d)
            criar(nomeDoArquivo({kQuando.addDays(-d), TipoDeCopia::Automatica}));
        QStringList esperadas = {
            nomeDoArquivo({kQuando.addDays(-40), TipoDeCopia::Manual}),
            nomeDoArquivo({kQuando.addDays(-40), TipoDeCopia::AntesDeRestaurar}),
            QStringLiteral("anotações.txt")};
        for (const QString& nome : std::as_const(esperadas))
            criar(nome);
        for (const QDate dia :
             {QDate(2025, 3, 14), QDate(2025, 3, 13), QDate(2025, 3, 12), QDate(2025, 3, 11),
              QDate(2025, 3, 10), QDate(2025, 3, 9), QDate(2025, 3, 8), QDate(2025, 3, 2),
              QDate(2025, 2, 23), QDate(2025, 2, 28)})
            esperadas.append(
                nomeDoArquivo({QDateTime(dia, kQuando.time()), TipoDeCopia::Automatica}));
        PastaDeCopias(pasta.path()).aplicarRetencao();
        esperadas.sort();
        QCOMPARE(dir.entryList(QDir::Files, QDir::Name), esperadas);
    }

    // On the private database, a copy when the program ends and one a day while it runs, the
    // older ones of the day going; on a network server, only when the user turned them on. A
    // folder that is gone is said when a copy is due, once a day while running.
    void copiasAutomaticas()
    {
        const auto voltar = qScopeGuard([] {
            PastaDeCopias::escolher(PastaDeCopias::padrao());
            PastaDeCopias::setAutomaticas(true, true);
            PastaDeCopias::setAutomaticas(false, false);
        });
        PastaDeCopias::escolher(pasta.path());
        Connection console(configuracaoDeTeste());
        VERIFICA_BD(criarTabelas(console));
        Connection principal(configuracaoDeTeste());
        bool particular = true;
        MensagensRoteirizadas mensagens;
        CopiasAutomaticas copias(
            principal, [&] { return particular; }, mensagens);
        const PastaDeCopias pastaDeCopias(pasta.path());

        copias.aoEncerrar();
        const std::optional<QDateTime> primeira = pastaDeCopias.ultimaAutomatica();
        QVERIFY(primeira);
        copias.seForODia(primeira->addSecs(23 * 3600));
        QCOMPARE(pastaDeCopias.ultimaAutomatica(), primeira);
        copias.seForODia(primeira->addSecs(25 * 3600));
        const std::optional<QDateTime> segunda = pastaDeCopias.ultimaAutomatica();
        QVERIFY(segunda > primeira);
        QCOMPARE(pastaDeCopias.listar().size(), 1);
        QVERIFY(pastaDeCopias.listar()[0].resumo);

        particular = false;
        copias.aoEncerrar();
        QCOMPARE(pastaDeCopias.ultimaAutomatica(), segunda);
        PastaDeCopias::setAutomaticas(false, true);
        copias.aoEncerrar();
        QVERIFY(pastaDeCopias.ultimaAutomatica() > segunda);
        QVERIFY(mensagens.dialogos.isEmpty());

        particular = true;
        PastaDeCopias::escolher(pasta.filePath(QStringLiteral("pendrive")));
        const QDateTime depois = QDateTime::currentDateTime().addDays(3);
        copias.seForODia(depois);
        copias.seForODia(depois.addSecs(3600));
        QCOMPARE(mensagens.dialogos.size(), 1);
        QVERIFY2(mensagens.dialogos[0].texto.contains(QStringLiteral("não foi encontrada")),
                 qPrintable(mensagens.dialogos[0].texto));
        copias.aoEncerrar();
        QCOMPARE(mensagens.dialogos.size(), 2);
    }

    // A user with a password on a network server: the copy starts no program, and the password
    // is in no process's command line nor in the file.
    void senhaEmNenhumaLinhaDeComando()
    {
        ServidorDescartavel rede;
        QTcpServer livre;
        livre.listen(QHostAddress::LocalHost);
        const quint16 porta = livre.serverPort();
        livre.close();
        rede.rede = {QStringLiteral("--port=%1").arg(porta),
                     QStringLiteral("--bind-address=127.0.0.1")};
        QString erro;
        QVERIFY2(rede.iniciar(erro), qPrintable(erro));
        const QByteArray senha = "S3nha-da-Ana-que-ninguém-vê";
        Connection root(rede.configuracao());
        VERIFICA_BD(root.execute(QStringLiteral("CREATE USER ana@'127.0.0.1' IDENTIFIED BY '%1'")
                                     .arg(QString::fromUtf8(senha))));
        VERIFICA_BD(root.execute(QStringLiteral("GRANT SELECT ON tabelora.* TO ana@'127.0.0.1'")));
        VERIFICA_BD(root.execute(QStringLiteral("CREATE TABLE tabelora.Clientes (x INT)")));
        VERIFICA_BD(root.execute(QStringLiteral("INSERT INTO tabelora.Clientes VALUES (1)")));
        ConnectionSettings ana;
        ana.host = QStringLiteral("127.0.0.1");
        ana.port = porta;
        ana.user = QStringLiteral("ana");
        ana.password = QString::fromUtf8(senha);
        Connection ligacao(ana);
        QCOMPARE(motivoParaNaoCopiar(ligacao), QString());
        bool vista = false;
        CopiaFeita copia;
        VERIFICA_BD(copia = copiarBanco(ligacao, PastaDeCopias(pasta.path()), TipoDeCopia::Manual,
                                        kQuando, [&](const AvancoDaCopia&) {
                                            vista = vista || emAlgumaLinhaDeComando(senha);
                                        }));
        QVERIFY(!vista);
        QCOMPARE(copia.resumo.registros(), 1);
        QFile arquivo(copia.arquivo);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QVERIFY(!arquivo.readAll().contains(senha));

        // Allowed to read some tables only, the user would copy those alone: told so instead.
        VERIFICA_BD(
            root.execute(QStringLiteral("REVOKE SELECT ON tabelora.* FROM ana@'127.0.0.1'")));
        VERIFICA_BD(
            root.execute(QStringLiteral("GRANT SELECT ON tabelora.Clientes TO ana@'127.0.0.1'")));
        Connection restrita(ana);
        QVERIFY(motivoParaNaoCopiar(restrita).contains(QStringLiteral("não pode ler")));
    }

private:
    QTemporaryDir pasta;
    ServidorDescartavel outro;
};

TABELORA_TEST_MAIN(TesteCopias)
#include "tst_copias.moc"
