/*
 * Checks, against a real server, that listing the tables of a database fills the list widget with
 * the right names in the right order, and that the widget lays them out in columns. Tables are
 * made and dropped through a raw connection while the listing goes through a separate data module,
 * so the tests act as another client would. The database is emptied and the data module replaced
 * before each test, but the widget lives for the whole run and carries its items and size from one
 * test to the next.
 */
#include "bancodeteste.h"
#include "listacadastros.h"
#include "mensagensroteirizadas.h"
#include "tdmdados.h"

#include <QScrollBar>
#include <memory>

namespace {

// Texts are taken in row order, so a comparison with the result checks the order as well as the
// names.
QStringList itens(const QListWidget& lista)
{
    QStringList nomes;
    for (int i = 0; i < lista.count(); ++i)
        nomes.append(lista.item(i)->text());
    return nomes;
}

}  // namespace

class TesteListaDeCadastros : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so the rows of
    // nomesLongosNaoSaoCortados can create the same table anew.
    void init()
    {
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(dados = std::make_unique<TDmDados>(configuracaoDeTeste()));
    }

    void bancoVazio()
    {
        // With an item already there, a count of 0 proves that listing clears the widget, not just
        // that it adds nothing.
        lista.addItem(QStringLiteral("sobra de antes"));
        VERIFICA_BD(ListarCadastros(&lista, *dados));
        QCOMPARE(lista.count(), 0);
    }

    // Tables made by any client are cadastros, listed in Portuguese alphabetical order
    // whatever order the server gives them in.
    void tabelasCriadasForaDoPrograma()
    {
        // Plain code point order would put "Clientes" and "Zebra" first and "Água" last. Here
        // "Água" must follow "ação", since its accent and capital are ignored and c comes before
        // g.
        const QStringList nomes = {"Zebra",    "cr`ase", "Água",   "com espaço",
                                   "Clientes", "ação",   "abacaxi"};
        for (const QString& nome : nomes)
            VERIFICA_BD(console.execute(
                QStringLiteral("CREATE TABLE %1 (x INT)").arg(quoteIdentifier(nome))));
        VERIFICA_BD(ListarCadastros(&lista, *dados));
        QCOMPARE(itens(lista), QStringList({"abacaxi", "ação", "Água", "Clientes", "com espaço",
                                            "cr`ase", "Zebra"}));
    }

    void mudancasDeOutraConexaoAparecemNaHora()
    {
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE a (x INT)")));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE b (x INT)")));
        VERIFICA_BD(ListarCadastros(&lista, *dados));
        QCOMPARE(itens(lista), QStringList({"a", "b"}));

        VERIFICA_BD(console.execute(QStringLiteral("DROP TABLE a")));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE c (x INT)")));
        // The same data module lists again without being reopened: "a" must go and "c" must
        // appear.
        VERIFICA_BD(ListarCadastros(&lista, *dados));
        QCOMPARE(itens(lista), QStringList({"b", "c"}));
    }

    // When the connection cannot be opened again, the list stays empty and the caller hears.
    void falhaDeixaListaVazia()
    {
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE a (x INT)")));
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE USER IF NOT EXISTS lista@localhost IDENTIFIED BY 'x'")));
        VERIFICA_BD(console.execute(QStringLiteral("GRANT ALL ON tabelora.* TO lista@localhost")));
        ConnectionSettings doUsuario = configuracaoDeTeste();
        doUsuario.user = QStringLiteral("lista");
        doUsuario.password = QStringLiteral("x");
        std::unique_ptr<TDmDados> dadosDoUsuario;
        VERIFICA_BD(dadosDoUsuario = std::make_unique<TDmDados>(doUsuario));
        // This listing has to succeed first, so that the list holds one name and the later count
        // of 0 shows that the failed call emptied it.
        VERIFICA_BD(ListarCadastros(&lista, *dadosDoUsuario));
        QCOMPARE(lista.count(), 1);

        VERIFICA_BD(console.execute(QStringLiteral("DROP USER lista@localhost")));
        QVERIFY_THROWS_EXCEPTION(DbError, ListarCadastros(&lista, *dadosDoUsuario));
        QCOMPARE(lista.count(), 0);
    }

    // Four equal columns, filled from top to bottom, then from left to right.
    void quatroColunasDeCimaParaBaixo()
    {
        for (int i = 0; i < 80; ++i)
            lista.addItem(QStringLiteral("cadastro %1").arg(i, 2, 10, QLatin1Char('0')));
        lista.resize(400, 200);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        // The viewport leaves out the widget's frame. The division drops the remainder, so a width
        // of 398 with 4 columns gives 99.
        const int coluna = lista.viewport()->width() / ListaDeCadastros::kColunas;
        QCOMPARE(lista.gridSize().width(), coluna);
        const QRect primeiro = lista.visualItemRect(lista.item(0));
        const QRect segundo = lista.visualItemRect(lista.item(1));
        QCOMPARE(segundo.x(), primeiro.x());
        QVERIFY(segundo.y() > primeiro.y());
        // With 12 rows to a column, items 0 to 11 fill the first, and item 12 must start one
        // column width to the right.
        const int porColuna = lista.viewport()->height() / ListaDeCadastros::kAlturaDoItem;
        QCOMPARE(lista.visualItemRect(lista.item(porColuna)).x(), primeiro.x() + coluna);
        QVERIFY(lista.horizontalScrollBar()->maximum() >
                0);  // 80 names do not fit in 4 columns of 12
        lista.hide();
    }

    // A long name widens every column to its width, up to a limit past which its tip tells it.
    void nomesLongosNaoSaoCortados_data()
    {
        QTest::addColumn<int>("tamanho");
        // Whether the column must be at least as wide as the name.
        QTest::addColumn<bool>("inteiro");
        QTest::newRow("cabe na coluna de sempre") << 8 << true;
        QTest::newRow("mais largo que a coluna") << 20 << true;
        QTest::newRow("além do limite") << 64 << false;  // the longest name a table may have
    }
    void nomesLongosNaoSaoCortados()
    {
        QFETCH(int, tamanho);
        QFETCH(bool, inteiro);
        lista.clear();
        lista.resize(400, 200);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        const QString nome = QString(tamanho, QLatin1Char('W'));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE curta (a INT)")));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE `%1` (a INT)").arg(nome)));
        VERIFICA_BD(ListarCadastros(&lista, *dados));
        // Looked up by name, and checked before use because the lines below dereference it.
        const QListWidgetItem* longo = itemDoCadastro(&lista, nome);
        QVERIFY(longo);
        const int texto = lista.fontMetrics().horizontalAdvance(nome);
        // Compared as booleans, so the 64-letter name must really exceed the column, not merely be
        // allowed to.
        QCOMPARE(lista.gridSize().width() >= texto, inteiro);
        // In a wide window a quarter of the viewport may exceed kMaiorColuna, so the larger of the
        // two is the bound.
        QVERIFY(lista.gridSize().width() <=
                std::max(ListaDeCadastros::kMaiorColuna, lista.viewport()->width() / 4));
        QCOMPARE(longo->toolTip(), nome);
        lista.hide();
    }

private:
    Connection console{configuracaoDeTeste()};
    // Null until init() runs.
    std::unique_ptr<TDmDados> dados;
    ListaDeCadastros lista;
};

TABELORA_TEST_MAIN(TesteListaDeCadastros)
#include "tst_listacadastros.moc"
