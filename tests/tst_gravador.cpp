#include "bancodeteste.h"
#include "datasetdobanco.h"
#include "dialogodeconflito.h"
#include "esperadobanco.h"
#include "mensagensroteirizadas.h"
#include "servidordescartavel.h"
#include "tabelaaberta.h"
#include "tabledataset.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTimer>
#include <atomic>
#include <thread>

namespace {

const QString kRegistros = QStringLiteral(
    "CREATE TABLE Registros (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Nome VARCHAR(255), Valor DECIMAL(18,2)) ENGINE=%1");

// Plays a fault around the next statement that the dataset sends: `falha` receives the work
// and decides whether and when it runs. What the program then asks the server waits as usual.
class EsperaComFalha : public Espera {
public:
    std::function<void(const std::function<void()>&)> falha;
    void aguardar(const std::function<void()>& trabalho, const std::function<void()>&) override
    {
        const auto agora = std::exchange(falha, [](const std::function<void()>& t) { t(); });
        agora(trabalho);
    }
};

DbError linkPerdido()
{
    return DbError(QStringLiteral("link perdido"),
                   QStringLiteral("Lost connection to server during query"), 2013);
}

}  // namespace

class TesteGravador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The conflict window: what it says, the field table, and the choice each button gives;
    // Escape is Cancelar.
    void dialogoDeConflito_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("decisao");
        QTest::addColumn<QString>("aviso");
        const auto alterado = int(Conflito::Tipo::Alterado);
        const auto excluido = int(Conflito::Tipo::Excluido);
        const QString textoAlterado =
            QStringLiteral("Outro usuário alterou este registro enquanto você o editava.");
        const QString textoExcluido =
            QStringLiteral("Este registro foi excluído por outro usuário.");
        QTest::newRow("manter") << alterado << "BtnManter" << int(Decisao::ManterMinhas)
                                << textoAlterado;
        QTest::newRow("usar atuais")
            << alterado << "BtnUsarAtuais" << int(Decisao::UsarAtuais) << textoAlterado;
        QTest::newRow("cancelar") << alterado << "BtnCancelar" << int(Decisao::Cancelar)
                                  << textoAlterado;
        QTest::newRow("escape") << alterado << "" << int(Decisao::Cancelar) << textoAlterado;
        QTest::newRow("gravar como novo")
            << excluido << "BtnGravarComoNovo" << int(Decisao::GravarComoNovo) << textoExcluido;
        QTest::newRow("descartar")
            << excluido << "BtnDescartar" << int(Decisao::Descartar) << textoExcluido;
    }
    void dialogoDeConflito()
    {
        QFETCH(int, tipo);
        QFETCH(QString, botao);
        QFETCH(int, decisao);
        QFETCH(QString, aviso);
        Conflito conflito;
        conflito.tipo = Conflito::Tipo(tipo);
        conflito.campos = {{QStringLiteral("Nome"), QStringLiteral("Ana Souza"),
                            QStringLiteral("Ana S. Ferreira"), QStringLiteral("Ana Souza Lima")}};
        DialogoDeConflito dialogo(conflito);
        dialogo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
        QCOMPARE(dialogo.findChild<QLabel*>(QStringLiteral("Aviso"))->text(), aviso);
        if (conflito.tipo == Conflito::Tipo::Alterado) {
            const auto* campos = dialogo.findChild<QTableWidget*>();
            QCOMPARE(campos->item(0, 2)->text(), QStringLiteral("Ana S. Ferreira"));
            QCOMPARE(campos->item(0, 3)->text(), QStringLiteral("Ana Souza Lima"));
        }
        if (botao.isEmpty())
            QTest::keyClick(&dialogo, Qt::Key_Escape);
        else
            dialogo.findChild<QPushButton*>(botao)->click();
        QCOMPARE(int(dialogo.decisao()), decisao);
        QVERIFY(!dialogo.isVisible());
    }

    void init()
    {
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(QStringLiteral("DROP USER IF EXISTS tst_gravador@localhost")));
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE USER tst_gravador@localhost IDENTIFIED BY 'Senha-1'")));
        VERIFICA_BD(
            console.execute(QStringLiteral("GRANT ALL ON tabelora.* TO tst_gravador@localhost")));
    }
    void cleanupTestCase()
    {
        VERIFICA_BD(console.execute(QStringLiteral("DROP USER IF EXISTS tst_gravador@localhost")));
    }

    // The server committed the INSERT but its answer was lost: the key it gave is known, the
    // server is asked by it, and the record is saved once.
    void commitSemResposta()
    {
        abrir(QStringLiteral("InnoDB"));
        espera.falha = [](const std::function<void()>& trabalho) {
            trabalho();
            throw linkPerdido();
        };
        VERIFICA_BD(dados->insert());
        dados->setFieldText(1, QStringLiteral("uma vez"));
        VERIFICA_BD(dados->post());
        QCOMPARE(dados->estado(), TableDataset::Estado::Navegando);
        QCOMPARE(dados->fieldText(0).toUtf8(), *linhasCom("uma vez")[0][0]);
        espera.falha = [](const std::function<void()>& trabalho) { trabalho(); };
        VERIFICA_BD(dados->refresh());
        QCOMPARE(linhasCom("uma vez").size(), size_t(1));
    }

    // When the outcome cannot be learnt, the user is told so and, following the message,
    // presses Atualizar: while the server cannot answer nothing is sent again; once it can, it
    // is asked, and the record is on the server once.
    void atualizarDepoisDeIncertoNaoRepete_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::newRow("InnoDB") << "InnoDB";
        QTest::newRow("MyISAM") << "MyISAM";
    }
    void atualizarDepoisDeIncertoNaoRepete()
    {
        QFETCH(QString, motor);
        abrir(motor);
        espera.falha = [this](const std::function<void()>& trabalho) {
            trabalho();
            // The server answered, then could no longer be reached by this user.
            console.execute(QStringLiteral("ALTER USER tst_gravador@localhost ACCOUNT LOCK"));
            throw linkPerdido();
        };
        VERIFICA_BD(dados->insert());
        dados->setFieldText(1, QStringLiteral("incerto"));
        const QString aviso = textoDoErro([&] { dados->post(); });
        QVERIFY2(aviso.contains(QStringLiteral("não foi possível saber")), qPrintable(aviso));
        QCOMPARE(dados->estado(), TableDataset::Estado::Inserindo);
        QCOMPARE(dados->fieldText(1), QStringLiteral("incerto"));

        espera.falha = [](const std::function<void()>& trabalho) { trabalho(); };
        const QString deNovo = textoDoErro([&] { dados->refresh(); });
        QVERIFY2(deNovo.contains(QStringLiteral("Ainda não foi possível")), qPrintable(deNovo));
        QVERIFY(!textoDoErro([&] { dados->next(); }).isEmpty());
        QCOMPARE(linhasCom("incerto").size(), size_t(1));

        VERIFICA_BD(
            console.execute(QStringLiteral("ALTER USER tst_gravador@localhost ACCOUNT UNLOCK")));
        VERIFICA_BD(dados->refresh());
        QCOMPARE(dados->estado(), TableDataset::Estado::Navegando);
        QCOMPARE(dados->fieldText(1), QStringLiteral("incerto"));
        const auto linhas = linhasCom("incerto");
        QCOMPARE(linhas.size(), size_t(1));
        QCOMPARE(dados->fieldText(0).toUtf8(), *linhas[0][0]);
        QCOMPARE(dados->recordCount(), 1);
    }

    // What the user types after the uncertain answer is kept: once the write is found on the
    // server, the rest is saved as a change of that record, not as a second record.
    void digitadoDepoisDoIncertoViraAlteracao()
    {
        abrir(QStringLiteral("InnoDB"));
        espera.falha = [this](const std::function<void()>& trabalho) {
            trabalho();
            console.execute(QStringLiteral("ALTER USER tst_gravador@localhost ACCOUNT LOCK"));
            throw linkPerdido();
        };
        VERIFICA_BD(dados->insert());
        dados->setFieldText(1, QStringLiteral("Ana"));
        QVERIFY(!textoDoErro([&] { dados->post(); }).isEmpty());
        dados->setFieldText(2, QStringLiteral("12,50"));
        espera.falha = [](const std::function<void()>& trabalho) { trabalho(); };
        VERIFICA_BD(
            console.execute(QStringLiteral("ALTER USER tst_gravador@localhost ACCOUNT UNLOCK")));
        VERIFICA_BD(dados->post());
        const auto linhas = console.select(QStringLiteral("SELECT Nome, Valor FROM Registros"), {});
        QCOMPARE(linhas.size(), size_t(1));
        QCOMPARE(*linhas[0][0], QByteArray("Ana"));
        QCOMPARE(*linhas[0][1], QByteArray("12.50"));
    }

    // Without transactions and without the key, a row of another user with the same values
    // cannot be told from ours: the answer is "cannot be known", never another user's row
    // taken for ours, and nothing is sent again until the user drops the record.
    void linhaIgualDeOutroUsuarioSemTransacoes()
    {
        abrir(QStringLiteral("MyISAM"));
        espera.falha = [this](const std::function<void()>& trabalho) {
            // Ours reaches the server, which does not run it, and its answer is lost.
            console.execute(QStringLiteral("SET GLOBAL read_only = 1"));
            try {
                trabalho();
            } catch (const DbError&) {
            }
            console.execute(QStringLiteral("SET GLOBAL read_only = 0"));
            console.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('igual')"));
            throw linkPerdido();
        };
        VERIFICA_BD(dados->insert());
        dados->setFieldText(1, QStringLiteral("igual"));
        const QString aviso = textoDoErro([&] { dados->post(); });
        QVERIFY2(aviso.contains(QStringLiteral("não usa transações")), qPrintable(aviso));
        espera.falha = [](const std::function<void()>& trabalho) { trabalho(); };
        QVERIFY(!textoDoErro([&] { dados->refresh(); }).isEmpty());
        QCOMPARE(linhasCom("igual").size(), size_t(1));
        dados->cancel();
        VERIFICA_BD(dados->refresh());
        QCOMPARE(dados->recordCount(), 1);
        QCOMPARE(linhasCom("igual").size(), size_t(1));
    }

    // Another user turned the table into one without transactions after it was opened; the
    // INSERT lands and its answer is lost. It is never reported unsaved.
    void motorTrocadoDepoisDeAbrir()
    {
        abrir(QStringLiteral("InnoDB"));
        VERIFICA_BD(console.execute(QStringLiteral("ALTER TABLE Registros ENGINE=MyISAM")));
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TRIGGER demora AFTER INSERT ON Registros FOR EACH ROW "
                           "SET @x = SLEEP(5)")));
        dados->fonte.setEspera(nullptr);
        std::jthread derrubador([] {
            Connection outra(configuracaoDeTeste());
            for (int i = 0; i < 100; ++i) {
                QThread::msleep(50);
                const auto fios =
                    outra.select(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST "
                                                "WHERE INFO LIKE 'INSERT INTO `Registros`%'"),
                                 {});
                if (!fios.empty()) {
                    outra.execute(QStringLiteral("KILL CONNECTION ") + *fios[0][0]);
                    return;
                }
            }
        });
        VERIFICA_BD(dados->insert());
        dados->setFieldText(1, QStringLiteral("gravado"));
        const QString aviso = textoDoErro([&] { dados->post(); });
        derrubador.join();
        QCOMPARE(linhasCom("gravado").size(), size_t(1));
        QVERIFY2(!aviso.contains(QStringLiteral("não foi gravado")), qPrintable(aviso));
        QVERIFY2(aviso.isEmpty() || dados->fonte.temPendente(), qPrintable(aviso));
    }

    // Another link holds the whole table (as a structure change copying it does): a save waits
    // a few seconds, not for as long as the other link likes, and is told that the cadastro is
    // busy; nothing is written, the record stays in editing, and Salvar once the table is free
    // saves it once.
    void gravacaoAtrasDeTabelaPresa()
    {
        abrir(QStringLiteral("InnoDB"));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('Ana')")));
        VERIFICA_BD(dados->refresh());
        Connection outro(configuracaoDeTeste());
        VERIFICA_BD(outro.execute(QStringLiteral("LOCK TABLES Registros WRITE")));
        dados->setFieldText(1, QStringLiteral("Ana Souza"));
        const QString aviso = textoDoErro([&] { dados->post(); });
        VERIFICA_BD(outro.execute(QStringLiteral("UNLOCK TABLES")));
        QVERIFY2(aviso.startsWith(QStringLiteral("O cadastro está ocupado por outro usuário")),
                 qPrintable(aviso));
        QCOMPARE(dados->estado(), TableDataset::Estado::Editando);
        QCOMPARE(linhasCom("Ana").size(), size_t(1));
        VERIFICA_BD(dados->post());
        QCOMPARE(linhasCom("Ana Souza").size(), size_t(1));
        QCOMPARE(linhasCom("Ana").size(), size_t(0));
    }

    // A save held behind another user's lock shows the waiting window; its Cancelar ends the
    // statement on the server, and the record stays in editing, not written.
    void esperaPorTravaCancelada()
    {
        abrir(QStringLiteral("InnoDB"));
        VERIFICA_BD(
            console.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('livre')")));
        VERIFICA_BD(dados->refresh());
        EsperaDoBanco esperaReal;
        dados->fonte.setEspera(&esperaReal);
        Connection travando(configuracaoDeTeste());
        VERIFICA_BD(travando.execute(QStringLiteral("START TRANSACTION")));
        VERIFICA_BD(travando.select(QStringLiteral("SELECT * FROM Registros FOR UPDATE"), {}));

        int cancelamentos = 0;
        QTimer procura;
        cancelarQuandoAparecer(procura, cancelamentos);
        dados->setFieldText(1, QStringLiteral("preso"));
        const QString aviso = textoDoErro([&] { dados->post(); });
        procura.stop();
        QCOMPARE(cancelamentos, 1);
        QCOMPARE(aviso, QStringLiteral("A gravação foi cancelada; o registro não foi gravado."));
        QCOMPARE(dados->estado(), TableDataset::Estado::Editando);
        QCOMPARE(dados->fieldText(1), QStringLiteral("preso"));
        VERIFICA_BD(travando.execute(QStringLiteral("ROLLBACK")));
        QCOMPARE(linhasCom("preso").size(), size_t(0));
        VERIFICA_BD(dados->post());
        QCOMPARE(linhasCom("preso").size(), size_t(1));
    }

    // A server that stops answering (a hung machine) under a save: the first save, which reads
    // the server's identity, and a save whose statement was sent both wait behind the window,
    // whose Cancelar ends the wait at once. What a sent statement did is then asked of the
    // server once it answers again, and the record is there once.
    void servidorParadoDuranteAGravacao()
    {
        ServidorDescartavel servidor;
        QString erro;
        if (!servidor.iniciar(erro))
            QFAIL(qPrintable(erro));
        Connection proprio(servidor.configuracao());
        VERIFICA_BD(proprio.execute(kRegistros.arg(QStringLiteral("InnoDB"))));
        VERIFICA_BD(proprio.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('Ana')")));
        DatasetDoBanco registros(proprio);
        registros.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(registros.open());
        EsperaDoBanco esperaReal;
        registros.fonte.setEspera(&esperaReal);
        int cancelamentos = 0;
        QTimer procura;
        cancelarQuandoAparecer(procura, cancelamentos);

        servidor.suspender();
        registros.setFieldText(1, QStringLiteral("Ana Souza"));
        QCOMPARE(textoDoErro([&] { registros.post(); }),
                 QStringLiteral("A gravação foi cancelada; o registro não foi gravado."));
        QCOMPARE(cancelamentos, 1);
        QCOMPARE(registros.estado(), TableDataset::Estado::Editando);
        servidor.retomar();
        VERIFICA_BD(registros.post());

        servidor.suspender();
        VERIFICA_BD(registros.edit());
        registros.setFieldText(1, QStringLiteral("Ana Lima"));
        const QString aviso = textoDoErro([&] { registros.post(); });
        QVERIFY2(aviso.contains(QStringLiteral("possível saber")), qPrintable(aviso));
        QCOMPARE(cancelamentos, 3);  // the save, then the question of what it did
        servidor.retomar();
        procura.stop();
        QCOMPARE(registros.estado(), TableDataset::Estado::Editando);
        VERIFICA_BD(registros.post());  // Salvar again: asks first, never writes it twice
        Connection conferencia(servidor.configuracao());
        const auto nomes = conferencia.select(QStringLiteral("SELECT Nome FROM Registros"), {});
        QCOMPARE(nomes.size(), size_t(1));
        QCOMPARE(*nomes[0][0], QByteArray("Ana Lima"));
    }

    // Two users on one record: the save writes only while the fields still hold what this user
    // read. Changes of different fields both stay; a change of the same field, or a record
    // deleted meanwhile, is put to the user, and only the chosen outcome is written.
    void alterarComOutroUsuario_data()
    {
        QTest::addColumn<QString>("valorInicial");
        QTest::addColumn<QString>("doOutro");  // what the other user runs meanwhile
        QTest::addColumn<int>("campo");        // what this user changes: 1 Nome, 2 Valor
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<int>("decisao");
        QTest::addColumn<QStringList>("conflito");  // lido, atual, digitado; empty: none asked
        QTest::addColumn<QStringList>("final");     // Nome, Valor on the server; empty: no row
        const auto d = [](Decisao decisao) { return int(decisao); };
        const QString nomeBia = QStringLiteral("UPDATE Registros SET Nome = 'Bia'");
        QTest::newRow("mesmo campo, manter as minhas")
            << "1.00" << nomeBia << 1 << "Carla" << d(Decisao::ManterMinhas)
            << QStringList{"Ana", "Bia", "Carla"} << QStringList{"Carla", "1.00"};
        QTest::newRow("mesmo campo, usar os atuais")
            << "1.00" << nomeBia << 1 << "Carla" << d(Decisao::UsarAtuais)
            << QStringList{"Ana", "Bia", "Carla"} << QStringList{"Bia", "1.00"};
        QTest::newRow("mesmo campo, cancelar")
            << "1.00" << nomeBia << 1 << "Carla" << d(Decisao::Cancelar)
            << QStringList{"Ana", "Bia", "Carla"} << QStringList{"Bia", "1.00"};
        QTest::newRow("campos diferentes")
            << "1.00"
            << "UPDATE Registros SET Valor = 5" << 1 << "Carla" << d(Decisao::Cancelar)
            << QStringList{} << QStringList{"Carla", "5.00"};
        QTest::newRow("excluído, gravar como novo")
            << "1.00"
            << "DELETE FROM Registros" << 1 << "Carla" << d(Decisao::GravarComoNovo)
            << QStringList{} << QStringList{"Carla", "1.00"};
        QTest::newRow("excluído, descartar")
            << "1.00"
            << "DELETE FROM Registros" << 1 << "Carla" << d(Decisao::Descartar) << QStringList{}
            << QStringList{};
        QTest::newRow("salvo sem mudança")
            << "1.00" << QString() << 1 << "Ana" << d(Decisao::Cancelar) << QStringList{}
            << QStringList{"Ana", "1.00"};
        QTest::newRow("nulo para valor")
            << QString() << "UPDATE Registros SET Valor = 1" << 2 << "2,00"
            << d(Decisao::ManterMinhas) << QStringList{"", "1,00", "2,00"}
            << QStringList{"Ana", "2.00"};
        QTest::newRow("decimal exato, outro campo")
            << "1234567890123456.78" << QString() << 1 << "Carla" << d(Decisao::Cancelar)
            << QStringList{} << QStringList{"Carla", "1234567890123456.78"};
        QTest::newRow("decimal exato, último centavo")
            << "1234567890123456.78"
            << "UPDATE Registros SET Valor = 1234567890123456.79" << 2 << "1,00"
            << d(Decisao::UsarAtuais)
            << QStringList{"1.234.567.890.123.456,78", "1.234.567.890.123.456,79", "1,00"}
            << QStringList{"Ana", "1234567890123456.79"};
    }
    void alterarComOutroUsuario()
    {
        QFETCH(QString, valorInicial);
        QFETCH(QString, doOutro);
        QFETCH(int, campo);
        QFETCH(QString, digitado);
        QFETCH(int, decisao);
        QFETCH(QStringList, conflito);
        QFETCH(QStringList, final);
        abrir(QStringLiteral("InnoDB"));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Registros (Nome, Valor) VALUES "
                                                   "('Ana', %1)")
                                        .arg(valorInicial.isEmpty() ? "NULL" : valorInicial)));
        VERIFICA_BD(dados->refresh());
        QList<Conflito> perguntados;
        dados->fonte.setResolvedorDeConflito([&](const Conflito& c) {
            perguntados.append(c);
            return Decisao(decisao);
        });
        dados->setFieldText(campo, digitado);
        if (!doOutro.isEmpty())
            VERIFICA_BD(console.execute(doOutro));
        const QString aviso = textoDoErro([&] { dados->post(); });

        if (conflito.isEmpty()) {
            QVERIFY(perguntados.isEmpty() || perguntados[0].tipo == Conflito::Tipo::Excluido);
        } else {
            QCOMPARE(perguntados.size(), 1);
            QCOMPARE(perguntados[0].campos.size(), size_t(1));
            const Conflito::Campo& c = perguntados[0].campos[0];
            QCOMPARE((QStringList{c.lido, c.atual, c.digitado}), conflito);
        }
        if (Decisao(decisao) == Decisao::Cancelar && !conflito.isEmpty()) {
            QCOMPARE(aviso,
                     QStringLiteral("A gravação foi cancelada; o registro continua em edição."));
            QCOMPARE(dados->estado(), TableDataset::Estado::Editando);
        } else {
            QVERIFY2(aviso.isEmpty(), qPrintable(aviso));
            QCOMPARE(dados->estado(), TableDataset::Estado::Navegando);
        }
        const auto linhas = console.select(QStringLiteral("SELECT Nome, Valor FROM Registros"), {});
        if (final.isEmpty()) {
            QCOMPARE(linhas.size(), size_t(0));
            QCOMPARE(dados->recordCount(), 0);
            return;
        }
        QCOMPARE(linhas.size(), size_t(1));
        QCOMPARE((QStringList{QString::fromUtf8(linhas[0][0].value_or("")),
                              QString::fromUtf8(linhas[0][1].value_or(""))}),
                 final);
        if (dados->estado() == TableDataset::Estado::Navegando)  // the screen shows the server
            QCOMPARE(dados->fieldText(1), final[0]);
    }

    // Deleting a record that another user changed meanwhile asks first.
    void excluirAlteradoPorOutro_data()
    {
        QTest::addColumn<int>("decisao");
        QTest::addColumn<int>("restam");
        QTest::newRow("excluir mesmo assim") << int(Decisao::ManterMinhas) << 0;
        QTest::newRow("não excluir") << int(Decisao::Cancelar) << 1;
    }
    void excluirAlteradoPorOutro()
    {
        QFETCH(int, decisao);
        QFETCH(int, restam);
        abrir(QStringLiteral("InnoDB"));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Registros (Nome) VALUES ('Ana')")));
        VERIFICA_BD(dados->refresh());
        QList<Conflito> perguntados;
        dados->fonte.setResolvedorDeConflito([&](const Conflito& c) {
            perguntados.append(c);
            return Decisao(decisao);
        });
        VERIFICA_BD(console.execute(QStringLiteral("UPDATE Registros SET Nome = 'Bia'")));
        textoDoErro([&] { dados->deleteRecord(); });
        QCOMPARE(perguntados.size(), 1);
        QCOMPARE(perguntados[0].tipo, Conflito::Tipo::AlteradoAntesDeExcluir);
        QCOMPARE(perguntados[0].campos[0].atual, QStringLiteral("Bia"));
        QCOMPARE(
            console.select(QStringLiteral("SELECT COUNT(*) FROM Registros"), {})[0][0]->toInt(),
            restam);
        QCOMPARE(dados->recordCount(), restam);
        if (restam)
            QCOMPARE(dados->fieldText(1), QStringLiteral("Bia"));
    }

    // Every column is in the save's check, compared exactly: another user's newer value in any
    // of them is found, whatever its type, and a value the program shows otherwise than the
    // server stores (a zero date, a time with fractions, a text of another character set) is
    // never taken for another user's change.
    void cadaTipoNaConferencia_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("doOutro");   // what another user writes into it meanwhile
        QTest::addColumn<QString>("digitado");  // what this user types into it
        QTest::newRow("texto longo") << "Notas"
                                     << "'outra nota'"
                                     << "minha nota";
        QTest::newRow("data e hora") << "Quando"
                                     << "'2024-01-02 03:04:06'"
                                     << "2024-01-02 03:04:07";
        QTest::newRow("decimal sem casas") << "Codigo"
                                           << "13"
                                           << "14";
        QTest::newRow("hora com frações") << "Duracao"
                                          << "'10:00:00.124'"
                                          << "10:00:00.125";
        QTest::newRow("texto latin1") << "Cidade"
                                      << "'São José'"
                                      << "Itajaí";
        QTest::newRow("data zero") << "Dia"
                                   << "'2024-05-06'"
                                   << "07/05/2024";
        QTest::newRow("bytes") << "Foto"
                               << "'abd'"
                               << "abe";
        QTest::newRow("ponto flutuante") << "Peso"
                                         << "1.2"
                                         << "1.3";
    }
    void cadaTipoNaConferencia()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, doOutro);
        QFETCH(QString, digitado);
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Tipos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(20), "
            "Notas TEXT, Quando DATETIME, Codigo DECIMAL(10,0), Duracao TIME(3), Cidade "
            "VARCHAR(20) CHARACTER SET latin1, Dia DATE, Foto BLOB, Peso FLOAT) ENGINE=InnoDB")));
        VERIFICA_BD(console.execute(QStringLiteral(
            "SET STATEMENT sql_mode = '' FOR INSERT INTO Tipos (Nome, Notas, Quando, Codigo, "
            "Duracao, Cidade, Dia, Foto, Peso) VALUES ('Ana', 'nota', '2024-01-02 03:04:05', 12, "
            "'10:00:00.123', 'João', '0000-00-00', 'abc', 1.1)")));
        Connection conexaoPropria(configuracaoDeTeste());
        DatasetDoBanco tipos(conexaoPropria);
        tipos.setTableName(QStringLiteral("Tipos"));
        VERIFICA_BD(tipos.open());
        // Unchanged meanwhile, every value compares equal: saved, then deleted.
        tipos.setFieldText(1, QStringLiteral("Bia"));
        VERIFICA_BD(tipos.post());
        QCOMPARE(*console.select(QStringLiteral("SELECT Nome FROM Tipos"), {})[0][0],
                 QByteArray("Bia"));
        // Changed by another user: the save finds it, and writes nothing.
        VERIFICA_BD(console.execute(
            QStringLiteral("UPDATE Tipos SET %1 = %2").arg(quoteIdentifier(coluna), doOutro)));
        const int campo = tipos.fieldIndex(coluna);
        tipos.setFieldText(campo, digitado);
        QVERIFY_THROWS_EXCEPTION(ConflitoDeEdicao, tipos.post());
        tipos.cancel();
        QCOMPARE(*console.select(QStringLiteral("SELECT Nome FROM Tipos"), {})[0][0],
                 QByteArray("Bia"));
        // The same for a deletion.
        VERIFICA_BD(tipos.refresh());
        VERIFICA_BD(console.execute(
            QStringLiteral("UPDATE Tipos SET %1 = NULL").arg(quoteIdentifier(coluna))));
        QVERIFY_THROWS_EXCEPTION(ConflitoDeEdicao, tipos.deleteRecord());
        VERIFICA_BD(tipos.refresh());
        VERIFICA_BD(tipos.deleteRecord());
        QCOMPARE(*console.select(QStringLiteral("SELECT COUNT(*) FROM Tipos"), {})[0][0],
                 QByteArray("0"));
    }

    // A column retyped by another user while this one held a value typed for its old type:
    // the value is never stored converted ("0012" as 12); the save is refused, and says why.
    // The server keeps a table's time of change in whole seconds: the retype here falls within
    // the second the table was made and read in.
    void retipoComEdicaoPendente()
    {
        Connection conexaoPropria(configuracaoDeTeste());
        DatasetDoBanco codigos(conexaoPropria);
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TABLE Codigos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, "
                           "Nome VARCHAR(20), Codigo VARCHAR(20)) ENGINE=InnoDB")));
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Codigos (Nome, Codigo) VALUES ('Ana', '7')")));
        codigos.setTableName(QStringLiteral("Codigos"));
        VERIFICA_BD(codigos.open());
        codigos.setFieldText(2, QStringLiteral("0012"));
        VERIFICA_BD(console.execute(QStringLiteral("ALTER TABLE Codigos MODIFY Codigo INT")));
        QVERIFY_THROWS_EXCEPTION(EstruturaAlterada, codigos.post());
        QCOMPARE(*console.select(QStringLiteral("SELECT Codigo FROM Codigos"), {})[0][0],
                 QByteArray("7"));
        codigos.cancel();
        codigos.insert();
        codigos.setFieldText(2, QStringLiteral("0013"));
        QVERIFY_THROWS_EXCEPTION(EstruturaAlterada, codigos.post());
        QCOMPARE(*console.select(QStringLiteral("SELECT COUNT(*) FROM Codigos"), {})[0][0],
                 QByteArray("1"));
    }

    // A deletion whose outcome was not known is found done while the user edits another
    // record: the record it took out leaves the view, and the edit is saved into the record
    // the user was editing, never into the one that moved into its place.
    void exclusaoResolvidaDuranteOutraEdicao()
    {
        abrir(QStringLiteral("InnoDB"));
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Registros (Nome) VALUES ('Ana'), ('Bia'), ('Caio'), ('Duda')")));
        VERIFICA_BD(dados->refresh());
        espera.falha = [this](const std::function<void()>& trabalho) {
            trabalho();
            console.execute(QStringLiteral("ALTER USER tst_gravador@localhost ACCOUNT LOCK"));
            throw linkPerdido();
        };
        const QString aviso = textoDoErro([&] { dados->deleteRecord(); });  // Ana
        QVERIFY2(aviso.contains(QStringLiteral("excluído")), qPrintable(aviso));
        espera.falha = [](const std::function<void()>& trabalho) { trabalho(); };
        VERIFICA_BD(dados->next());
        dados->setFieldText(1, QStringLiteral("Bia Souza"));
        VERIFICA_BD(
            console.execute(QStringLiteral("ALTER USER tst_gravador@localhost ACCOUNT UNLOCK")));
        VERIFICA_BD(dados->post());
        QCOMPARE(dados->fieldText(1), QStringLiteral("Bia Souza"));
        QStringList nomes;
        for (const BoundRow& linha :
             console.select(QStringLiteral("SELECT Nome FROM Registros ORDER BY `index`"), {}))
            nomes.append(QString::fromUtf8(*linha[0]));
        QCOMPARE(nomes, (QStringList{"Bia Souza", "Caio", "Duda"}));
    }

    // A record deleted by another user, saved again as a new one, keeps every value it showed:
    // a time shown without its seconds keeps them.
    void gravarComoNovoMantemOsSegundos()
    {
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TABLE Horarios (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome "
                           "VARCHAR(20), Entrada TIME) ENGINE=InnoDB")));
        VERIFICA_BD(console.execute(
            QStringLiteral("INSERT INTO Horarios (Nome, Entrada) VALUES ('Ana', '10:30:45')")));
        Connection conexaoPropria(configuracaoDeTeste());
        DatasetDoBanco horarios(conexaoPropria);
        horarios.setTableName(QStringLiteral("Horarios"));
        VERIFICA_BD(horarios.open());
        horarios.setFieldMask(2, QStringLiteral("99:99"));
        horarios.fonte.setResolvedorDeConflito(
            [](const Conflito&) { return Decisao::GravarComoNovo; });
        horarios.setFieldText(1, QStringLiteral("Bia"));
        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Horarios")));
        VERIFICA_BD(horarios.post());
        const auto linhas =
            console.select(QStringLiteral("SELECT Nome, Entrada FROM Horarios"), {});
        QCOMPARE(linhas.size(), size_t(1));
        QCOMPARE(*linhas[0][0], QByteArray("Bia"));
        QCOMPARE(*linhas[0][1], QByteArray("10:30:45"));
    }

    // A stream of saves while the server is killed -9 and started again, some of them held
    // behind a lock when it dies. The user follows every message: "não foi gravado" → Salvar
    // again; "não foi possível saber…" → Atualizar. Every record reported saved is there
    // exactly once.
    void servidorDerrubadoDuranteGravacoes()
    {
        ServidorDescartavel servidor;
        QString erro;
        if (!servidor.iniciar(erro))
            QFAIL(qPrintable(erro));
        Connection proprio(servidor.configuracao());
        VERIFICA_BD(proprio.execute(kRegistros.arg(QStringLiteral("InnoDB"))));
        DatasetDoBanco fluxo(proprio);
        fluxo.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(fluxo.open());

        constexpr int kRegistrosNoFluxo = 24;
        QStringList relatados;
        int incertos = 0;
        for (int i = 0; i < kRegistrosNoFluxo; ++i) {
            const QString nome = QStringLiteral("r%1").arg(i);
            VERIFICA_BD(fluxo.insert());
            fluxo.setFieldText(1, nome);
            fluxo.setFieldText(2, QStringLiteral("%1,25").arg(i));
            std::jthread derrubada;
            std::unique_ptr<Connection> trava;
            if (i % 3 == 1) {
                // Held behind a lock when the server dies: its answer is surely lost.
                trava = std::make_unique<Connection>(servidor.configuracao());
                VERIFICA_BD(trava->execute(QStringLiteral("LOCK TABLES Registros WRITE")));
                derrubada = std::jthread([&servidor] {
                    QThread::msleep(300 + QRandomGenerator::global()->bounded(200));
                    servidor.derrubar();
                });
            }
            bool salvo = false;
            for (int tentativa = 0; tentativa < 200 && !salvo; ++tentativa) {
                const QString aviso = textoDoErro([&] { fluxo.post(); });
                if (derrubada.joinable()) {
                    derrubada.join();
                    trava.reset();
                    QString falha;
                    QVERIFY2(servidor.subir(falha), qPrintable(falha));
                }
                if (fluxo.estado() == TableDataset::Estado::Navegando) {
                    salvo = true;
                } else if (aviso.contains(QStringLiteral("possível saber"))) {
                    ++incertos;
                    textoDoErro([&] { fluxo.refresh(); });  // Atualizar, as the message says
                    salvo = fluxo.estado() == TableDataset::Estado::Navegando;
                } else {
                    QTest::qWait(100);  // Salvar again, once the server answers
                }
                if (!salvo && !servidor.responde()) {
                    QString falha;
                    QVERIFY2(servidor.subir(falha), qPrintable(falha));
                }
            }
            QVERIFY2(salvo, qPrintable(nome));
            relatados.append(nome);
        }
        Connection conferencia(servidor.configuracao());
        for (const QString& nome : relatados) {
            const auto linhas = conferencia.select(
                QStringLiteral("SELECT COUNT(*) FROM Registros WHERE Nome = ?"), {nome.toUtf8()});
            QCOMPARE(*linhas[0][0], QByteArray("1"));
        }
        const auto total = conferencia.select(QStringLiteral("SELECT COUNT(*) FROM Registros"), {});
        QCOMPARE(total[0][0]->toInt(), kRegistrosNoFluxo);
        qInfo("respostas incertas no fluxo: %d", incertos);
    }

    // After a restart, the thread id of a dead link may belong to another user's connection:
    // a save on a table without transactions goes through on a new link, and the other user's
    // connection, with its unfinished transaction, survives.
    void reinicioNaoEncerraConexaoDeOutro()
    {
        ServidorDescartavel servidor;
        QString erro;
        if (!servidor.iniciar(erro))
            QFAIL(qPrintable(erro));
        Connection proprio(servidor.configuracao());
        VERIFICA_BD(proprio.execute(kRegistros.arg(QStringLiteral("MyISAM"))));
        VERIFICA_BD(proprio.execute(QStringLiteral("CREATE TABLE Outro (x INT) ENGINE=InnoDB")));
        DatasetDoBanco reaberto(proprio);
        reaberto.setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(reaberto.open());
        const unsigned long antigo = proprio.serverThreadId();

        servidor.parar();
        QVERIFY2(servidor.subir(erro), qPrintable(erro));
        // Other users connect until one has the id that the dead link had.
        std::vector<std::unique_ptr<Connection>> outros;
        Connection* vitima = nullptr;
        for (int i = 0; i < 50 && !vitima; ++i) {
            outros.push_back(std::make_unique<Connection>(servidor.configuracao()));
            VERIFICA_BD(outros.back()->open());
            if (outros.back()->serverThreadId() == antigo)
                vitima = outros.back().get();
        }
        QVERIFY(vitima);
        VERIFICA_BD(vitima->execute(QStringLiteral("START TRANSACTION")));
        VERIFICA_BD(vitima->execute(QStringLiteral("INSERT INTO Outro VALUES (1)")));

        VERIFICA_BD(reaberto.insert());
        reaberto.setFieldText(1, QStringLiteral("depois do reinício"));
        VERIFICA_BD(reaberto.post());
        VERIFICA_BD(vitima->execute(QStringLiteral("COMMIT")));
        Connection conferencia(servidor.configuracao());
        QCOMPARE(*conferencia.select(QStringLiteral("SELECT COUNT(*) FROM Outro"), {})[0][0],
                 QByteArray("1"));
        QCOMPARE(*conferencia.select(QStringLiteral("SELECT COUNT(*) FROM Registros"), {})[0][0],
                 QByteArray("1"));
    }

private:
    // Presses Cancelar in the waiting window whenever it shows, as the user would, counting.
    void cancelarQuandoAparecer(QTimer& procura, int& cancelamentos)
    {
        connect(&procura, &QTimer::timeout, this, [&] {
            for (QWidget* janela : QApplication::topLevelWidgets())
                if (janela->objectName() == QStringLiteral("EsperaDoBanco") && janela->isVisible())
                    if (auto* botao =
                            janela->findChild<QPushButton*>(QStringLiteral("BtnCancelar"));
                        botao && botao->isEnabled()) {
                        ++cancelamentos;
                        botao->click();
                    }
        });
        procura.start(100);
    }

    void abrir(const QString& motor)
    {
        VERIFICA_BD(console.execute(kRegistros.arg(motor)));
        ConnectionSettings usuario = configuracaoDeTeste();
        usuario.user = QStringLiteral("tst_gravador");
        usuario.password = QStringLiteral("Senha-1");
        conexao = std::make_unique<Connection>(usuario);
        dados = std::make_unique<DatasetDoBanco>(*conexao);
        espera.falha = [](const std::function<void()>& trabalho) { trabalho(); };
        dados->fonte.setEspera(&espera);
        dados->setTableName(QStringLiteral("Registros"));
        VERIFICA_BD(dados->open());
    }

    std::vector<BoundRow> linhasCom(const char* nome)
    {
        return console.select(QStringLiteral("SELECT `index` FROM Registros WHERE Nome = ?"),
                              {QByteArray(nome)});
    }

    Connection console{configuracaoDeTeste()};
    EsperaComFalha espera;
    std::unique_ptr<Connection> conexao;
    std::unique_ptr<DatasetDoBanco> dados;
};

TABELORA_TEST_MAIN(TesteGravador)
#include "tst_gravador.moc"
