/*
 * Checks the rules that turn what a user types or picks into table and column names, column types
 * and SQL text. Each check calls free functions and compares their results, so the class holds no
 * state and its tests can run in any order. Where a test has a twin ending in _data, Qt Test runs
 * the twin first and then calls the test once for each row it added.
 */
#include "esquema.h"
#include "mensagensroteirizadas.h"
#include "nomes.h"
#include "tipodecampo.h"

class TesteEsquema : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dobraCadaLetraDaTabela()
    {
        // The two strings are read in step: the character at position i must fold to the one at
        // the same position below, ending with the space, which becomes an underscore.
        const QString acentuadas =
            QStringLiteral("áàâäãéèêëíìîïóòôöõúùûüçÁÀÂÄÃÉÈÊËÍÌÎÏÓÒÔÖÕÚÙÛÜÇ ");
        const QString simples = QStringLiteral("aaaaaeeeeiiiiooooouuuucAAAAAEEEEIIIIOOOOOUUUUC_");
        // 23 lower-case letters, 23 capitals and the space. Accents stored as separate marks, or a
        // misread source encoding, would change the count and shift the pairs.
        QCOMPARE(acentuadas.size(), 47);
        for (int i = 0; i < acentuadas.size(); ++i)
            QCOMPARE(NormalizarNome(acentuadas.mid(i, 1)), simples.mid(i, 1));
    }

    void dobra_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("dobrado");
        QTest::newRow("acentos e espaço") << "Preço Médio"
                                          << "Preco_Medio";
        QTest::newRow("til") << "São Paulo"
                             << "Sao_Paulo";
        QTest::newRow("maiúsculas") << "ÁGUA"
                                    << "AGUA";
        QTest::newRow("vazio") << ""
                               << "";
        // Nothing is trimmed: each outer space becomes an underscore of its own.
        QTest::newRow("espaços nas pontas") << " nome "
                                            << "_nome_";
        // Letters outside the table pass through unchanged, so only the ú and the space differ
        // here.
        QTest::newRow("fora da tabela") << "Ñandú ýÿåæø"
                                        << "Ñandu_ýÿåæø";
        QTest::newRow("tab, hífen, ponto") << "a\tb-c.d"
                                           << "a\tb-c.d";
        QTest::newRow("índex") << "índex"
                               << "index";
    }
    void dobra()
    {
        QFETCH(QString, nome);
        QFETCH(QString, dobrado);
        QCOMPARE(NormalizarNome(nome), dobrado);
    }

    // The designer's captions are matched exactly, and name the column type it makes.
    void legendas_data()
    {
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("data") << "Data/Date"
                              << "DATE";
        QTest::newRow("hora") << "Hora/Time"
                              << "TIME";
        QTest::newRow("decimal") << "Número Decimal/Decimal"
                                 << "DECIMAL(18,2)";
        QTest::newRow("inteiro") << "Número Inteiro/Integer"
                                 << "INT(11)";
        QTest::newRow("texto") << "Texto/Text"
                               << "VARCHAR(255)";
        QTest::newRow("vazia") << ""
                               << "";
        QTest::newRow("minúsculas") << "texto/text"
                                    << "";
        QTest::newRow("espaço a mais") << "Texto/Text "
                                       << "";
        // Decomposed, the ú is a u followed by a combining accent: it looks the same on screen but
        // is another string, so no type is found.
        QTest::newRow("acento decomposto")
            << QStringLiteral("Número Inteiro/Integer").normalized(QString::NormalizationForm_D)
            << "";
    }
    void legendas()
    {
        QFETCH(QString, legenda);
        QFETCH(QString, tipo);
        const std::optional<TipoDeCampo> lido = tipoDaLegenda(legenda);
        // No type found and Outro both give an empty text here, so this line alone cannot tell
        // them apart; the way back to the caption below does.
        QCOMPARE(lido ? TipoSql(*lido) : QString(), tipo);
        if (lido)
            QCOMPARE(legendaDoTipo(*lido), legenda);
    }

    // Every type the designer makes is read back from the column it makes and its marker, in
    // any case; a column it does not make exactly is another tool's, kept as it is, and a
    // marker on a column of another type is not taken.
    void tiposDoDesignerVoltamDaColuna()
    {
        QCOMPARE(tiposDoDesigner().size(), size_t(15));
        for (const TipoDeCampo tipo : tiposDoDesigner()) {
            QCOMPARE(descricaoDoTipo(tipo).tipo, tipo);
            const QString marcador = QLatin1String(descricaoDoTipo(tipo).marcador);
            // Lower case, because that is how the server reports column types: INT(11) comes back
            // as int(11).
            QCOMPARE(tipoDoDesigner(TipoSql(tipo).toLower(), marcador), tipo);
            QCOMPARE(tipoDaColuna(TipoSql(tipo), marcador).tipo, tipo);
        }
        // The marker does not belong to this column type, so it is ignored and the plain
        // varchar(255) is still read as Texto.
        QCOMPARE(tipoDoDesigner(QStringLiteral("varchar(255)"), QStringLiteral("cpf")),
                 TipoDeCampo::Texto);
        QCOMPARE(tipoDaColuna(QStringLiteral("char(11)")).tipo, TipoDeCampo::Outro);
        QCOMPARE(tipoDaColuna(QStringLiteral("tinyint(1)"), QStringLiteral("lista")).tipo,
                 TipoDeCampo::Outro);
        // The length counts too: varchar(40) is not the varchar(255) made for Texto.
        QCOMPARE(tipoDoDesigner(QStringLiteral("varchar(40)")), TipoDeCampo::Outro);
        QCOMPARE(tipoDoDesigner(QStringLiteral("bigint(20)")), TipoDeCampo::Outro);
        QCOMPARE(legendaDoTipo(TipoDeCampo::Grande), legendaDoTipo(TipoDeCampo::Outro));
        QCOMPARE(TipoSql(TipoDeCampo::Outro), QString());
        QCOMPARE(tipoDaLegenda(QStringLiteral("Outro/Other")), TipoDeCampo::Outro);
    }

    void textosDosComandos()
    {
        // The whole statement is compared character by character, including the double space after
        // TABLE.
        QCOMPARE(comandoCriarTabela(QStringLiteral("Clientes")),
                 QStringLiteral(
                     "CREATE TABLE  `tabelora`.`Clientes` (`index` BIGINT( 20 ) NOT "
                     "NULL AUTO_INCREMENT PRIMARY KEY) ENGINE = InnoDB DEFAULT CHARSET=utf8mb4 "
                     "COLLATE=utf8mb4_unicode_ci"));
        // A backtick inside a name is doubled, so a`b is written `a``b`; the comma needs no change
        // inside the quotes.
        QCOMPARE(comandoCriarTabela(QStringLiteral("a`b"),
                                    {{QStringLiteral("Rua,_numero"), TipoDeCampo::Texto},
                                     {QStringLiteral("x`y"), TipoDeCampo::Hora}}),
                 QStringLiteral("CREATE TABLE  `tabelora`.`a``b` (`index` BIGINT( 20 ) NOT NULL "
                                "AUTO_INCREMENT PRIMARY KEY, `Rua,_numero` VARCHAR(255), `x``y` "
                                "TIME) ENGINE = InnoDB DEFAULT CHARSET=utf8mb4 "
                                "COLLATE=utf8mb4_unicode_ci"));
        QCOMPARE(comandoExcluirTabela(QStringLiteral("Clientes")),
                 QStringLiteral("DROP TABLE  `tabelora`.`Clientes`"));
        // The opening quote plus the doubled backtick make three in a row, and everything after
        // them stays part of one table name.
        QCOMPARE(comandoExcluirTabela(QStringLiteral("`; DROP TABLE x; --")),
                 QStringLiteral("DROP TABLE  `tabelora`.```; DROP TABLE x; --`"));
    }

    void chaveDeColuna()
    {
        QCOMPARE(chaveDeNomeDeColuna(QStringLiteral("AÇÃO")),
                 chaveDeNomeDeColuna(QStringLiteral("acao")));
        // The key folds more than NormalizarNome, which leaves Ñ as it is: here it becomes a plain
        // n, in lower case.
        QCOMPARE(chaveDeNomeDeColuna(QStringLiteral("Ñandu")), QStringLiteral("nandu"));
        QVERIFY(chaveDeNomeDeColuna(QStringLiteral("a_b")) !=
                chaveDeNomeDeColuna(QStringLiteral("ab")));
    }
};

TABELORA_TEST_MAIN(TesteEsquema)
#include "tst_esquema.moc"
