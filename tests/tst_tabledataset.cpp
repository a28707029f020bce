/*
 * Runs a table dataset against a real test database, with two links to it. The dataset reads and
 * writes through one; the other sets up tables, plays another user who changes rows or structure
 * behind the dataset's back, and checks what really reached the server. Before each test the
 * database is emptied and the same six-row table is created, opened and watched by a model tester.
 * Most tests then follow one path: move, type into a field, save or cancel, and compare the
 * dataset's state and texts with the rows on the server.
 */
#include "bancodeteste.h"
#include "datasetdobanco.h"
#include "mensagensroteirizadas.h"
#include "tabledataset.h"
#include "tablemodel.h"

#include "esquema.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <thread>

namespace {

// The tests address fields by position in this order: 0 `index`, 1 Nome, 2 Idade, 3 Valor, 4
// Nascimento, 5 Entrada. Moving, adding or resizing a column here changes the meaning of those
// numbers and of the limits tried in valorRecusado.
const QString kClientes = QStringLiteral(
    "CREATE TABLE Clientes (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Nome VARCHAR(255), Idade INT(11), Valor DECIMAL(18,2), Nascimento DATE, Entrada TIME) "
    "ENGINE=InnoDB");

// Keys 1..6, with repeated values and a row without any value, so that each filter and sort
// case has something to tell apart.
const QString kLinhas = QStringLiteral(
    "INSERT INTO Clientes (Nome, Idade, Valor, Nascimento, Entrada) VALUES "
    "('beto', 30, 1.50, '2014-12-25', '10:30:00'),"
    "('Ana', 25, 10.00, '2001-01-31', '08:00:00'),"
    "('ana', 30, -2.25, '2014-12-25', '23:59:59'),"
    "(NULL, NULL, NULL, NULL, NULL),"
    "('Álvaro', 25, 1.5, '1999-06-01', '10:30:00'),"
    "('O''Neil', 41, 0.00, '2014-12-24', '00:00:00')");

// Gives the keys in the order the dataset shows them, after its filter and sort, so one comparison
// checks both which rows remain and how they are ordered. It reads through textAt, which takes the
// row as an argument, so the cursor is not needed.
QList<int> chavesVisiveis(TableDataset& dados)
{
    QList<int> chaves;
    // Found by name, so the helper does not depend on the key being the first column.
    const int chave = dados.fieldIndex(QStringLiteral("index"));
    for (int i = 0; i < dados.recordCount(); ++i)
        chaves.append(dados.textAt(i, chave).toInt());
    return chaves;
}

}  // namespace

// Qt Test calls init and cleanup around each test function, and around each row of a data-driven
// one, so a test may change or drop the table without preparing it for the next. The two
// connections outlive the single test; the dataset and the model tester do not.
class TesteTableDataset : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Leaves the dataset open on Clientes with the cursor on record 0, key 1, which is the
    // starting point the tests count on. Row numbers start at 0 and keys at 1, so moveTo(2)
    // reaches key 3.
    void init()
    {
        VERIFICA_BD(conexao.open());
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(kClientes));
        VERIFICA_BD(console.execute(kLinhas));
        // Made after the table is filled, but opened only at the end of init, once the model and
        // its tester are attached: the tester thus follows the change from a closed dataset to an
        // open one as well.
        dados = std::make_unique<DatasetDoBanco>(conexao);
        // The model is a child of the dataset and is deleted with it. The tester only watches the
        // model, and reports a broken model rule as a failure of the running test, whatever that
        // test is about.
        testador = std::make_unique<QAbstractItemModelTester>(
            new TableModel(*dados, dados.get()),
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        dados->setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(dados->open());
    }
    // The tester goes first because the model it watches dies with the dataset.
    void cleanup()
    {
        testador.reset();
        dados.reset();
    }

    // Checks which column types get a treatment of their own and which fall to Outro. The near
    // misses matter: INT is Inteiro but INT UNSIGNED is not, and DECIMAL(18,2) is Decimal while
    // DECIMAL(10,0) is Outro.
    void tiposDosCampos()
    {
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Tipos (a VARCHAR(40), b INT, c INT UNSIGNED, d DECIMAL(18,2), "
            "e DECIMAL(10,0), f DATE, g TIME, h BIGINT, i TEXT, j DATETIME)")));
        // A different name closes the dataset at once, so nothing of the old table can be read
        // between this call and open().
        dados->setTableName(QStringLiteral("Tipos"));
        QVERIFY(!dados->isActive());
        VERIFICA_BD(dados->open());
        // In the order of columns a to j; the loop below compares by position.
        const QList<TipoDeCampo> esperados = {
            TipoDeCampo::Texto, TipoDeCampo::Inteiro, TipoDeCampo::Outro, TipoDeCampo::Decimal,
            TipoDeCampo::Outro, TipoDeCampo::Data,    TipoDeCampo::Hora,  TipoDeCampo::Grande,
            TipoDeCampo::Outro, TipoDeCampo::Outro};
        QCOMPARE(dados->fieldCount(), esperados.size());
        for (int i = 0; i < dados->fieldCount(); ++i)
            QCOMPARE(dados->field(i).tipo, esperados[i]);
        QCOMPARE(dados->field(0).tamanho, 40);
        QCOMPARE(dados->field(3).casasDecimais, 2);
        // No label has been given to the field, and the dataset reports it as empty and does not
        // put the column name in its place.
        QCOMPARE(dados->field(0).rotulo, QString());
    }

    // The text of a field has its own form, apart from the server's: a date stored as 2014-12-25
    // reads 25/12/2014, while a decimal keeps its point and both places, 1.50.
    void valoresComoTexto()
    {
        QCOMPARE(dados->recordCount(), 6);
        QCOMPARE(dados->recNo(), 0);
        const QStringList primeira = {"1", "beto", "30", "1.50", "25/12/2014", "10:30:00"};
        for (int c = 0; c < dados->fieldCount(); ++c)
            QCOMPARE(dados->fieldText(c), primeira[c]);
        dados->moveTo(3);
        // Row 3 is key 4, the one inserted with NULLs. The loop starts at 1 because the key itself
        // has a value. NULL reads as empty text, so isNull is what asks for it directly.
        for (int c = 1; c < dados->fieldCount(); ++c) {
            QVERIFY(dados->isNull(c));
            QCOMPARE(dados->fieldText(c), QString());
        }
    }

    // Naming the table that is already open changes nothing, and open() on an open dataset does
    // not read again: the row inserted by the other link stays unseen and the count remains 6.
    // Code that wants fresh rows has to call refresh, or change the name and come back.
    void mesmoNomeNaoRele()
    {
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Clientes (Nome) VALUES ('x')")));
        dados->setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(dados->open());
        QCOMPARE(dados->recordCount(), 6);
        dados->setTableName(QStringLiteral("Outra"));
        QVERIFY(!dados->isActive());
    }

    // Equal keys keep the order they had, so sorting by one field after another nests them.
    void ordemEstavelEReaplicada()
    {
        // By date the keys stand 4, 5, 2, 6, 1, 3, with NULL first and the two equal dates in key
        // order. Sorting that by age gives 4 (NULL), 5 and 2 (25), 1 and 3 (30), 6 (41): key 5
        // precedes 2 only because the first sort left it there.
        VERIFICA_BD(dados->setSortedFields(QStringLiteral("Nascimento")));
        VERIFICA_BD(dados->setSortedFields(QStringLiteral("Idade")));
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{4, 5, 2, 1, 3, 6}));
        VERIFICA_BD(dados->setFilter(QStringLiteral("Idade = 30 OR Idade = 25")));
        // The filter text takes effect only once filtering is switched on. Keys 4 and 6 drop out,
        // and the others keep their sorted order.
        VERIFICA_BD(dados->setFiltered(true));
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{5, 2, 1, 3}));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Clientes (Idade) VALUES (1)")));
        // Filtering remains switched on, but an empty filter lets every row through. The sort by
        // Idade is applied again to the reread rows, so new key 7, aged 1, comes right after the
        // NULL of key 4.
        VERIFICA_BD(dados->setFilter(QString()));
        VERIFICA_BD(dados->refresh());
        QCOMPARE(chavesVisiveis(*dados).mid(0, 2), (QList<int>{4, 7}));
        // Clientes has no such field. The refusal leaves the earlier sort in force, so a failed
        // call does not lose the order on screen.
        QVERIFY_THROWS_EXCEPTION(DbError, dados->setSortedFields(QStringLiteral("Cidade")));
        QCOMPARE(dados->sortedFields(), QStringLiteral("Idade"));
    }

    // Follows a record from blank to saved: insert adds it on the client, setFieldText fills it,
    // post writes it and takes up the key that the server gave.
    void inserirEGravar()
    {
        // Created before insert, so that it counts both changes of state: Navegando to Inserindo,
        // and back at post. Typing into the two fields must not add a third.
        QSignalSpy estados(dados.get(), &TableDataset::estadoMudou);
        dados->moveTo(2);
        VERIFICA_BD(dados->insert());
        QCOMPARE(dados->estado(), TableDataset::Estado::Inserindo);
        QCOMPARE(dados->recNo(), 6);  // the blank record stands at the end, not at the cursor
        QCOMPARE(dados->recordCount(), 7);
        QCOMPARE(dados->textAt(2, 0), QStringLiteral("3"));  // the rows above stay put
        QVERIFY(dados->isNull(1));
        dados->setFieldText(1, QStringLiteral("Zé"));
        dados->setFieldText(4, QStringLiteral("05/03/2020"));
        VERIFICA_BD(dados->post());
        QCOMPARE(dados->estado(), TableDataset::Estado::Navegando);
        QCOMPARE(dados->fieldText(0), QStringLiteral("7"));  // the server's key
        QCOMPARE(dados->fieldText(4), QStringLiteral("05/03/2020"));
        QCOMPARE(estados.count(), 2);

        // Read through the other link, to see what the server holds and not what the dataset
        // remembers. The untouched Idade arrived as NULL, and the date typed as 05/03/2020 was
        // stored as 2020-03-05, day before month.
        ResultSet linha = console.query(
            QStringLiteral("SELECT Nome, Idade, Nascimento FROM Clientes WHERE `index` = 7"));
        QVERIFY(linha.next());
        QCOMPARE(linha.text(0), QStringLiteral("Zé"));
        QVERIFY(linha.isNull(1));
        QCOMPARE(linha.text(2), QStringLiteral("2020-03-05"));
    }

    // Typing into a table without records starts a new record.
    void digitarEmCadastroVazio()
    {
        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Clientes")));
        VERIFICA_BD(dados->refresh());
        QCOMPARE(dados->recordCount(), 0);
        // There is no record to edit, so the dataset goes to Inserindo where it would otherwise go
        // to Editando; post then sends an INSERT.
        dados->setFieldText(1, QStringLiteral("primeiro"));
        QCOMPARE(dados->estado(), TableDataset::Estado::Inserindo);
        VERIFICA_BD(dados->post());
        QCOMPARE(dados->recordCount(), 1);
    }

    // Only the changed column is written, found by the key alone.
    void atualizarSoOQueMudou()
    {
        // The edit begins before the other link changes Idade, so the dataset still holds 30.
        // Writing the whole record would put 30 back over 99, and looking the row up by its old
        // values would miss it.
        dados->setFieldText(1, QStringLiteral("Roberto"));
        QCOMPARE(dados->estado(), TableDataset::Estado::Editando);
        VERIFICA_BD(
            console.execute(QStringLiteral("UPDATE Clientes SET Idade = 99 WHERE `index` = 1")));
        VERIFICA_BD(dados->post());
        ResultSet linha =
            console.query(QStringLiteral("SELECT Nome, Idade FROM Clientes WHERE `index` = 1"));
        QVERIFY(linha.next());
        QCOMPARE(linha.text(0), QStringLiteral("Roberto"));
        QCOMPARE(linha.text(1), QStringLiteral("99"));
        QCOMPARE(dados->fieldText(2), QStringLiteral("99"));  // reread after the write
    }

    // Leaving a record saves it when something changed and drops it otherwise.
    void salvarAntesDeMover()
    {
        // Row 0, key 1, goes from 30 to 31. Nothing calls post here: next() has to save before it
        // moves.
        dados->setFieldText(2, QStringLiteral("31"));
        VERIFICA_BD(dados->next());
        QCOMPARE(dados->textAt(0, 2), QStringLiteral("31"));
        QCOMPARE(dados->estado(), TableDataset::Estado::Navegando);

        VERIFICA_BD(dados->insert());
        VERIFICA_BD(dados->insert());  // the first blank record is dropped, not saved
        VERIFICA_BD(dados->last());
        QCOMPARE(dados->recordCount(), 6);
        // Counted on the server: two inserts followed by a move must leave six rows, not seven or
        // eight.
        QCOMPARE(conexao.select(QStringLiteral("SELECT COUNT(*) FROM Clientes"), {})[0][0],
                 QByteArray("6"));

        dados->first();
        dados->setFieldText(1, QStringLiteral("mudou"));
        VERIFICA_BD(dados->insert());  // saves the edit first
        // Cancels only the new blank record. The edit of row 0 was already saved by insert(), so
        // its text survives.
        dados->cancel();
        QCOMPARE(dados->textAt(0, 1), QStringLiteral("mudou"));
    }

    // Each row is a text that its field can't hold. The comma is the decimal mark, so 1,234 has
    // three places where Valor keeps two. DECIMAL(18,2) leaves 16 digits before the mark, and the
    // last case has 17. 99999999999 is beyond INT's 2147483647, and 256 letters are one more than
    // VARCHAR(255) takes.
    void valorRecusado_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("data impossível") << 4 << "31/02/2014";
        // A date mask filled in halfway is an error, unlike one left wholly blank, which
        // valoresAceitos takes as no date.
        QTest::newRow("data incompleta") << 4 << "12/  /2014";
        QTest::newRow("número inválido") << 2 << "abc";
        QTest::newRow("inteiro grande demais") << 2 << "99999999999";
        QTest::newRow("texto longo demais") << 1 << QString(256, QLatin1Char('x'));
        QTest::newRow("hora impossível") << 5 << "25:00";
        QTest::newRow("casas demais") << 3 << "1,234";
        QTest::newRow("decimal grande demais") << 3 << "12345678901234567";
    }
    // A refused save must lose nothing: the error names the field, the record stays in Inserindo
    // with the text as typed, and the server still has six rows. The user can then correct the
    // text and save again.
    void valorRecusado()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        dados->insert();
        dados->setFieldText(campo, texto);
        try {
            dados->post();
            QFAIL("an impossible value was saved");
        } catch (const DbError& erro) {
            QVERIFY2(erro.userText().contains(dados->field(campo).nome),
                     qPrintable(erro.userText()));
        }
        QCOMPARE(dados->estado(), TableDataset::Estado::Inserindo);
        QCOMPARE(dados->fieldText(campo), texto);
        QVERIFY_THROWS_EXCEPTION(DbError, dados->next());  // the save before the move fails
        QCOMPARE(dados->estado(), TableDataset::Estado::Inserindo);
        QCOMPARE(conexao.select(QStringLiteral("SELECT COUNT(*) FROM Clientes"), {})[0][0],
                 QByteArray("6"));
    }

    // The counterpart of valorRecusado: texts at the edge of what a field takes, with the form in
    // which they come back.
    void valoresAceitos_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mostrado");
        // Sixteen digits before the mark and two after it fill DECIMAL(18,2) exactly. That is more
        // than a double can hold, so the value survives only if it travels as decimal text
        // throughout.
        QTest::newRow("decimal com vírgula") << 3 << "1234567890123456,78"
                                             << "1234567890123456.78";
        QTest::newRow("decimal exato com milhares") << 3 << "1.234.567.890.123.456,78"
                                                    << "1234567890123456.78";
        QTest::newRow("decimal negativo") << 3 << "-0,5"
                                          << "-0.50";
        QTest::newRow("hora sem segundos") << 5 << "07:05"
                                           << "07:05:00";
        QTest::newRow("data de máscara vazia") << 4 << "  /  /    "
                                               << "";
        // These letters take two bytes each in UTF-8, 510 in all, so the length must be counted in
        // characters for the text to pass.
        QTest::newRow("texto de 255")
            << 1 << QString(255, QChar(u'ç')) << QString(255, QChar(u'ç'));
    }
    void valoresAceitos()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(QString, mostrado);
        dados->setFieldText(campo, texto);
        VERIFICA_BD(dados->post());
        // Giving up the table name and setting it again forces a new read from the server. Setting
        // the same name alone would keep the rows in memory, as mesmoNomeNaoRele shows, and would
        // only prove what the dataset remembers.
        VERIFICA_BD(dados->setTableName(QString()));
        dados->setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(dados->open());
        QCOMPARE(dados->fieldText(campo), mostrado);
    }

    // After a deletion the cursor stays at its position, where the next record now stands, or
    // steps back when the last one went. From keys 1 to 6, deleting key 2 shows 3; deleting key 6
    // shows 5; and 1, 3, 4, 5 remain.
    void excluir()
    {
        dados->moveTo(1);
        dados->setFieldText(1, QStringLiteral("pendente"));
        VERIFICA_BD(dados->deleteRecord());  // the pending change goes with the record
        QCOMPARE(dados->fieldText(0), QStringLiteral("3"));  // the next one
        dados->last();
        VERIFICA_BD(dados->deleteRecord());
        QCOMPARE(dados->fieldText(0), QStringLiteral("5"));  // the one before the last
        QCOMPARE(conexao.select(QStringLiteral("SELECT GROUP_CONCAT(`index` ORDER BY `index`) "
                                               "FROM Clientes"),
                                {})[0][0],
                 QByteArray("1,3,4,5"));
        dados->insert();
        VERIFICA_BD(dados->deleteRecord());  // a new record is only dropped
        QCOMPARE(dados->recordCount(), 4);
    }

    void excluirSemRegistros()
    {
        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Clientes")));
        VERIFICA_BD(dados->refresh());
        QVERIFY_THROWS_EXCEPTION(DbError, dados->deleteRecord());
    }

    // Refresh finds the current record again by its key, not by its position: key 5 stood at row
    // 4, and once key 1 is gone it stands at row 3. When the key itself has gone, the cursor falls
    // back to the first record.
    void atualizarMantemRegistro()
    {
        dados->moveTo(4);
        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Clientes WHERE `index` = 1")));
        VERIFICA_BD(
            console.execute(QStringLiteral("UPDATE Clientes SET Nome = 'novo' WHERE `index` = 5")));
        VERIFICA_BD(dados->refresh());
        QCOMPARE(dados->recordCount(), 5);
        QCOMPARE(dados->fieldText(0), QStringLiteral("5"));
        QCOMPARE(dados->fieldText(1), QStringLiteral("novo"));
        VERIFICA_BD(console.execute(QStringLiteral("DELETE FROM Clientes WHERE `index` = 5")));
        VERIFICA_BD(dados->refresh());
        QCOMPARE(dados->recNo(), 0);
    }

    // Names quoted with backquotes inside, accents and blanks, and a key written INDEX.
    void nomesDificeis()
    {
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE `Ação ``Social`` x` (`INDEX` BIGINT AUTO_INCREMENT PRIMARY KEY, "
            "`Preço Unitário` DECIMAL(18,2), `a``b` VARCHAR(10))")));
        dados->setTableName(QStringLiteral("Ação `Social` x"));
        VERIFICA_BD(dados->open());
        // The new table is empty, so the first text starts a record and the second goes into the
        // same one. The quote and the dashes in the value must reach the server as data, not as
        // part of the statement.
        dados->setFieldText(1, QStringLiteral("3,10"));
        dados->setFieldText(2, QStringLiteral("x'; --"));
        VERIFICA_BD(dados->post());
        // The second save is an update, which has to quote the same names again and find the row
        // by its INDEX column.
        dados->setFieldText(2, QStringLiteral("y"));
        VERIFICA_BD(dados->post());
        // Written in small letters while the column is INDEX, so field names in a filter must
        // match whatever their case.
        VERIFICA_BD(dados->setFilter(QStringLiteral("index = 1")));
        VERIFICA_BD(dados->setFiltered(true));
        QCOMPARE(dados->recordCount(), 1);
        QCOMPARE(dados->fieldText(1), QStringLiteral("3.10"));
        QCOMPARE(dados->fieldText(2), QStringLiteral("y"));
        VERIFICA_BD(dados->deleteRecord());
        QCOMPARE(
            conexao.select(QStringLiteral("SELECT COUNT(*) FROM `Ação ``Social`` x`"), {})[0][0],
            QByteArray("0"));
    }

    // A link that the server dropped while it lay idle is opened again: the save goes through,
    // once.
    void conexaoOciosaPerdida()
    {
        // Typed while the link is still alive, so that post is the first call to meet the broken
        // one.
        dados->setFieldText(1, QStringLiteral("depois da queda"));
        VERIFICA_BD(
            console.execute(QStringLiteral("KILL CONNECTION %1").arg(conexao.serverThreadId())));
        VERIFICA_BD(dados->post());
        QCOMPARE(dados->estado(), TableDataset::Estado::Navegando);
        QCOMPARE(contar(QStringLiteral("Nome = 'depois da queda'")), 1);
    }

    // A write held on the server behind a backup's lock outlives the client's wait. It is ended
    // there before the answer is given, so that it cannot land later; the answer is true to
    // what the table holds, and a save after the lock goes through once. A row of another user
    // with the same values is never taken for ours, with or without transactions.
    void gravacaoPresaAtrasDeTrava_data()
    {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("outroUsuarioIgual");
        QTest::newRow("InnoDB") << "InnoDB" << false;
        QTest::newRow("InnoDB, linha igual de outro usuário") << "InnoDB" << true;
        QTest::newRow("MyISAM, linha igual de outro usuário") << "MyISAM" << true;
    }
    // The dataset works on a link of its own that gives up reading after two seconds, while the
    // console holds a lock that stops writes on the whole server. The first save has to fail with
    // a definite answer, and the same record must still be ready for a second one.
    void gravacaoPresaAtrasDeTrava()
    {
        QFETCH(QString, motor);
        QFETCH(bool, outroUsuarioIgual);
        VERIFICA_BD(console.execute(QStringLiteral("ALTER TABLE Clientes ENGINE=") + motor));
        ConnectionSettings impaciente = configuracaoDeTeste();
        impaciente.readTimeout = 2;
        Connection lenta(impaciente);
        DatasetDoBanco presos(lenta);
        presos.setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(presos.open());
        // Inserted after presos was opened, so the dataset has not read this row. A check that
        // looked for 'preso' by its values would find it and wrongly report the save as done.
        if (outroUsuarioIgual)
            VERIFICA_BD(
                console.execute(QStringLiteral("INSERT INTO Clientes (Nome) VALUES ('preso')")));
        const int antes = contar(QStringLiteral("Nome = 'preso'"));

        VERIFICA_BD(presos.insert());
        presos.setFieldText(1, QStringLiteral("preso"));
        // Taken only after the record is filled in: insert() and typing need nothing from the
        // server that the lock holds back, and the wait must fall on post().
        VERIFICA_BD(console.execute(QStringLiteral("FLUSH TABLES WITH READ LOCK")));
        QString resposta;
        try {
            presos.post();
        } catch (const DbError& erro) {
            resposta = erro.userText();
        }
        // Released before any check on the answer, since a failed check leaves the function at
        // once and would leave the server locked for the tests that follow.
        VERIFICA_BD(console.execute(QStringLiteral("UNLOCK TABLES")));
        QVERIFY2(resposta.contains(QStringLiteral("não foi gravado")), qPrintable(resposta));
        // Still a new record, so the later post() sends the INSERT again and needs no retyping.
        QCOMPARE(presos.estado(), TableDataset::Estado::Inserindo);
        QTest::qWait(300);  // a statement still queued would land now
        QCOMPARE(contar(QStringLiteral("Nome = 'preso'")), antes);

        VERIFICA_BD(presos.post());
        QCOMPARE(contar(QStringLiteral("Nome = 'preso'")), antes + 1);
        // Our row is the newest, so it has the highest key. With another user's equal row in the
        // table, comparing keys is what shows that the dataset took up its own.
        const auto nossa = console.select(
            QStringLiteral("SELECT MAX(`index`) FROM Clientes WHERE Nome = 'preso'"), {});
        QCOMPARE(presos.fieldText(0).toUtf8(), *nossa[0][0]);
    }

    // Once the server has acknowledged an INSERT, the record is saved, even when reading it back
    // is refused: saving or moving again writes nothing more.
    void insercaoReconhecidaNaoSeRepete()
    {
        // An earlier run that stopped halfway may have left the user behind, and CREATE USER would
        // then fail.
        VERIFICA_BD(console.execute(QStringLiteral("DROP USER IF EXISTS tst_escritor@localhost")));
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE USER tst_escritor@localhost IDENTIFIED BY 'Senha-1'")));
        VERIFICA_BD(console.execute(
            QStringLiteral("GRANT SELECT, INSERT ON tabelora.Clientes TO tst_escritor@localhost")));
        ConnectionSettings escritor = configuracaoDeTeste();
        escritor.user = QStringLiteral("tst_escritor");
        escritor.password = QStringLiteral("Senha-1");
        Connection sua(escritor);
        DatasetDoBanco cego(sua);
        cego.setTableName(QStringLiteral("Clientes"));
        VERIFICA_BD(cego.open());
        // Has to come after open(), which needs to read the table, and before post(), whose reread
        // it must block.
        VERIFICA_BD(console.execute(
            QStringLiteral("REVOKE SELECT ON tabelora.Clientes FROM tst_escritor@localhost")));

        VERIFICA_BD(cego.insert());
        cego.setFieldText(1, QStringLiteral("uma vez"));
        cego.setFieldText(4, QStringLiteral("01/02/2003"));
        VERIFICA_BD(cego.post());
        QCOMPARE(cego.estado(), TableDataset::Estado::Navegando);
        // The key comes from the server's answer to the INSERT, since the row can't be selected
        // any more. For the same reason the date below is the text as typed, not a value read
        // back.
        QCOMPARE(cego.fieldText(0), QStringLiteral("7"));
        QCOMPARE(cego.fieldText(4), QStringLiteral("01/02/2003"));
        QVERIFY_THROWS_EXCEPTION(DbError, cego.post());  // nothing in editing
        VERIFICA_BD(cego.next());
        VERIFICA_BD(cego.first());
        QCOMPARE(contar(QStringLiteral("Nome = 'uma vez'")), 1);
        VERIFICA_BD(console.execute(QStringLiteral("DROP USER tst_escritor@localhost")));
    }

    // A link broken while rows are read is closed, so that the next call opens a new one.
    void leituraInterrompidaFechaConexao()
    {
        Connection lendo(configuracaoDeTeste());
        // Taken before the query starts: from then on this link is busy handing over rows, and the
        // thread needs the number to end it from outside.
        const unsigned long fio = lendo.serverThreadId();
        // The first row is large enough to be sent at once; the second takes its time.
        ResultSet linhas = lendo.query(
            QStringLiteral("SELECT IF(seq = 1, REPEAT('x', 100000), SLEEP(5)) FROM seq_1_to_2"));
        // Kills from a connection of its own, because the first one is blocked reading. The delay
        // of 300 ms lets the first row arrive, while SLEEP(5) keeps the second one pending well
        // past the kill. The thread joins when the test ends.
        std::jthread matador([fio] {
            QThread::msleep(300);
            Connection outra(configuracaoDeTeste());
            outra.execute(QStringLiteral("KILL CONNECTION %1").arg(fio));
        });
        QVERIFY(linhas.next());
        QVERIFY_THROWS_EXCEPTION(DbError, linhas.next());
        QVERIFY(!lendo.isOpen());
        VERIFICA_BD(QCOMPARE(lendo.select(QStringLiteral("SELECT 1"), {}).size(), size_t(1)));
    }

    // Controls are bound by field: a column changed by another client, or the table made again
    // under the same name, is reported at Atualizar, and the records and fields stay as they
    // were. A save before that writes by column name and only into the row that still holds
    // what was read: it is refused when its columns or its row are gone, and otherwise lands in
    // the field it was typed in, never in another.
    void estruturaAlteradaPorOutroUsuario_data()
    {
        QTest::addColumn<QStringList>("alteracao");
        QTest::addColumn<bool>("salvarRecusado");
        QTest::newRow("coluna nova no meio")
            << QStringList{"ALTER TABLE Clientes ADD Cidade VARCHAR(40) AFTER `index`"} << false;
        QTest::newRow("coluna excluída") << QStringList{"ALTER TABLE Clientes DROP Idade"} << true;
        QTest::newRow("tipo mudado")
            << QStringList{"ALTER TABLE Clientes MODIFY Idade BIGINT"} << false;
        QTest::newRow("coluna renomeada")
            << QStringList{"ALTER TABLE Clientes CHANGE Idade Anos INT"} << true;
        QTest::newRow("colunas reordenadas")
            << QStringList{"ALTER TABLE Clientes MODIFY Nome VARCHAR(255) AFTER Entrada"} << false;
        // Afterwards a column called Nome still exists but holds the ages. A save that trusted the
        // name alone would write the text there, so the values read earlier have to be compared
        // too.
        QTest::newRow("nomes trocados")
            << QStringList{"ALTER TABLE Clientes CHANGE Nome Tmp VARCHAR(255)",
                           "ALTER TABLE Clientes CHANGE Idade Nome VARCHAR(255)",
                           "ALTER TABLE Clientes CHANGE Tmp Idade VARCHAR(255)"}
            << true;
        // The new table has the same columns and again a row with key 1, but it belongs to someone
        // else. Finding the row by its key alone would overwrite it.
        QTest::newRow("tabela recriada igual")
            << QStringList{"DROP TABLE Clientes", kClientes,
                           "INSERT INTO Clientes (Nome) VALUES ('de outro usuário')"}
            << true;
    }
    void estruturaAlteradaPorOutroUsuario()
    {
        QFETCH(QStringList, alteracao);
        QFETCH(bool, salvarRecusado);
        const QString aviso = QStringLiteral(
            "A estrutura do cadastro Clientes foi alterada por outro usuário. Feche e abra o "
            "cadastro de novo.");
        // The server keeps a table's creation time in whole seconds.
        QTest::qWait(1100);
        // Runs more than a second after init created the table, so the recreated one has a later
        // creation time even though its structure is identical.
        for (const QString& comando : alteracao)
            VERIFICA_BD(console.execute(comando));
        dados->setFieldText(1, QStringLiteral("no lugar"));
        if (salvarRecusado) {
            QVERIFY_THROWS_EXCEPTION(EstruturaAlterada, dados->post());
            dados->cancel();
        } else {
            VERIFICA_BD(dados->post());
        }
        // Where the typed text landed, whatever the columns are called now.
        QStringList onde;
        // Searches the columns as they are named now. BINARY compares the bytes: without it a
        // number column would turn 'no lugar' into 0, and key 6, whose Valor is 0.00, would count
        // as a hit.
        for (const QString& coluna : colunasDeClientes())
            for (const BoundRow& linha : console.select(
                     QStringLiteral("SELECT `index` FROM Clientes WHERE BINARY %1 = 'no lugar'")
                         .arg(quoteIdentifier(coluna)),
                     {}))
                onde.append(coluna + QLatin1Char('/') + QString::fromUtf8(*linha[0]));
        // Either nothing was written, or exactly one place was: column Nome of key 1, the field
        // and record it was typed in.
        QCOMPARE(onde, salvarRecusado ? QStringList() : QStringList{QStringLiteral("Nome/1")});
        try {
            dados->refresh();
            QFAIL("a changed structure went unnoticed");
        } catch (const DbError& erro) {
            QCOMPARE(erro.userText(), aviso);
        }
        // The failed refresh must not replace anything: six fields and six records remain, even
        // where the table on the server has a column more or only one row.
        QCOMPARE(dados->fieldCount(), 6);
        QCOMPARE(dados->field(1).nome, QStringLiteral("Nome"));
        QCOMPARE(dados->recordCount(), 6);
        QCOMPARE(dados->fieldText(1),
                 salvarRecusado ? QStringLiteral("beto") : QStringLiteral("no lugar"));
        // Once the change has been reported, saves are refused in every case, including those
        // where the first one went through. Moving is refused as well, because it would have to
        // save first.
        dados->setFieldText(1, QStringLiteral("deslocado"));
        QVERIFY_THROWS_EXCEPTION(DbError, dados->post());
        QVERIFY_THROWS_EXCEPTION(DbError, dados->next());
        QCOMPARE(contar(QStringLiteral("Nome = 'deslocado'")), 0);
        // Closing also gives up the pending text, which the last check confirms did not reach the
        // table.
        dados->close();
        VERIFICA_BD(dados->open());  // opened again: the new structure is taken
        QVERIFY(contar(QStringLiteral("Nome = 'deslocado'")) == 0);
    }

    // Showing a value through a mask and reading back what was typed through it keep the value;
    // moving never marks a record changed.
    void exibirEDigitar_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("exibido");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");
        // The mask hides the seconds. Typing back exactly what is shown means no change, so
        // 23:59:59 survives; a different time, as in the next case, has no seconds of its own and
        // gets 00.
        QTest::newRow("hora sem segundos na máscara mantém os segundos") << 5 << "99:99"
                                                                         << "23:59"
                                                                         << "23:59"
                                                                         << "23:59:59";
        QTest::newRow("hora mudada sem segundos na máscara") << 5 << "99:99"
                                                             << "23:59"
                                                             << "11:05"
                                                             << "11:05:00";
        QTest::newRow("hora sem máscara") << 5 << ""
                                          << "23:59:59"
                                          << "23:59:59"
                                          << "23:59:59";
        QTest::newRow("data") << 4 << "99/99/9999"
                              << "25/12/2014"
                              << "25/12/2014"
                              << "25/12/2014";
        QTest::newRow("data esvaziada pela máscara") << 4 << "99/99/9999"
                                                     << "25/12/2014"
                                                     << "  /  /    "
                                                     << "";
        QTest::newRow("decimal com vírgula") << 3 << ""
                                             << "-2,25"
                                             << "-2,25"
                                             << "-2.25";
        // With the comma as decimal mark the point groups thousands, so 7.500 is seven thousand
        // five hundred, not seven and a half.
        QTest::newRow("decimal digitado com ponto de milhar") << 3 << ""
                                                              << "-2,25"
                                                              << "7.500"
                                                              << "7500.00";
        QTest::newRow("texto") << 1 << ""
                               << "ana"
                               << "ana "
                               << "ana ";
    }
    void exibirEDigitar()
    {
        QFETCH(int, campo);
        QFETCH(QString, mascara);
        QFETCH(QString, exibido);
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        dados->setFieldMask(campo, mascara);
        VERIFICA_BD(dados->moveTo(2));  // key 3
        // Leaves the record and comes back, so the checks below see it after moves in both
        // directions: still Navegando and not modified, although its text went through the mask.
        VERIFICA_BD(dados->next());
        VERIFICA_BD(dados->prior());
        QCOMPARE(dados->displayText(campo), exibido);
        QCOMPARE(dados->estado(), TableDataset::Estado::Navegando);
        QVERIFY(!dados->modified());
        dados->setFieldText(campo, digitado);
        VERIFICA_BD(dados->post());
        VERIFICA_BD(dados->refresh());
        QCOMPARE(dados->fieldText(campo), guardado);
    }

    // Another table starts with no filter and no sort of the previous one; an empty sort brings
    // back the table's own order.
    void outraTabelaComecaLimpa()
    {
        // Puts a sort, a filter and its options in place so that there is something to clear. Case
        // is ignored here only for text; the filter on Idade keeps keys 1 and 3 either way.
        VERIFICA_BD(dados->setSortedFields(QStringLiteral("Nome DESC")));
        VERIFICA_BD(dados->setFilter(QStringLiteral("Idade = 30")));
        VERIFICA_BD(dados->setFilterCaseInsensitive(true));
        VERIFICA_BD(dados->setFiltered(true));
        VERIFICA_BD(dados->setSortedFields(QString()));
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{1, 3}));
        VERIFICA_BD(dados->setFiltered(false));
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{1, 2, 3, 4, 5, 6}));
        // Sort and filter are both active again before the table changes. Outra has no Idade, so
        // either of them, if carried over, would name a field that does not exist there.
        VERIFICA_BD(dados->setSortedFields(QStringLiteral("Idade")));
        VERIFICA_BD(dados->setFiltered(true));

        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Outra (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Cor VARCHAR(9))")));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Outra (Cor) VALUES ('b'), ('a')")));
        dados->setTableName(QStringLiteral("Outra"));
        // Already empty before open(): the change of name clears them, not the reading of the new
        // table.
        QCOMPARE(dados->filter(), QString());
        QVERIFY(!dados->filtered());
        QCOMPARE(dados->sortedFields(), QString());
        VERIFICA_BD(dados->open());
        QCOMPARE(dados->recordCount(), 2);
        QCOMPARE(dados->fieldText(1), QStringLiteral("b"));
    }

    // A cadastro made on a server whose database defaults to latin1 still keeps every letter.
    void bancoLatin1()
    {
        VERIFICA_BD(console.execute(QStringLiteral(
            "ALTER DATABASE tabelora CHARACTER SET latin1 COLLATE latin1_swedish_ci")));
        // Restores the default even when a check fails and leaves the function early. The setting
        // belongs to the database, so it would otherwise outlast this test and apply to tables
        // created later.
        const auto restaurar = qScopeGuard([this] {
            console.execute(QStringLiteral(
                "ALTER DATABASE tabelora CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
        });
        VERIFICA_BD(CriarTabela(console, QStringLiteral("Emojis"),
                                {{QStringLiteral("Nome"), TipoDeCampo::Texto}}));
        dados->setTableName(QStringLiteral("Emojis"));
        VERIFICA_BD(dados->open());
        // Latin1 has no Ł or ź, and the emoji takes four bytes in UTF-8, so the text comes back
        // whole only if the table has its own character set, utf8mb4, rather than the database's.
        const QString texto = QStringLiteral("Ação ção 😀 Łódź");
        dados->setFieldText(1, texto);
        VERIFICA_BD(dados->post());
        VERIFICA_BD(dados->refresh());
        QCOMPARE(dados->fieldText(1), texto);
    }

    // A refused move inside the model's setData goes to the error report, not through Qt.
    void modeloRelataErroSemAtravessarOQt()
    {
        // Sends the message boxes to the scripted list, where the test can count and read them.
        app()->setMensagens(mensagens);
        TableModel modelo(*dados);
        dados->setFieldText(4, QStringLiteral("31/02/2014"));  // record 0 now holds a bad date
        // Row 1 is not the current record, so the model has to move there first, and the move
        // tries to save record 0 with its impossible date. The refusal makes setData return false
        // with the cursor still on record 0.
        QVERIFY(!modelo.setData(modelo.index(1, 1), QStringLiteral("outro")));
        QCOMPARE(dados->recNo(), 0);
        // Waits for the box, since the report need not have been shown by the time setData
        // returns.
        QTRY_COMPARE(mensagens.caixas.size(), 1);
        QVERIFY2(mensagens.caixas[0].texto.contains(QStringLiteral("Nascimento")),
                 qPrintable(mensagens.caixas[0].texto));
        QCOMPARE(app()->excecoesSemGuarda(), 0);
    }

    // A table without a key can be read but not changed: nothing identifies the row to update. The
    // refused save leaves the record in Editando, with the typed value still pending.
    void tabelaSemChave()
    {
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Solta (a INT)")));
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Solta VALUES (1)")));
        dados->setTableName(QStringLiteral("Solta"));
        VERIFICA_BD(dados->open());
        QCOMPARE(dados->fieldText(0), QStringLiteral("1"));
        dados->setFieldText(0, QStringLiteral("2"));
        QVERIFY_THROWS_EXCEPTION(DbError, dados->post());
        QCOMPARE(dados->estado(), TableDataset::Estado::Editando);
    }

    void abrirCadastroInexistente()
    {
        dados->setTableName(QStringLiteral("nao existe"));
        QVERIFY_THROWS_EXCEPTION(DbError, dados->open());
        QVERIFY(!dados->isActive());
    }

private:
    // Asks the server for the current names, since the dataset keeps the ones it read at open().
    QStringList colunasDeClientes()
    {
        QStringList nomes;
        for (const BoundRow& coluna :
             console.select(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS "
                                           "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
                                           "'Clientes'"),
                            {}))
            nomes.append(QString::fromUtf8(*coluna[0]));
        return nomes;
    }

    // Counts through the console, so it sees what another session would see. The condition goes
    // into the statement as it is and must be complete SQL, with its own quotes. COUNT(*) gives
    // one row with a value, so the result is read without testing for NULL.
    int contar(const QString& condicao)
    {
        const auto n =
            console.select(QStringLiteral("SELECT COUNT(*) FROM Clientes WHERE ") + condicao, {});
        return n[0][0]->toInt();
    }

    MensagensRoteirizadas mensagens;
    Connection console{configuracaoDeTeste()};
    Connection conexao{configuracaoDeTeste()};
    // Declared after the connection it uses and before the tester that watches its model, so
    // destruction in reverse order follows the same sequence as cleanup.
    std::unique_ptr<DatasetDoBanco> dados;
    std::unique_ptr<QAbstractItemModelTester> testador;
};

TABELORA_TEST_MAIN(TesteTableDataset)
#include "tst_tabledataset.moc"
