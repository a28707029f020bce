#include "coluna.h"
#include "dberror.h"
#include "listadelinhas.h"
#include "mensagensroteirizadas.h"
#include "ordemdaslinhas.h"
#include "ordenacao.h"
#include "tabledataset.h"
#include "tablemodel.h"

#include <QAbstractItemModelTester>
#include <QCollator>
#include <QSignalSpy>
#include <numeric>
#include <random>

// The records in memory, given as if read, without a server: order, filter, search, cursor,
// new records and what views are told.

namespace {

// A table's fields (name and declared type, the first the key) and rows in the server's text.
TabelaLida tabela(const QList<QPair<QString, QString>>& colunas, const QList<BoundRow>& linhas)
{
    TabelaLida lida;
    for (const auto& [nome, tipo] : colunas) {
        lida.campos.push_back(campoDaColuna(nome, tipo));
        lida.colunas.emplace_back(lida.campos.back());
    }
    lida.campos.front().chave = true;
    for (const BoundRow& linha : linhas)
        for (size_t c = 0; c < linha.size(); ++c)
            lida.colunas[c].acrescentar(linha[c]);
    return lida;
}

BoundValue v(const char* texto)
{
    return QByteArray(texto);
}

// Keys 1..6, with repeated values and a row without any value, so that each filter and sort
// case has something to tell apart.
TabelaLida clientes()
{
    return tabela({{"index", "bigint(20)"},
                   {"Nome", "varchar(255)"},
                   {"Idade", "int(11)"},
                   {"Valor", "decimal(18,2)"},
                   {"Nascimento", "date"},
                   {"Entrada", "time"}},
                  {{v("1"), v("beto"), v("30"), v("1.50"), v("2014-12-25"), v("10:30:00")},
                   {v("2"), v("Ana"), v("25"), v("10.00"), v("2001-01-31"), v("08:00:00")},
                   {v("3"), v("ana"), v("30"), v("-2.25"), v("2014-12-25"), v("23:59:59")},
                   {v("4"), {}, {}, {}, {}, {}},
                   {v("5"), v("Álvaro"), v("25"), v("1.5"), v("1999-06-01"), v("10:30:00")},
                   {v("6"), v("O'Neil"), v("41"), v("0.00"), v("2014-12-24"), v("00:00:00")}});
}

QList<int> chavesVisiveis(const TableDataset& dados)
{
    QList<int> chaves;
    for (int i = 0; i < dados.recordCount(); ++i)
        chaves.append(dados.textAt(i, 0).toInt());
    return chaves;
}

}  // namespace

class TesteMemoria : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        dados = std::make_unique<TableDataset>();
        testador = std::make_unique<QAbstractItemModelTester>(
            new TableModel(*dados, dados.get()),
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        dados->abrir(clientes());
    }
    void cleanup()
    {
        testador.reset();
        dados.reset();
    }

    void cursor()
    {
        QVERIFY(dados->bof());
        QVERIFY(!dados->eof());
        dados->prior();
        QCOMPARE(dados->recNo(), 0);
        dados->last();
        QCOMPARE(dados->recNo(), 5);
        QVERIFY(dados->eof());
        dados->prior();
        QVERIFY(!dados->eof());
        dados->next();
        QVERIFY(!dados->eof());
        dados->next();  // on the last record: EOF, and the record stays current
        QVERIFY(dados->eof());
        QCOMPARE(dados->recNo(), 5);
    }

    void filtro_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("chaves");
        QTest::newRow("inteiro") << "Idade = 30" << QList<int>{1, 3};
        QTest::newRow("nome sem caixa") << "iDaDe = 25" << QList<int>{2, 5};
        QTest::newRow("chave escrita Index")
            << "Index = 0 OR Index = 2 OR Index = 6" << QList<int>{2, 6};
        QTest::newRow("decimal por valor") << "Valor = 1.5" << QList<int>{1, 5};
        QTest::newRow("decimal negativo") << "Valor = -2.25" << QList<int>{3};
        QTest::newRow("decimal zero com inteiro") << "Valor = 0" << QList<int>{6};
        QTest::newRow("inteiro com fração") << "Idade = 30.0 OR Idade = 25.5" << QList<int>{1, 3};
        QTest::newRow("texto exato") << "Nome = 'ana'" << QList<int>{3};
        QTest::newRow("aspas dobradas") << "Nome = 'O''Neil'" << QList<int>{6};
        QTest::newRow("data") << "Nascimento = '2014-12-25'" << QList<int>{1, 3};
        QTest::newRow("data lê dez caracteres")
            << "Nascimento = '2014-12-25 extra'" << QList<int>{1, 3};
        QTest::newRow("data sem dia") << "Nascimento = '2014-12-  '" << QList<int>{};
        QTest::newRow("hora") << "Entrada = '10:30:00'" << QList<int>{1, 5};
        QTest::newRow("hora sem segundos") << "Entrada = '10:30:  '" << QList<int>{1, 5};
        QTest::newRow("meia-noite") << "Entrada = '00:00:00'" << QList<int>{6};
        QTest::newRow("campos diferentes") << "Idade = 41 OR Nome = 'beto'" << QList<int>{1, 6};
        QTest::newRow("nulo não é igual a nada") << "Idade = 0 OR Nome = ''" << QList<int>{};
        QTest::newRow("vazio passa tudo") << "" << QList<int>{1, 2, 3, 4, 5, 6};
        QTest::newRow("nome entre crases") << "`Idade` = 41 OR `nome` = 'beto'" << QList<int>{1, 6};
    }
    void filtro()
    {
        QFETCH(QString, texto);
        QFETCH(QList<int>, chaves);
        dados->setFilter(texto);
        dados->setFiltered(true);
        QCOMPARE(chavesVisiveis(*dados), chaves);
        dados->setFiltered(false);
        QCOMPARE(dados->recordCount(), 6);
    }

    void filtroIlegivel_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("sem valor") << "Nome =";
        QTest::newRow("aspas abertas") << "Nome = 'abc";
        QTest::newRow("sem campo") << "= 3";
        QTest::newRow("palavra sem aspas") << "Nome = abc";
        QTest::newRow("AND") << "Idade = 1 AND Nome = 'x'";
        QTest::newRow("OR no fim") << "Idade = 1 OR";
        QTest::newRow("número incompleto") << "Idade = 1.";
        QTest::newRow("crase aberta") << "`Idade = 1";
        QTest::newRow("crases vazias") << "`` = 1";
        QTest::newRow("campo desconhecido") << "Cidade = 1";
    }
    void filtroIlegivel()
    {
        QFETCH(QString, texto);
        dados->setFilter(QStringLiteral("Idade = 30"));
        dados->setFiltered(true);
        QVERIFY_THROWS_EXCEPTION(DbError, dados->setFilter(texto));
        QCOMPARE(dados->filter(), QStringLiteral("Idade = 30"));
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{1, 3}));
    }

    void filtroSemCaixa()
    {
        dados->setFilter(QStringLiteral("Nome = 'ANA'"));
        dados->setFiltered(true);
        QCOMPARE(dados->recordCount(), 0);
        dados->setFilterCaseInsensitive(true);
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{2, 3}));
    }

    // Switching the filter on keeps the current record when it passes, else shows the first.
    void filtroMantemRegistroAtual()
    {
        dados->moveTo(2);  // key 3
        dados->setFilter(QStringLiteral("Idade = 30"));
        dados->setFiltered(true);
        QCOMPARE(dados->fieldText(0), QStringLiteral("3"));
        dados->setFilter(QStringLiteral("Idade = 25"));
        QCOMPARE(dados->fieldText(0), QStringLiteral("2"));
    }

    // A field whose folded name holds signs is filtered between backquotes.
    void filtroComNomeDobrado()
    {
        dados->close();
        dados->abrir(
            tabela({{"index", "bigint(20)"}, {"Valor_(R$)", "decimal(18,2)"}, {"a`b", "int"}},
                   {{v("1"), v("1.50"), v("1")}, {v("2"), v("2.00"), v("2")}}));
        dados->setFilter(QStringLiteral("`Valor_(R$)` = 1.50 OR `a``b` = 2"));
        dados->setFiltered(true);
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{1, 2}));
        dados->setFilter(QStringLiteral("`valor_(r$)` = 2"));
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{2}));
    }

    // A value sought is compared as its field keeps it: a date, a time or a number by value,
    // a decimal exactly, another tool's text without regard to case.
    void pesquisaPorValor_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<QList<int>>("chaves");
        QTest::newRow("inteiro") << 2 << QByteArray("30") << QList<int>{1, 3};
        QTest::newRow("decimal de outra escrita") << 3 << QByteArray("1.500") << QList<int>{1, 5};
        QTest::newRow("data") << 4 << QByteArray("2014-12-25") << QList<int>{1, 3};
        QTest::newRow("data zero não é valor") << 4 << QByteArray("0000-00-00") << QList<int>{};
        QTest::newRow("hora") << 5 << QByteArray("10:30:00") << QList<int>{1, 5};
        QTest::newRow("chave") << 0 << QByteArray("6") << QList<int>{6};
    }
    void pesquisaPorValor()
    {
        QFETCH(int, campo);
        QFETCH(QByteArray, valor);
        QFETCH(QList<int>, chaves);
        dados->setPesquisaPorValor(campo, valor);
        dados->setFiltered(true);
        QCOMPARE(chavesVisiveis(*dados), chaves);
    }

    void ordem_data()
    {
        QTest::addColumn<QString>("campos");
        QTest::addColumn<QList<int>>("chaves");
        // Portuguese collation, lower case before upper case, accents next to their letter.
        QTest::newRow("texto") << "Nome" << QList<int>{4, 5, 3, 2, 1, 6};
        QTest::newRow("texto decrescente") << "Nome DESC" << QList<int>{6, 1, 2, 3, 5, 4};
        QTest::newRow("inteiro, iguais na ordem anterior")
            << "Idade" << QList<int>{4, 2, 5, 1, 3, 6};
        QTest::newRow("decimal") << "Valor" << QList<int>{4, 3, 6, 1, 5, 2};
        QTest::newRow("data") << "Nascimento" << QList<int>{4, 5, 2, 6, 1, 3};
        QTest::newRow("hora") << "Entrada" << QList<int>{4, 6, 2, 1, 5, 3};
        QTest::newRow("decrescente") << "Idade DESC" << QList<int>{6, 1, 3, 2, 5, 4};
        QTest::newRow("duas chaves") << "Idade, Nome DESC" << QList<int>{4, 2, 5, 1, 3, 6};
        QTest::newRow("nome sem caixa") << "nascimento" << QList<int>{4, 5, 2, 6, 1, 3};
        QTest::newRow("chave decrescente") << "index DESC" << QList<int>{6, 5, 4, 3, 2, 1};
    }
    void ordem()
    {
        QFETCH(QString, campos);
        QFETCH(QList<int>, chaves);
        dados->moveTo(4);  // key 5
        dados->setSortedFields(campos);
        QCOMPARE(chavesVisiveis(*dados), chaves);
        QCOMPARE(dados->fieldText(0), QStringLiteral("5"));
    }

    // A text sorted alone puts the records without a value first, before an empty text, and
    // keeps equal texts in the order they had.
    void ordemDeTextoComVazios()
    {
        dados->close();
        dados->abrir(tabela({{"index", "bigint(20)"}, {"Nome", "varchar(9)"}}, {{v("1"), v("b")},
                                                                                {v("2"), {}},
                                                                                {v("3"), v("")},
                                                                                {v("4"), v("b")},
                                                                                {v("5"), {}},
                                                                                {v("6"), v("a")}}));
        dados->setSortedFields(QStringLiteral("Nome"));
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{2, 5, 3, 6, 1, 4}));
        dados->setSortedFields(QStringLiteral("Nome DESC"));
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{1, 4, 6, 3, 2, 5}));
        QVERIFY_THROWS_EXCEPTION(DbError, dados->setSortedFields(QStringLiteral("Cidade")));
        QCOMPARE(dados->sortedFields(), QStringLiteral("Nome DESC"));
    }

    // A new record stands before the current one, in the view and in the order, until it is
    // given up; the views are told of one row each time, and the count of every record
    // follows, whatever the filter passes.
    void novoRegistroNaOrdemENaVista()
    {
        QSignalSpy inseridos(dados.get(), &TableDataset::registroInserido);
        QSignalSpy removidos(dados.get(), &TableDataset::registroRemovido);
        QSignalSpy recarregados(dados.get(), &TableDataset::dadosRecarregados);
        dados->setSortedFields(QStringLiteral("Idade"));  // 4, 2, 5, 1, 3, 6
        dados->setFilter(QStringLiteral("Idade = 30"));
        dados->setFiltered(true);  // 1, 3
        recarregados.clear();
        dados->moveTo(1);  // key 3
        dados->insert();
        QCOMPARE(dados->recNo(), 2);  // at the end of the records shown
        QCOMPARE(dados->recordCount(), 3);
        QCOMPARE(dados->totalDeRegistros(), 7);
        QCOMPARE(inseridos.size(), 1);
        QCOMPARE(inseridos[0][0].toInt(), 2);
        QCOMPARE(recarregados.size(), 0);
        dados->setFiltered(false);  // the untouched new record is given up first
        QCOMPARE(chavesVisiveis(*dados), (QList<int>{4, 2, 5, 1, 3, 6}));
        QCOMPARE(removidos.size(), 1);

        dados->moveTo(4);  // key 3
        recarregados.clear();
        dados->insert();
        dados->setFieldText(1, QStringLiteral("novo"));
        dados->setFilter(QStringLiteral("Idade = 30"));
        QVERIFY_THROWS_EXCEPTION(DbError, dados->setFiltered(true));  // no source to save to
        QCOMPARE(dados->fieldText(1), QStringLiteral("novo"));
        dados->cancel();
        QCOMPARE(dados->totalDeRegistros(), 6);
        QCOMPARE(removidos.size(), 2);
        QCOMPARE(recarregados.size(), 0);
    }

    // Leaving an untouched new record removes it; the record asked for is still the one shown,
    // not the one that moved into its row.
    void moverDepoisDeNovoIntocado()
    {
        dados->moveTo(1);
        const QString ultimo = dados->textAt(5, 0);
        dados->insert();
        QCOMPARE(dados->recNo(), 6);
        dados->moveTo(5);
        QCOMPARE(dados->fieldText(0), ultimo);
        QCOMPARE(dados->recordCount(), 6);
    }

    void cancelar()
    {
        dados->setFieldText(1, QStringLiteral("outro"));
        QCOMPARE(dados->estado(), TableDataset::Estado::Editando);
        QVERIFY(dados->modified());
        dados->cancel();
        QCOMPARE(dados->fieldText(1), QStringLiteral("beto"));
        QCOMPARE(dados->estado(), TableDataset::Estado::Navegando);
        dados->insert();
        dados->cancel();
        QCOMPARE(dados->recordCount(), 6);
        QCOMPARE(dados->fieldText(0), QStringLiteral("1"));
    }

    // A walk over every record under a hold notifies bound controls once.
    void pausaAvisaUmaVez()
    {
        QSignalSpy registro(dados.get(), &TableDataset::registroMudou);
        QSignalSpy recarregados(dados.get(), &TableDataset::dadosRecarregados);
        {
            TableDataset::Pausa pausa(*dados);
            TableDataset::Pausa aninhada(*dados);
            dados->first();
            while (!dados->eof())
                dados->next();
            dados->insert();  // views hear of it as a whole, once the hold is over
            dados->cancel();
            QCOMPARE(registro.size(), 0);
        }
        QCOMPARE(registro.size(), 1);
        QCOMPARE(recarregados.size(), 1);
        QCOMPARE(dados->recNo(), 5);
    }

    // A column gives back each value it keeps as the server wrote it, whatever width its
    // numbers had to grow to, and however long its texts are; a value replaced is replaced.
    void colunaDevolveCadaValor_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QByteArrayList>("valores");  // "NULL": no value
        QTest::newRow("inteiros que alargam")
            << "int(11)" << QByteArrayList{"0",     "127",    "-128",       "NULL",       "128",
                                           "32767", "-32769", "2147483647", "-2147483648"};
        QTest::newRow("inteiros de 64 bits")
            << "bigint(20)"
            << QByteArrayList{"1", "9223372036854775807", "-9223372036854775808", "NULL"};
        QTest::newRow("decimais em unidades")
            << "decimal(18,2)"
            << QByteArrayList{"0.00", "-0.05", "1234567890123456.78", "-9999999999999999.99",
                              "NULL"};
        QTest::newRow("decimais grandes como texto")
            << "decimal(30,10)"
            << QByteArrayList{"12345678901234567890.0123456789", "-0.0000000001"};
        QTest::newRow("datas") << "date"
                               << QByteArrayList{"2014-12-25", "0001-01-01", "9999-12-31", "NULL"};
        QTest::newRow("horas") << "time" << QByteArrayList{"838:59:59", "-838:59:59", "00:00:00"};
        QTest::newRow("textos") << "varchar(255)"
                                << QByteArrayList{"",       "a",    QByteArray(200, 'x'),
                                                  "Ação 😀", "NULL", QByteArray(5 << 20, 'y')};
    }
    void colunaDevolveCadaValor()
    {
        QFETCH(QString, tipo);
        QFETCH(QByteArrayList, valores);
        Coluna coluna(campoDaColuna(QStringLiteral("c"), tipo));
        const auto valor = [](const QByteArray& texto) {
            return texto == "NULL" ? BoundValue() : BoundValue(texto);
        };
        for (const QByteArray& texto : valores)
            coluna.acrescentar(valor(texto));
        for (uint32_t i = 0; i < uint32_t(valores.size()); ++i)
            QCOMPARE(coluna.valor(i), valor(valores[qsizetype(i)]));
        for (uint32_t i = 0; i < uint32_t(valores.size()); ++i)
            coluna.substituir(i, valor(valores[valores.size() - 1 - qsizetype(i)]));
        for (uint32_t i = 0; i < uint32_t(valores.size()); ++i)
            QCOMPARE(coluna.valor(i), valor(valores[valores.size() - 1 - qsizetype(i)]));
        QCOMPARE(coluna.linhas(), uint32_t(valores.size()));
    }

    // The lists of rows put rows in and take them out anywhere, across the edges of their
    // blocks, as a plain list would.
    void listasComoUmVetor()
    {
        std::mt19937 sorte(20141229);
        std::vector<uint32_t> esperado(20000);
        std::iota(esperado.begin(), esperado.end(), 0u);
        ListaDeLinhas lista;
        lista.substituir(esperado);
        OrdemDasLinhas ordem;
        ordem.substituir(esperado);
        uint32_t proxima = uint32_t(esperado.size());
        for (int passo = 0; passo < 30000; ++passo) {
            const size_t onde = sorte() % (esperado.size() + 1);
            if (sorte() % 3 != 0 || esperado.empty()) {
                const std::optional<uint32_t> seguinte =
                    onde < esperado.size() ? std::optional(esperado[onde]) : std::nullopt;
                esperado.insert(esperado.begin() + std::ptrdiff_t(onde), proxima);
                lista.inserir(onde, proxima);
                ordem.inserirAntes(proxima++, seguinte);
            } else {
                const size_t fora = onde % esperado.size();
                QCOMPARE(lista.posicaoDe(esperado[fora], fora + 1), fora);
                ordem.remover(esperado[fora]);
                esperado.erase(esperado.begin() + std::ptrdiff_t(fora));
                lista.remover(fora);
            }
        }
        QCOMPARE(lista.size(), esperado.size());
        QCOMPARE(ordem.size(), esperado.size());
        for (size_t i = 0; i < esperado.size(); ++i)
            QCOMPARE(lista[i], esperado[i]);
        QCOMPARE(ordem.linhas(), esperado);
    }

    // The sort by the processors puts texts in the order a plain stable sort by the toolkit's
    // collation does, on texts that tell apart accents, case, normalisation, empty and none,
    // keys that end around their first 8 bytes and long common beginnings, each many times, so
    // that equal keys must keep their order across the parts sorted apart.
    void ordemDeTextoComoAntes_data()
    {
        QTest::addColumn<bool>("decrescente");
        QTest::addColumn<bool>("comIdade");
        QTest::newRow("crescente") << false << false;
        QTest::newRow("decrescente") << true << false;
        QTest::newRow("texto e idade") << false << true;
    }
    void ordemDeTextoComoAntes()
    {
        QFETCH(bool, decrescente);
        QFETCH(bool, comIdade);
        const QString longo = QStringLiteral("Maria da Conceição Gonçalves de Magalhães ");
        QStringList textos = {
            "",        "a",  "A",    "á",  "Á",  "à",  "ã",      "â",
            "ä",       "b",  "B",    "c",  "C",  "ç",  "Ç",      QStringLiteral("e\u0301"),
            "é",       "E",  "ab",   "aB", "Ab", "AB", "O'Neil", "o-neil",
            " espaço", "1",  "10",   "2",  "ß",  "ss", "æ",      "ae",
            "Ø",       "\t", "日本", "😀",  "zz"};
        for (int n = 1; n <= 12; ++n) {
            textos.append(QString(n, QLatin1Char('a')));
            textos.append(QString(n, QLatin1Char('a')) + QLatin1Char('B'));
        }
        for (const char* fim : {"a", "A", "á", "b", "", "0001", "0002"})
            textos.append(longo + QString::fromUtf8(fim));
        constexpr int kLinhas = 120000;  // several parts, one of them left without a pair
        std::mt19937 sorte(20141229);
        std::vector<Coluna> colunas;
        colunas.emplace_back(campoDaColuna(QStringLiteral("Nome"), QStringLiteral("varchar(99)")));
        colunas.emplace_back(campoDaColuna(QStringLiteral("Idade"), QStringLiteral("int(11)")));
        std::vector<std::optional<QString>> nomes;
        std::vector<int> idades;
        for (int i = 0; i < kLinhas; ++i) {
            const size_t qual = sorte() % size_t(textos.size() + 1);
            nomes.push_back(qual < size_t(textos.size()) ? std::optional(textos[qsizetype(qual)])
                                                         : std::nullopt);
            colunas[0].acrescentar(nomes.back() ? BoundValue(nomes.back()->toUtf8())
                                                : BoundValue());
            idades.push_back(int(sorte() % 3));
            colunas[1].acrescentar(QByteArray::number(idades.back()));
        }
        std::vector<uint32_t> linhas(kLinhas);
        std::iota(linhas.begin(), linhas.end(), 0u);
        std::shuffle(linhas.begin(), linhas.end(), sorte);

        // As the records were sorted before: a key each, and none first.
        QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
        collator.setCaseSensitivity(Qt::CaseSensitive);
        std::vector<QCollatorSortKey> chaves;
        for (const std::optional<QString>& nome : nomes)
            chaves.push_back(collator.sortKey(nome.value_or(QString())));
        std::vector<uint32_t> esperado = linhas;
        std::stable_sort(esperado.begin(), esperado.end(), [&](uint32_t a, uint32_t b) {
            int c = int(!nomes[b]) - int(!nomes[a]);
            if (c == 0 && nomes[a])
                c = chaves[a].compare(chaves[b]);
            if (c == 0 && comIdade)
                return idades[a] < idades[b];
            return decrescente ? c > 0 : c < 0;
        });
        std::vector<ChaveDeOrdem> ordem{{0, decrescente}};
        if (comIdade)
            ordem.push_back({1, false});
        ordenar(linhas, colunas, ordem);
        QVERIFY(linhas == esperado);
    }

private:
    std::unique_ptr<TableDataset> dados;
    std::unique_ptr<QAbstractItemModelTester> testador;
};

TABELORA_TEST_MAIN(TesteMemoria)
#include "tst_memoria.moc"
