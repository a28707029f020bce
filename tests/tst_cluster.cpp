#include "alteracaodetabela.h"
#include "bancodeteste.h"
#include "clusterdescartavel.h"
#include "codigosdoservidor.h"
#include "datasetdobanco.h"
#include "espera.h"
#include "esperacomacao.h"
#include "historico.h"
#include "ligacaocortavel.h"
#include "ligacaopropria.h"
#include "mensagensroteirizadas.h"
#include "tabelalonga.h"
#include "tabledataset.h"

#include <QRandomGenerator>
#include <QScopeGuard>
#include <QThread>
#include <latch>
#include <thread>

// The program against a Galera cluster of three nodes of the test's own. Every connection
// reaches the cluster through 127.0.0.1 and a port per node.
namespace {

const QString kRegistros = QStringLiteral(
    "CREATE TABLE Registros (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Nome VARCHAR(255), Valor DECIMAL(18,2)) ENGINE=InnoDB");

}  // namespace

class TesteCluster : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QString erro;
        if (!cluster.iniciar(erro))
            QFAIL(qPrintable(QStringLiteral("o cluster não iniciou: ") + erro));
        const std::optional<bool> isolavel = cluster.isolavel(semIsolamento_);
        QVERIFY2(isolavel, qPrintable(semIsolamento_));
        isolavel_ = *isolavel;
    }
    void init()
    {
        Connection console(cluster.configuracao(1));
        VERIFICA_BD(console.execute(QStringLiteral("DROP TABLE IF EXISTS Registros")));
        VERIFICA_BD(console.execute(kRegistros));
    }
    void cleanupTestCase() { cluster.parar(); }

    // Saves through node 1 are read on node 3 even while node 3 is behind in applying them:
    // a read waits for what the cluster committed before it.
    void gravadoNoPrimeiroLidoNoTerceiro()
    {
        Connection conexao(cluster.configuracao(1));
        DatasetDoBanco dados(conexao);
        dados.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(dados.open());
        for (const char* nome : {"Ana", "Bia"}) {
            VERIFICA_BD(dados.insert());
            dados.setFieldText(1, QString::fromUtf8(nome));
            dados.setFieldText(2, QStringLiteral("1,50"));
            VERIFICA_BD(dados.post());
        }
        // Node 3 stops applying what the cluster commits, as a slow node does.
        Connection atrasado(cluster.configuracao(3));
        VERIFICA_BD(atrasado.execute(QStringLiteral("FLUSH TABLES WITH READ LOCK")));
        VERIFICA_BD(dados.first());
        dados.setFieldText(1, QStringLiteral("Carla"));
        VERIFICA_BD(dados.post());
        VERIFICA_BD(dados.last());
        VERIFICA_BD(dados.deleteRecord());

        QStringList lidos;
        QString erro;
        std::jthread leitura([&] {
            Connection noTres(cluster.configuracao(3));
            DatasetDoBanco terceiro(noTres);
            terceiro.setTableName(QStringLiteral("Registros"));
            try {
                terceiro.open();
                for (terceiro.first(); !terceiro.eof(); terceiro.next())
                    lidos.append(terceiro.fieldText(1) + QLatin1Char('=') + terceiro.fieldText(2));
            } catch (const DbError& falha) {
                erro = falha.userText() + QLatin1Char('\n') + falha.serverMessage();
            }
        });
        // Looks on node 3 without waiting for it to catch up.
        Connection olhando(cluster.configuracao(3));
        VERIFICA_BD(olhando.execute(QStringLiteral("SET SESSION wsrep_sync_wait = 0")));
        aguardar([&] {
            return !olhando
                        .select(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST "
                                               "WHERE COMMAND <> 'Sleep' AND USER = 'root' "
                                               "AND ID NOT IN (?, ?)"),
                                {QByteArray::number(qulonglong(olhando.serverThreadId())),
                                 QByteArray::number(qulonglong(atrasado.serverThreadId()))})
                        .empty();
        });
        VERIFICA_BD(atrasado.execute(QStringLiteral("UNLOCK TABLES")));
        leitura.join();
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(lidos, QStringList{QStringLiteral("Carla=1.50")});
    }

    // The history written through one node is read through another: who saved and deleted a
    // record, its versions, and its return from the Lixeira through a third node.
    void historicoEntreNos()
    {
        Connection console(cluster.configuracao(1));
        VERIFICA_BD(historico::guardar(console, QStringLiteral("Registros")));
        Connection conexao(cluster.configuracao(1));
        DatasetDoBanco dados(conexao);
        dados.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(dados.open());
        VERIFICA_BD(dados.insert());
        dados.setFieldText(1, QStringLiteral("Ana"));
        VERIFICA_BD(dados.post());
        dados.setFieldText(1, QStringLiteral("Ana Souza"));
        VERIFICA_BD(dados.post());
        std::vector<Campo> campos;
        for (int i = 0; i < dados.fieldCount(); ++i)
            campos.push_back(dados.field(i));
        const QByteArray chave = dados.fieldText(0).toUtf8();
        VERIFICA_BD(dados.deleteRecord());
        Connection noDois(cluster.configuracao(2));
        std::vector<historico::Versao> versoes;
        std::vector<historico::Versao> excluidos;
        VERIFICA_BD(versoes = historico::versoesDoRegistro(noDois, QStringLiteral("Registros"),
                                                           campos, chave));
        VERIFICA_BD(excluidos = historico::excluidos(noDois, QStringLiteral("Registros"), campos));
        // Newest first; the deletion may leave a version of its own that names who deleted.
        QVERIFY(versoes.size() >= 2);
        QCOMPARE(versoes.front().valores[1], QByteArray("Ana Souza"));
        QCOMPARE(versoes.back().valores[1], QByteArray("Ana"));
        QCOMPARE(excluidos.size(), size_t(1));
        QCOMPARE(excluidos[0].valores[1], QByteArray("Ana Souza"));
        QCOMPARE(excluidos[0].autor, historico::autorDestaSessao());
        Connection noTres(cluster.configuracao(3));
        qint64 restaurados = 0;
        VERIFICA_BD(restaurados = historico::restaurarExcluidos(noTres, QStringLiteral("Registros"),
                                                                campos, {chave}));
        QCOMPARE(restaurados, qint64(1));
        QCOMPARE(
            console.select(QStringLiteral("SELECT Nome FROM Registros WHERE `index` = ?"), {chave})
                .front()
                .front(),
            QByteArray("Ana Souza"));
    }

    // Two users save the same record at once through two nodes: one save lands, the other is
    // put to its user as a conflict with the winner's value, and nothing else is written.
    void edicoesSimultaneasEmDoisNos()
    {
        Connection console(cluster.configuracao(1));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('Ana')")));
        Connection noUm(cluster.configuracao(1));
        Connection noDois(cluster.configuracao(2));
        DatasetDoBanco primeiro(noUm), segundo(noDois);
        QList<Conflito> perguntados[2];
        DatasetDoBanco* dados[2] = {&primeiro, &segundo};
        for (int i = 0; i < 2; ++i) {
            dados[i]->setTableName(QStringLiteral("Registros"));
            dados[i]->fonte.setResolvedorDeConflito([&perguntados, i](const Conflito& c) {
                perguntados[i].append(c);
                return Decisao::Cancelar;
            });
            VERIFICA_BD(dados[i]->open());
        }
        constexpr int kRodadas = 8;  // the two saves cross in different ways
        for (int rodada = 0; rodada < kRodadas; ++rodada) {
            const QString lido = primeiro.fieldText(1);
            QCOMPARE(segundo.fieldText(1), lido);
            const QString digitados[2] = {QStringLiteral("um-%1").arg(rodada),
                                          QStringLiteral("dois-%1").arg(rodada)};
            QString avisos[2];
            perguntados[0].clear();
            perguntados[1].clear();
            std::latch juntos(2);
            {
                std::jthread salvando[2];
                for (int i = 0; i < 2; ++i) {
                    dados[i]->setFieldText(1, digitados[i]);
                    salvando[i] = std::jthread([&, i] {
                        juntos.arrive_and_wait();
                        avisos[i] = textoDoErro([&] { dados[i]->post(); });
                    });
                }
            }
            const int vencedor = avisos[0].isEmpty() ? 0 : 1;
            const int perdedor = 1 - vencedor;
            QVERIFY2(avisos[vencedor].isEmpty(), qPrintable(avisos[vencedor]));
            QCOMPARE(avisos[perdedor],
                     QStringLiteral("A gravação foi cancelada; o registro continua em edição."));
            QCOMPARE(perguntados[vencedor].size(), 0);
            QCOMPARE(perguntados[perdedor].size(), 1);
            const Conflito::Campo& campo = perguntados[perdedor][0].campos.at(0);
            QCOMPARE((QStringList{campo.lido, campo.atual, campo.digitado}),
                     (QStringList{lido, digitados[vencedor], digitados[perdedor]}));
            const auto linhas = Connection(cluster.configuracao(3))
                                    .select(QStringLiteral("SELECT Nome FROM Registros"), {});
            QCOMPARE(linhas.size(), size_t(1));
            QCOMPARE(QString::fromUtf8(*linhas[0][0]), digitados[vencedor]);
            // The loser drops its edit and reads the winner's; both start the next round equal.
            dados[perdedor]->cancel();
            VERIFICA_BD(dados[perdedor]->refresh());
        }
    }

    // The link reached node 2 while node 1 took no new connections, and node 1 takes them
    // again. A save held behind a lock on node 2 is cancelled, or its link is cut: the
    // statement is ended on node 2, where it runs (its thread id on node 1 is another
    // connection, or none), and the record is reported unsaved and stays so.
    void comandoPresoEmOutroNo_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("cancelar") << true
                                  << "A gravação foi cancelada; o registro não foi gravado.";
        QTest::newRow("ligação cortada") << false
                                         << "A conexão com o banco de dados foi perdida; o "
                                            "registro não foi gravado. Tente de novo.";
    }
    void comandoPresoEmOutroNo()
    {
        QFETCH(bool, cancelar);
        QFETCH(QString, aviso);
        Connection console(cluster.configuracao(1));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('Ana')")));
        VERIFICA_BD(console.execute(QStringLiteral("DROP USER IF EXISTS tst_cluster")));
        // One connection of this user at a time on each node, for as long as the link is made.
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE USER tst_cluster IDENTIFIED BY 'Senha-1' WITH MAX_USER_CONNECTIONS 1")));
        VERIFICA_BD(console.execute(QStringLiteral("GRANT ALL ON tabelora.* TO tst_cluster")));
        // Node 2 is reached through a relay whose links the network may cut.
        LigacaoCortavel rede(cluster.configuracao(2));
        const QString noDoisPelaRede =
            rede.configuracao().host + QLatin1Char(':') + QString::number(rede.configuracao().port);
        ConnectionSettings usuario = cluster.configuracao();
        usuario.host = QStringList{cluster.host(1), noDoisPelaRede, cluster.host(3)}.join(u',');
        usuario.user = QStringLiteral("tst_cluster");
        usuario.password = QStringLiteral("Senha-1");
        Connection conexao(usuario);
        {
            // Node 1 has this user's one connection: the link goes to node 2.
            ConnectionSettings soNoUm = usuario;
            soNoUm.host = cluster.host(1);
            Connection ocupando(soNoUm);
            VERIFICA_BD(ocupando.open());
            VERIFICA_BD(conexao.open());
            VERIFICA_BD(console.execute(
                QStringLiteral("ALTER USER tst_cluster WITH MAX_USER_CONNECTIONS 0")));
        }
        QCOMPARE(conexao.currentHost(), noDoisPelaRede);
        DatasetDoBanco dados(conexao);
        dados.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(dados.open());

        Connection noDois(cluster.configuracao(2));
        Connection trava(cluster.configuracao(2));
        VERIFICA_BD(trava.execute(QStringLiteral("START TRANSACTION")));
        VERIFICA_BD(trava.select(QStringLiteral("SELECT * FROM Registros FOR UPDATE"), {}));
        const auto preso = [&] {
            return !noDois
                        .select(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST "
                                               "WHERE INFO LIKE 'UPDATE `Registros`%'"),
                                {})
                        .empty();
        };
        EsperaComAcao espera;
        espera.comandoEsperando = preso;
        bool feito = false;
        espera.acao = [&](const std::function<void()>& cancelarNoServidor) {
            if (std::exchange(feito, true))
                return;  // what the program then asks is waited for as usual
            if (cancelar) {
                cancelarNoServidor();
                aguardar([&] { return !preso(); });
                trava.execute(QStringLiteral("ROLLBACK"));  // a statement still held lands now
            } else {
                rede.cortar();  // the network fails; the server still waits
            }
        };
        dados.fonte.setEspera(&espera);
        dados.setFieldText(1, QStringLiteral("Bia"));
        QCOMPARE(textoDoErro([&] { dados.post(); }), aviso);
        VERIFICA_BD(trava.execute(QStringLiteral("ROLLBACK")));
        QVERIFY(aguardar([&] { return !preso(); }));
        QCOMPARE(*noDois.select(QStringLiteral("SELECT Nome FROM Registros"), {})[0][0],
                 QByteArray("Ana"));
    }

    // The designer changes a cadastro's structure through node 1, twenty times, while another
    // user saves a record through node 2 every few milliseconds, following each message. No
    // change waits on the saves, nor they on it for more than a few seconds; every save
    // reported done is there once, each value in its own field, as typed; a retype that would
    // convert the other user's values with loss ('007' as 7) is refused and changes nothing.
    void alteracoesComGravacoesNoutroNo()
    {
        Connection console(cluster.configuracao(1));
        VERIFICA_BD(console.execute(QStringLiteral("DROP TABLE IF EXISTS Codigos")));
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Codigos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, "
            "Nome VARCHAR(255), Codigo VARCHAR(255), Numero INT(11)) ENGINE=InnoDB")));
        struct Salvo {
            QString nome, codigo;
            int numero;
        };
        std::vector<Salvo> salvos;
        QStringList incertos;
        std::atomic<int> quantos = 0;
        int recusados = 0;
        std::atomic<bool> parar = false;
        std::jthread gravacoes([&] {
            Connection noDois(cluster.configuracao(2));
            DatasetDoBanco codigos(noDois);
            codigos.setTableName(QStringLiteral("Codigos"));
            for (int i = 0; !parar; ++i, QThread::msleep(3)) {
                const Salvo salvo{QStringLiteral("n%1").arg(i),
                                  QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), i};
                try {
                    if (!codigos.isActive())
                        codigos.open();
                    const int nome = codigos.fieldIndex(QStringLiteral("Nome"));
                    const int codigo = codigos.fieldIndex(QStringLiteral("Codigo"));
                    const int numero = codigos.fieldIndex(QStringLiteral("Numero"));
                    if (nome < 0 || codigo < 0 || numero < 0) {
                        codigos.close();  // a field in the middle of a change: read again
                        continue;
                    }
                    codigos.insert();
                    codigos.setFieldText(nome, salvo.nome);
                    codigos.setFieldText(codigo, salvo.codigo);
                    codigos.setFieldText(numero, QString::number(salvo.numero));
                    codigos.post();
                    salvos.push_back(salvo);
                    ++quantos;
                } catch (const DbError& erro) {
                    if (erro.userText().contains(QStringLiteral("possível saber")))
                        incertos.append(salvo.nome);
                    ++recusados;
                    codigos.close();  // as the structure's message says: opened again
                }
            }
        });
        // Declared after the thread, so that it runs before the thread is joined.
        const auto fim = qScopeGuard([&] { parar = true; });  // also when a check fails
        QVERIFY(aguardar([&] { return quantos >= 5; }));

        struct Rodada {
            const char* campo;  // retyped to `para`; none: Extra added, or dropped when there
            TipoDeCampo para;
        };
        const Rodada rodadas[] = {{nullptr, TipoDeCampo::Texto},
                                  {"Numero", TipoDeCampo::Decimal},
                                  {nullptr, TipoDeCampo::Texto},
                                  {"Numero", TipoDeCampo::Inteiro},
                                  {"Codigo", TipoDeCampo::Inteiro}};
        int recusadas = 0;
        for (int vez = 0; vez < 20; ++vez) {
            const Rodada& rodada = rodadas[vez % std::size(rodadas)];
            Estrutura antes;
            VERIFICA_BD(antes = LerEstrutura(console, QStringLiteral("Codigos")));
            QList<CampoEditado> depois;
            bool comExtra = false;
            for (const CampoExistente& campo : antes.campos) {
                if (campo.nome == QStringLiteral("Extra")) {
                    comExtra = true;
                    if (!rodada.campo)
                        continue;  // dropped, empty
                }
                const bool retipado = rodada.campo && campo.nome == QLatin1String(rodada.campo);
                depois.append({campo.nome, campo.nome, retipado ? rodada.para : campo.tipo});
            }
            if (!rodada.campo && !comExtra)
                depois.append({QString(), QStringLiteral("Extra"), TipoDeCampo::Texto});
            const AlteracaoPedida pedida{
                QStringLiteral("Codigos"), QStringLiteral("Codigos"), antes, depois, {}};
            try {
                AlterarTabela(console, pedida, nullptr);
                QVERIFY2(qstrcmp(rodada.campo, "Codigo") != 0, "'007' became 7");
            } catch (const DbError& erro) {
                QVERIFY2(qstrcmp(rodada.campo, "Codigo") == 0,
                         qPrintable(erro.userText() + u'\n' + erro.serverMessage()));
                QVERIFY2(erro.userText().contains(QStringLiteral("não se convertem")),
                         qPrintable(erro.userText() + u'\n' + erro.serverMessage() + u'\n' +
                                    erro.statement()));
                ++recusadas;
            }
            // The other user goes on saving after each change, as its message says.
            const int ate = quantos;
            QVERIFY(aguardar([&] { return quantos > ate; }));
        }
        parar = true;
        gravacoes.join();

        QCOMPARE(recusadas, 4);
        QStringList estrutura;
        for (const BoundRow& linha :
             console.select(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE FROM "
                                           "information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                           "DATABASE() AND TABLE_NAME = 'Codigos' ORDER BY "
                                           "ORDINAL_POSITION"),
                            {}))
            estrutura.append(QString::fromUtf8(*linha[0] + ' ' + *linha[1]));
        QCOMPARE(estrutura,
                 (QStringList{"index bigint", "Nome varchar", "Codigo varchar", "Numero int"}));
        Connection conferencia(cluster.configuracao(3));
        for (const Salvo& salvo : salvos) {
            const auto linhas = conferencia.select(
                QStringLiteral("SELECT Codigo, Numero FROM Codigos WHERE Nome = ?"),
                {salvo.nome.toUtf8()});
            QVERIFY2(linhas.size() == 1, qPrintable(salvo.nome));
            QCOMPARE(QString::fromUtf8(*linhas[0][0]), salvo.codigo);
            QCOMPARE(linhas[0][1]->toInt(), salvo.numero);
        }
        const auto total = conferencia.select(QStringLiteral("SELECT COUNT(*) FROM Codigos"), {});
        QVERIFY(total[0][0]->toLongLong() >= qlonglong(salvos.size()));
        QVERIFY(total[0][0]->toLongLong() <= qlonglong(salvos.size() + incertos.size()));
        qInfo("gravações: %lld, recusadas: %d, incertas: %lld", qlonglong(salvos.size()), recusados,
              qlonglong(incertos.size()));
    }

    // A structure change cancelled on a cluster: every node runs it at the same point of the
    // cluster's history, and it cannot be stopped once it runs. Cancelar waits for its end and
    // the user is told the change was made; every node has it, with every value whole.
    void alteracaoCanceladaNoCluster()
    {
        Connection console(cluster.configuracao(1));
        VERIFICA_BD(console.execute(QStringLiteral("DROP TABLE IF EXISTS Longa")));
        AlteracaoPedida pedida;
        VERIFICA_BD(pedida = tabelaLonga(console, QStringLiteral("Longa")));
        // Looks without waiting for the node to apply the change first.
        Connection olhando(cluster.configuracao(1));
        VERIFICA_BD(olhando.execute(QStringLiteral("SET SESSION wsrep_sync_wait = 0")));
        EsperaComAcao cancelada;
        cancelada.comandoEsperando = [&] { return alteracaoEmCurso(olhando); };
        bool cancelou = false;
        cancelada.acao = [&](const std::function<void()>& cancelar) {
            if (!std::exchange(cancelou, true))
                cancelar();  // the question of what it left is waited for alone
        };
        AlteracaoFeita feita = AlteracaoFeita::Normalmente;
        VERIFICA_BD(feita = AlterarTabela(console, pedida, &cancelada));
        QVERIFY(cancelou);  // while it ran
        QCOMPARE(feita, AlteracaoFeita::ApesarDoCancelamento);
        for (int no = 1; no <= ClusterDescartavel::kNos; ++no) {
            Connection conferencia(cluster.configuracao(no));
            QCOMPARE(*conferencia.select(
                         QStringLiteral("SELECT GROUP_CONCAT(COLUMN_NAME, ' ', DATA_TYPE ORDER BY "
                                        "ORDINAL_POSITION) FROM information_schema.COLUMNS WHERE "
                                        "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = 'Longa'"),
                         {})[0][0],
                     QByteArray("index bigint,Nome varchar,Codigo int"));
            // The cluster numbers keys in steps of its size: the code is checked by the name.
            QCOMPARE(*conferencia.select(QStringLiteral("SELECT SUM(Nome = CONCAT('nome ', "
                                                        "Codigo)) FROM Longa"),
                                         {})[0][0],
                     QByteArray("300000"));
        }
    }

    // A statement that waits too long behind another user's lock, on a node that is part of the
    // cluster, fails as that: its link stays on the node.
    void esperaPorTravaNoNoDoCluster_data()
    {
        QTest::addColumn<bool>("leitura");
        QTest::addColumn<QString>("comando");
        QTest::newRow("leitura") << true << "SELECT * FROM Registros FOR UPDATE";
        QTest::newRow("gravação") << false << "UPDATE Registros SET Nome = 'Bia'";
    }
    void esperaPorTravaNoNoDoCluster()
    {
        QFETCH(bool, leitura);
        QFETCH(QString, comando);
        Connection console(cluster.configuracao(1));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('Ana')")));
        Connection trava(cluster.configuracao(1));
        VERIFICA_BD(trava.execute(QStringLiteral("START TRANSACTION")));
        VERIFICA_BD(trava.select(QStringLiteral("SELECT * FROM Registros FOR UPDATE"), {}));
        Connection conexao(cluster.configuracao());
        VERIFICA_BD(conexao.execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1")));
        const quint64 ligacao = conexao.linkNumber();
        std::optional<DbError> falha;
        try {
            if (leitura)
                conexao.select(comando, {});
            else
                conexao.execute(comando);
        } catch (const DbError& erro) {
            falha = erro;
        }
        QVERIFY(falha && travaEsgotada(*falha));
        QVERIFY(conexao.isOpen());
        QCOMPARE(conexao.linkNumber(), ligacao);
        QCOMPARE(conexao.currentHost(), cluster.host(1));
        VERIFICA_BD(trava.execute(QStringLiteral("ROLLBACK")));
    }

    // Node 1, first of the host list, is cut off from the other two and goes on answering, out
    // of the cluster's working component, where it runs nothing. The program's links, open on
    // it, go on through node 2: a record typed meanwhile is saved, which nodes 2 and 3 then hold
    // once, a table is read, and a link of its own for long work reaches node 2 too. A new
    // connection passes node 1 by; node 1 alone is refused, saying why.
    void noSeparadoDosDemais()
    {
        if (!isolavel_)
            QSKIP(qPrintable(semIsolamento_));
        Connection gravando(cluster.configuracao());
        Connection lendo(cluster.configuracao());
        Connection outra(cluster.configuracao());
        DatasetDoBanco cadastro(gravando);
        cadastro.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(cadastro.open());
        VERIFICA_BD(cadastro.insert());
        cadastro.setFieldText(1, QStringLiteral("Ana"));
        VERIFICA_BD(cadastro.post());
        VERIFICA_BD(lendo.open());
        VERIFICA_BD(outra.open());
        for (const Connection* conexao : {&gravando, &lendo, &outra})
            QCOMPARE(conexao->currentHost(), cluster.host(1));
        QString erro;
        auto reunido = qScopeGuard([&] { QVERIFY2(cluster.reunir(1, erro), qPrintable(erro)); });
        QVERIFY2(cluster.isolar(1, erro), qPrintable(erro));

        VERIFICA_BD(cadastro.insert());
        cadastro.setFieldText(1, QStringLiteral("Bia"));
        VERIFICA_BD(cadastro.post());
        QCOMPARE(gravando.currentHost(), cluster.host(2));
        for (int no : {2, 3}) {
            const auto linhas =
                Connection(cluster.configuracao(no))
                    .select(QStringLiteral("SELECT COUNT(*) FROM Registros WHERE Nome = 'Bia'"),
                            {});
            QVERIFY2(*linhas[0][0] == "1", qPrintable(QString::number(no)));
        }

        DatasetDoBanco lido(lendo);
        lido.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(lido.open());
        QCOMPARE(lendo.currentHost(), cluster.host(2));
        QStringList nomes;
        for (lido.first(); !lido.eof(); lido.next())
            nomes.append(lido.fieldText(1));
        QCOMPARE(nomes, (QStringList{QStringLiteral("Ana"), QStringLiteral("Bia")}));

        std::optional<LigacaoPropria> propria;
        VERIFICA_BD(propria.emplace(outra));
        VERIFICA_BD(propria->conexao().open());
        QCOMPARE(propria->conexao().currentHost(), cluster.host(2));

        Connection nova(cluster.configuracao());
        VERIFICA_BD(nova.open());
        QCOMPARE(nova.currentHost(), cluster.host(2));
        Connection soNoUm(cluster.configuracao(1));
        QCOMPARE(textoDoErro([&] { soNoUm.open(); }),
                 QStringLiteral("O servidor de banco de dados respondeu, mas não faz parte do "
                                "cluster em funcionamento: está separado dos demais nós ou ainda "
                                "não se juntou a eles."));
    }

    // A record's save is held behind another user's lock on node 1 when node 1 is cut off from
    // the others, and the network then cuts the save's link. Node 1 goes on running the held
    // UPDATE, and would commit it once it has joined the others again and the lock is let go:
    // it is ended there, and node 2 asked, before the user is told that the record was not
    // saved. Once node 1 has joined the others and let go of the lock, every node still holds
    // the record unchanged; saved again, it is saved through node 2.
    void gravacaoPresaNoNoSeparado()
    {
        if (!isolavel_)
            QSKIP(qPrintable(semIsolamento_));
        Connection console(cluster.configuracao(1));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('Ana')")));
        LigacaoCortavel rede(cluster.configuracao(1));
        const QString noUmPelaRede =
            rede.configuracao().host + QLatin1Char(':') + QString::number(rede.configuracao().port);
        ConnectionSettings usuario = cluster.configuracao();
        usuario.host = QStringList{noUmPelaRede, cluster.host(2), cluster.host(3)}.join(u',');
        usuario.readTimeout = 600;  // the held save ends when the network cuts it, and only so
        Connection conexao(usuario);
        DatasetDoBanco dados(conexao);
        dados.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(dados.open());
        QCOMPARE(conexao.currentHost(), noUmPelaRede);
        // Nor does node 1 end it by itself, however long the test takes.
        VERIFICA_BD(conexao.execute(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 3600")));

        QString erro;
        bool separado = false;
        auto reunido = qScopeGuard([&] { QVERIFY2(cluster.reunir(1, erro), qPrintable(erro)); });
        Connection trava(cluster.configuracao(1));
        VERIFICA_BD(trava.execute(QStringLiteral("START TRANSACTION")));
        VERIFICA_BD(trava.select(QStringLiteral("SELECT * FROM Registros FOR UPDATE"), {}));
        // Node 1's threads, seen also while it is cut off from the others.
        Connection noUm(cluster.configuracao(1), Connection::Use::EndStatement);
        const auto preso = [&] {
            return !noUm.select(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST "
                                               "WHERE INFO LIKE 'UPDATE `Registros`%'"),
                                {})
                        .empty();
        };
        EsperaComAcao espera;
        espera.comandoEsperando = preso;
        bool feito = false;
        espera.acao = [&](const std::function<void()>&) {
            if (std::exchange(feito, true))
                return;  // what the program then asks is waited for as usual
            separado = cluster.isolar(1, erro);
            rede.cortar();
        };
        dados.fonte.setEspera(&espera);
        dados.setFieldText(1, QStringLiteral("Bia"));
        const QString aviso = textoDoErro([&] { dados.post(); });
        QVERIFY2(separado, qPrintable(erro));
        QCOMPARE(aviso, QStringLiteral("A conexão com o banco de dados foi perdida; o registro não "
                                       "foi gravado. Tente de novo."));
        QCOMPARE(conexao.currentHost(), cluster.host(2));

        reunido.dismiss();
        QVERIFY2(cluster.reunir(1, erro), qPrintable(erro));
        VERIFICA_BD(trava.execute(QStringLiteral("ROLLBACK")));
        QVERIFY(aguardar([&] { return !preso(); }));
        // What every node holds, node by node.
        const auto nomes = [&] {
            QStringList lidos;
            for (int no = 1; no <= ClusterDescartavel::kNos; ++no)
                for (const BoundRow& linha :
                     Connection(cluster.configuracao(no))
                         .select(QStringLiteral("SELECT Nome FROM Registros"), {}))
                    lidos.append(QString::fromUtf8(linha[0].value_or("NULL")));
            return lidos;
        };
        QCOMPARE(nomes(), QStringList(ClusterDescartavel::kNos, QStringLiteral("Ana")));

        dados.fonte.setEspera(nullptr);
        VERIFICA_BD(dados.post());
        QCOMPARE(conexao.currentHost(), cluster.host(2));
        QCOMPARE(nomes(), QStringList(ClusterDescartavel::kNos, QStringLiteral("Bia")));
    }

    // Node 1, first of the host list, is killed during a stream of saves, one of them held
    // behind a lock there when it dies. The user follows every message: "não foi gravado" →
    // Salvar again; "não foi possível saber…" → Atualizar. The saves go on through node 2;
    // every record reported saved is there exactly once, and no attempt reported unsaved is.
    void noDerrubadoDuranteGravacoes()
    {
        Connection conexao(cluster.configuracao());
        DatasetDoBanco fluxo(conexao);
        fluxo.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(fluxo.open());
        QCOMPARE(conexao.currentHost(), cluster.host(1));

        constexpr int kRegistrosNoFluxo = 16;
        constexpr int kDerrubado = 6;
        QStringList relatados;
        QList<QPair<QString, int>> naoGravados;  // name and attempt
        for (int i = 0; i < kRegistrosNoFluxo; ++i) {
            const QString nome = QStringLiteral("r%1").arg(i);
            VERIFICA_BD(fluxo.insert());
            fluxo.setFieldText(1, nome);
            std::jthread derrubada;
            std::unique_ptr<Connection> trava;
            if (i == kDerrubado) {
                // Held behind a lock when the node dies: its answer is surely lost.
                trava = std::make_unique<Connection>(cluster.configuracao(1));
                VERIFICA_BD(trava->execute(QStringLiteral("LOCK TABLES Registros WRITE")));
                derrubada = std::jthread([this] {
                    QThread::msleep(300 + QRandomGenerator::global()->bounded(200));
                    cluster.derrubar(1);
                });
            }
            bool salvo = false;
            for (int tentativa = 1; tentativa <= 100 && !salvo; ++tentativa) {
                // Each attempt is told apart by its value.
                fluxo.setFieldText(2, QString::number(tentativa));
                const QString aviso = textoDoErro([&] { fluxo.post(); });
                if (derrubada.joinable()) {
                    derrubada.join();
                    trava.reset();
                }
                if (fluxo.estado() == TableDataset::Estado::Navegando) {
                    salvo = true;
                } else if (aviso.contains(QStringLiteral("possível saber"))) {
                    textoDoErro([&] { fluxo.refresh(); });  // Atualizar, as the message says
                    salvo = fluxo.estado() == TableDataset::Estado::Navegando;
                } else {
                    if (aviso.contains(QStringLiteral("não foi gravado")))
                        naoGravados.append({nome, tentativa});
                    QThread::msleep(100);  // Salvar again
                }
            }
            QVERIFY2(salvo, qPrintable(nome));
            relatados.append(nome);
        }
        QCOMPARE(conexao.currentHost(), cluster.host(2));

        Connection conferencia(cluster.configuracao(3));
        for (const QString& nome : relatados) {
            const auto linhas = conferencia.select(
                QStringLiteral("SELECT COUNT(*) FROM Registros WHERE Nome = ?"), {nome.toUtf8()});
            QVERIFY2(*linhas[0][0] == "1", qPrintable(nome));
        }
        for (const auto& [nome, tentativa] : naoGravados) {
            const auto linhas = conferencia.select(
                QStringLiteral("SELECT COUNT(*) FROM Registros WHERE Nome = ? AND Valor = ?"),
                {nome.toUtf8(), QByteArray::number(tentativa)});
            QVERIFY2(*linhas[0][0] == "0", qPrintable(nome));
        }
        const auto total = conferencia.select(QStringLiteral("SELECT COUNT(*) FROM Registros"), {});
        QCOMPARE(total[0][0]->toInt(), kRegistrosNoFluxo);
        qInfo("tentativas relatadas como não gravadas: %lld", qlonglong(naoGravados.size()));
    }

private:
    ClusterDescartavel cluster;
    // Whether this Galera can cut a node off from the others; why not, when it cannot.
    bool isolavel_ = false;
    QString semIsolamento_;
};

TABELORA_TEST_MAIN(TesteCluster)
#include "tst_cluster.moc"
