/*
 * Tests the update of existing database records from a CSV file. The file is parsed and checked,
 * its lines are matched with the table by a unique field and sorted into new, changed, equal and
 * refused, and the chosen groups are then written. The order is fixed: Importacao is checked,
 * AtualizacaoPelaPlanilha compares it with the table, and gravarAtualizacao writes what the
 * comparison found. Between those last two steps the tests let another user change a record, and
 * during the writing one of them kills the server, to show that a failed update leaves nothing of
 * the file behind.
 */
#include "atualizacaopelaplanilha.h"
#include "bancodeteste.h"
#include "datasetdobanco.h"
#include "gravacaodaatualizacao.h"
#include "importacao.h"
#include "mensagensroteirizadas.h"
#include "previadaatualizacao.h"
#include "servidordescartavel.h"
#include "tfrmimportar.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <thread>

namespace {

// The CPF column's COMMENT carries its type, and its UNIQUE KEY lets it serve as the field to
// match by. DECIMAL(18,2) makes an amount stored as 10 read back as 10.00.
const QString kClientes = QStringLiteral(
    "CREATE TABLE Clientes (`index` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Nome VARCHAR(60), CPF CHAR(11) COMMENT 'tabelora:{\"tipo\":\"cpf\"}', Saldo DECIMAL(18,2), "
    "Cidade VARCHAR(30), UNIQUE KEY (CPF)) ENGINE=InnoDB");

// Ana changes (her CPF written without points), Bia is equal (her amount written without
// places), Duda is new, the second Ana repeats a CPF of the file, and Eva's amount is refused.
const QByteArray kArquivo =
    "Nome;CPF;Saldo;Cidade\n"
    "Ana Souza;52998224725;15,00;Recife\n"
    "Bia;012.345.678-90;20;Natal\n"
    "Duda;111.444.777-35;40;\n"
    "Ana de novo;529.982.247-25;99;\n"
    "Eva;123.456.789-09;abc;\n";

// One string per row, values joined by a bar and nulls written NULL, so a whole table compares
// with a list of texts such as Ana|52998224725|10.00.
QStringList linhasDe(Connection& conexao, const QString& sql)
{
    QStringList linhas;
    for (const BoundRow& linha : conexao.select(sql, {})) {
        QStringList valores;
        for (const auto& valor : linha)
            valores.append(valor ? QString::fromUtf8(*valor) : QStringLiteral("NULL"));
        linhas.append(valores.join(u'|'));
    }
    return linhas;
}

}  // namespace

class TesteAtualizarPelaPlanilha : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        // The table is made anew, so the numbering starts again: Ana has key 1, Bia 2 and Caio 3.
        // Caio's CPF is also on Eva's line of the file, whose refusal must leave him as he is.
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(kClientes));
        VERIFICA_BD(
            console.execute(QStringLiteral("INSERT INTO Clientes (Nome, CPF, Saldo, Cidade) VALUES "
                                           "('Ana', '52998224725', 10, 'Recife'), "
                                           "('Bia', '01234567890', 20, 'Natal'), "
                                           "('Caio', '12345678909', 30, NULL)")));
    }

    // The file's lines sorted by CPF into the four groups, and each choice writing its part:
    // all, only the new records, only the changes. The result keeps each changed record's key
    // and the values it held before.
    void gruposEEscolhas_data()
    {
        QTest::addColumn<GravarDaPlanilha>("oQue");
        QTest::addColumn<int>("novos");
        QTest::addColumn<int>("alterados");
        QTest::addColumn<QStringList>("registros");
        const QString ana = QStringLiteral("Ana|52998224725|10.00");
        const QString anaSouza = QStringLiteral("Ana Souza|52998224725|15.00");
        const QString resto = QStringLiteral("Bia|01234567890|20.00,Caio|12345678909|30.00");
        const QString duda = QStringLiteral("Duda|11144477735|40.00");
        QTest::newRow("tudo") << GravarDaPlanilha::Tudo << 1 << 1
                              << (QStringList{anaSouza} + resto.split(u',') + QStringList{duda});
        QTest::newRow("só os novos") << GravarDaPlanilha::SoNovos << 1 << 0
                                     << (QStringList{ana} + resto.split(u',') + QStringList{duda});
        QTest::newRow("só as alterações") << GravarDaPlanilha::SoAlteracoes << 0 << 1
                                          << (QStringList{anaSouza} + resto.split(u','));
    }
    void gruposEEscolhas()
    {
        QFETCH(GravarDaPlanilha, oQue);
        QFETCH(int, novos);
        QFETCH(int, alterados);
        QFETCH(QStringList, registros);
        Importacao importacao = conferida();
        // The 1 is CPF, counting the file's columns from 0. The lines must have been checked
        // before they are compared, which conferida() has done.
        AtualizacaoPelaPlanilha comparada(importacao, 1);
        VERIFICA_BD(comparada.comparar(console, QStringLiteral("Clientes")));
        QCOMPARE(comparada.novos(), std::vector<int>{2});
        QCOMPARE(comparada.iguais(), 1);
        QCOMPARE(comparada.alterados().size(), size_t(1));
        const AtualizacaoPelaPlanilha::Alterado& ana = comparada.alterados()[0];
        QCOMPARE(ana.linha, 2);
        QStringList mudancas;
        for (const auto& m : ana.mudancas)
            mudancas.append(QStringLiteral("%1 %2 → %3")
                                .arg(comparada.campos()[size_t(m.campo)].nome,
                                     QString::fromUtf8(m.antes.value_or("NULL")),
                                     QString::fromUtf8(m.depois.value_or("NULL"))));
        // The old value is the database's text, 10.00, and the new one is the file's 15,00 after
        // parsing. CPF and Cidade are missing because they compare equal, the CPF despite its
        // different punctuation in Bia's case.
        QCOMPARE(mudancas, (QStringList{"Nome Ana → Ana Souza", "Saldo 10.00 → 15"}));
        QCOMPARE(comparada.recusados().size(), size_t(1));
        QCOMPARE(comparada.recusados()[0].linha, 5);
        QVERIFY(comparada.recusados()[0].motivo.contains(QStringLiteral("linha 2")));
        // Eva already failed the file's own check, so she is counted here and not among
        // recusados(), which holds just the repeated CPF.
        QCOMPARE(importacao.linhas() - importacao.linhasValidas(), 1);  // Eva

        std::atomic<qint64> feitos = 0;
        AtualizacaoGravada gravada;
        VERIFICA_BD(gravada = gravarAtualizacao(comparada, oQue, console,
                                                QStringLiteral("Clientes"), nullptr, feitos));
        QCOMPARE(gravada.novos, novos);
        QCOMPARE(int(gravada.alterados.size()), alterados);
        if (alterados > 0) {
            QCOMPARE(*gravada.alterados[0].chave, QByteArray("1"));
            // Only the two changed fields are kept, with the values the database held; the equal
            // ones are left out.
            QCOMPARE(gravada.alterados[0].antes,
                     (std::vector<std::pair<QString, BoundValue>>{{"Nome", QByteArray("Ana")},
                                                                  {"Saldo", QByteArray("10.00")}}));
        }
        VERIFICA_BD(QCOMPARE(
            linhasDe(console, QStringLiteral("SELECT Nome, CPF, Saldo FROM Clientes ORDER BY "
                                             "`index`")),
            registros));
    }

    // The preview offers the unique fields, counts the groups, and each of its four buttons
    // says what the user chose: all, only the new, only the changes, or nothing.
    void escolhasDaPrevia_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<GravarDaPlanilha>("oQue");
        QTest::newRow("tudo") << "BtnImportar" << int(QDialog::Accepted) << GravarDaPlanilha::Tudo;
        QTest::newRow("novos") << "BtnSoNovos" << int(QDialog::Accepted)
                               << GravarDaPlanilha::SoNovos;
        QTest::newRow("alterações")
            << "BtnSoAlteracoes" << int(QDialog::Accepted) << GravarDaPlanilha::SoAlteracoes;
        // escolha() still answers Tudo after this button, so it has a meaning only together with
        // an Accepted result.
        QTest::newRow("nada") << "BtnNada" << int(QDialog::Rejected) << GravarDaPlanilha::Tudo;
    }
    void escolhasDaPrevia()
    {
        QFETCH(QString, botao);
        QFETCH(int, resultado);
        QFETCH(GravarDaPlanilha, oQue);
        Importacao importacao(kArquivo, campos(), QStringLiteral("index"));
        TFrmImportar previa(importacao, QStringLiteral("clientes.csv"));
        previa.permitirAtualizar(console, QStringLiteral("Clientes"));
        QVERIFY(previa.conferir());
        QComboBox* campo = previa.Atualizacao->CmbCampoDeAtualizacao;
        QCOMPARE(campo->count(), 2);
        QCOMPARE(campo->itemText(1), QStringLiteral("CPF"));
        // isHidden() tells whether the button itself was hidden; isVisible() would be false for
        // all of them until the window is shown.
        QVERIFY(previa.BtnSoNovos->isHidden());
        campo->setCurrentIndex(1);
        // Qt emits activated when the user picks an item, not on setCurrentIndex(), so the signal
        // is sent by hand.
        Q_EMIT campo->activated(1);
        QVERIFY(previa.Atualizacao->comparada());
        // The 2 refused are the repeated CPF and Eva: the label adds the lines that failed the
        // file's own check to those the comparison refused.
        QCOMPARE(previa.Atualizacao->LblAtualizacao->text(),
                 QStringLiteral("1 novos, 1 alterados, 1 iguais e 2 recusados."));
        QVERIFY(!previa.BtnSoNovos->isHidden());
        previa.show();
        previa.findChild<QPushButton*>(botao)->click();
        QCOMPARE(previa.result(), resultado);
        QCOMPARE(previa.escolha(), oQue);
    }

    // A record whose fields the file changes, or whose CPF, another user changed or deleted
    // after the preview is never written over: nothing of the file is written, and the user is
    // told its line. Another user's change of a field the file leaves as it is stays, as a
    // single save keeps it.
    void outroUsuarioDepoisDaPrevia_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::addColumn<QStringList>("depois");  // empty: the file is refused, nothing written
        QTest::newRow("campo alterado")
            << "UPDATE Clientes SET Saldo = 11 WHERE Nome = 'Ana'" << QStringList();
        QTest::newRow("CPF alterado")
            << "UPDATE Clientes SET CPF = '93541134780' WHERE Nome = 'Ana'" << QStringList();
        QTest::newRow("excluído") << "DELETE FROM Clientes WHERE Nome = 'Ana'" << QStringList();
        // The file gives Ana Recife, as the record did when compared, so Cidade is not among the
        // changes and Olinda survives. Duda's empty city is stored as NULL.
        QTest::newRow("outro campo") << "UPDATE Clientes SET Cidade = 'Olinda' WHERE Nome = 'Ana'"
                                     << QStringList{"Ana Souza|15.00|Olinda", "Bia|20.00|Natal",
                                                    "Caio|30.00|NULL", "Duda|40.00|NULL"};
    }
    void outroUsuarioDepoisDaPrevia()
    {
        QFETCH(QString, mudanca);
        QFETCH(QStringList, depois);
        Importacao importacao = conferida();
        AtualizacaoPelaPlanilha comparada(importacao, 1);
        VERIFICA_BD(comparada.comparar(console, QStringLiteral("Clientes")));
        const QString registros =
            QStringLiteral("SELECT Nome, Saldo, Cidade FROM Clientes ORDER BY `index`");
        Connection outro(configuracaoDeTeste());
        VERIFICA_BD(outro.execute(mudanca));
        // For a refused file the expected table is the one the other user left, read after that
        // change and before the attempt to write, so a partial write would show.
        QStringList esperado = depois;
        if (depois.isEmpty())
            VERIFICA_BD(esperado = linhasDe(console, registros));
        std::atomic<qint64> feitos = 0;
        const QString erro = textoDoErro([&] {
            gravarAtualizacao(comparada, GravarDaPlanilha::Tudo, console,
                              QStringLiteral("Clientes"), nullptr, feitos);
        });
        if (depois.isEmpty())
            QVERIFY2(erro.contains(QStringLiteral("alterados ou excluídos por outro usuário")) &&
                         erro.contains(QStringLiteral("linhas 2 do arquivo")) &&
                         erro.contains(QStringLiteral("Nada foi gravado")),
                     qPrintable(erro));
        else
            QCOMPARE(erro, QString());
        VERIFICA_BD(QCOMPARE(linhasDe(console, registros), esperado));
    }

    // The server killed (-9) in the middle of an update of many records, every change sent and
    // a new record waiting on another user's lock: once it is back, not one record holds a
    // value of the file.
    void servidorMortoNoMeio()
    {
        // A server of this test's own, since killing the one behind console would take the other
        // tests with it.
        ServidorDescartavel servidor;
        QString erro;
        if (!servidor.iniciar(erro))
            QFAIL(qPrintable(erro));
        Connection proprio(servidor.configuracao());
        constexpr int kRegistros = 20000;
        QStringList valores;
        QByteArray arquivo = "Codigo;Nome\n";
        for (int i = 0; i < kRegistros; ++i) {
            // Codes run from c0 to c19999 in both table and file, and just the name differs, so
            // each of these lines becomes a change.
            valores.append(QStringLiteral("('c%1', 'antigo')").arg(i));
            arquivo += "c" + QByteArray::number(i) + ";novo\n";
        }
        arquivo += "novo;novo\n";
        VERIFICA_BD(proprio.execute(QStringLiteral(
            "CREATE TABLE Codigos (`index` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
            "Codigo VARCHAR(20) UNIQUE, Nome VARCHAR(20)) ENGINE=InnoDB")));
        VERIFICA_BD(proprio.execute(QStringLiteral("INSERT INTO Codigos (Codigo, Nome) VALUES ") +
                                    valores.join(u',')));
        DatasetDoBanco dados(proprio);
        dados.setTableName(QStringLiteral("Codigos"));
        VERIFICA_BD(dados.open());
        std::vector<Campo> campos;
        for (int i = 0; i < dados.fieldCount(); ++i)
            campos.push_back(dados.field(i));
        Importacao importacao(arquivo, campos, QStringLiteral("index"));
        std::atomic<qint64> lido = 0;
        importacao.conferir(lido, false);
        AtualizacaoPelaPlanilha comparada(importacao, 0);
        VERIFICA_BD(comparada.comparar(proprio, QStringLiteral("Codigos")));
        QCOMPARE(int(comparada.alterados().size()), kRegistros);
        QCOMPARE(comparada.novos().size(), size_t(1));
        // Another user adds the same code without committing: the update's new record waits.
        Connection outro(servidor.configuracao());
        // The uncommitted row holds InnoDB's lock on the unique code novo. The insert of the same
        // code by the update has to wait for this transaction to end, which keeps the update open
        // long enough to be cut off.
        VERIFICA_BD(outro.execute(QStringLiteral("START TRANSACTION")));
        VERIFICA_BD(outro.execute(
            QStringLiteral("INSERT INTO Codigos (Codigo, Nome) VALUES ('novo', 'outro')")));

        std::atomic<qint64> feitos = 0;
        // Killed once every change is sent: the COMMIT cannot come before the new record.
        std::thread matador([&] {
            while (feitos < kRegistros)
                std::this_thread::yield();
            servidor.derrubar();
        });
        const QString texto = textoDoErro([&] {
            gravarAtualizacao(comparada, GravarDaPlanilha::Tudo, proprio, QStringLiteral("Codigos"),
                              nullptr, feitos);
        });
        // The thread must be joined before it goes out of scope, or std::terminate is called, and
        // the server must be down before subir() starts it again.
        matador.join();
        QVERIFY2(texto.contains(QStringLiteral("Nada foi gravado")), qPrintable(texto));
        if (!servidor.subir(erro))
            QFAIL(qPrintable(erro));
        // A new connection, as the kill cut the earlier ones. On restart InnoDB rolls back what
        // was not committed, so neither novo nor the other user's row may appear: a single group,
        // antigo with 20000, also proves that no record was lost.
        Connection conferencia(servidor.configuracao());
        VERIFICA_BD(
            QCOMPARE(linhasDe(conferencia,
                              QStringLiteral("SELECT Nome, COUNT(*) FROM Codigos GROUP BY Nome")),
                     QStringList{QStringLiteral("antigo|%1").arg(kRegistros)}));
    }

private:
    // Copies the fields out of an open dataset over Clientes, so they can be used after the
    // dataset is gone at the return.
    std::vector<Campo> campos()
    {
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Clientes"));
        dados.open();
        std::vector<Campo> lidos;
        for (int i = 0; i < dados.fieldCount(); ++i)
            lidos.push_back(dados.field(i));
        return lidos;
    }
    Importacao conferida()
    {
        Importacao importacao(kArquivo, campos(), QStringLiteral("index"));
        std::atomic<qint64> lido = 0;
        importacao.conferir(lido, false);
        return importacao;
    }

    // One session serves the tests on Clientes, and init() sets the table back through it. The
    // other user's changes come from a second Connection, as they would in use.
    Connection console{configuracaoDeTeste()};
};

TABELORA_TEST_MAIN(TesteAtualizarPelaPlanilha)
#include "tst_atualizarpelaplanilha.moc"
