/*
 * Checks the filter that runs in memory against a real database server: the same random conditions
 * go through both, and the records, totals and group sums have to agree. Setup fills one table,
 * Oraculo, with 400 rows from a fixed seed and opens it as dados, while console, a second
 * connection, asks the server the same questions in SQL. condicaoAoAcaso() draws a field, an
 * operator and values, most of them typed out by valorAoAcaso() as a user would. The tests share
 * dados, so a filter left on by one is still on when the next begins.
 */
#include "agrupamento.h"
#include "bancodeteste.h"
#include "condicoes.h"
#include "datasetdobanco.h"
#include "mensagensroteirizadas.h"
#include "totais.h"
#include "valores.h"

#include <QLocale>
#include <QRandomGenerator>

namespace {

// marcador("cpf") gives COMMENT 'tabelora:{"tipo":"cpf"}' after a leading blank, ready to follow a
// column type. resto goes in raw before the closing brace, so it must bring its own comma, as the
// opcoes of Cor do.
QString marcador(const char* tipo, const QString& resto = {})
{
    return QStringLiteral(" COMMENT 'tabelora:{\"tipo\":\"%1\"%2}'")
        .arg(QLatin1String(tipo), resto);
}

// The same four texts as the opcoes of Cor in the table below. A colour added here alone would be
// stored in rows without being an option of the field.
const QStringList kCores{"Azul", "Verde", "Vermelho", "Amarelo"};

// A field of every type the filter reads, in the collation the program makes its tables with.
const QString kOraculo =
    QStringLiteral(
        "CREATE TABLE Oraculo (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, "
        "Nome VARCHAR(60), Obs TEXT, Qtd INT, Grande BIGINT, Valor DECIMAL(18,2), "
        "Moeda DECIMAL(15,2)%1, Pct DECIMAL(9,4)%2, Largo DECIMAL(30,4), Dia DATE, "
        "Hora TIME, Ativo TINYINT(1)%3, Cor VARCHAR(255)%4, Cpf CHAR(11)%5) "
        "DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci")
        .arg(marcador("moeda"), marcador("percentual"), marcador("simnao"),
             marcador("lista", QStringLiteral(",\"opcoes\":[\"Azul\",\"Verde\",\"Vermelho\","
                                              "\"Amarelo\"]")),
             marcador("cpf"));

// Words as Brazilians type them: cases, accents, blanks around, and the characters LIKE takes
// for patterns.
const QStringList kPalavras{"São Paulo", "sao paulo", "SÃO PAULO ", "Santos", "santos  ",
                            "Ação",      "acao",      "Açaí",       "João",   "joão",
                            "50%",       "a_b",       "a\\b",       "Ônibus", "onibus",
                            "Élio",      " Rio",      "rio",        "",       "  "};

// A fixed today keeps the runs repeatable: "hoje" or "mês passado" mean the same days in each run.
// The rows spread around it, from 300 days before (19/05/2025) to 199 days after (30/09/2026).
const QDate kHoje(2026, 3, 15);

// Writes a number with a dot between thousands and a decimal comma: brasileiro(1250, 2) gives
// "1.250,00".
QString brasileiro(double valor, int casas)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', casas);
}

}  // namespace

// The conditions evaluated in memory pass exactly the records the server's WHERE selects.
class TesteFiltro : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before the tests. The rows go in through console before dados opens the table,
    // and later tests count on exactly 400 of them. campos copies the fields in the order of
    // dados, so a field index is good for both; index 0 is the `index` column, which identifies
    // the records.
    void initTestCase()
    {
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(kOraculo));
        for (int i = 0; i < 400; ++i)
            inserirUmaLinha();
        dados.setTableName(QStringLiteral("Oraculo"));
        VERIFICA_BD(dados.open());
        for (int i = 0; i < dados.fieldCount(); ++i)
            campos.push_back(dados.field(i));
    }

    void operadoresPorTipo_data()
    {
        // The order inside these lists matters as well, because the test compares the whole list
        // of names that operadoresDo() leads to.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("operadores");
        QTest::newRow("texto") << "Nome"
                               << QStringList{"contém",        "não contém",  "é igual a",
                                              "começa com",    "termina com", "está vazio",
                                              "não está vazio"};
        QTest::newRow("moeda") << "Moeda" << QStringList{"=",     "≠",          ">",
                                                         "≥",     "<",          "≤",
                                                         "entre", "está vazio", "não está vazio"};
        QTest::newRow("sim/não") << "Ativo"
                                 << QStringList{"é Sim", "é Não", "está vazio", "não está vazio"};
        QTest::newRow("lista") << "Cor" << QStringList{"é um de", "está vazio", "não está vazio"};
    }
    void operadoresPorTipo()
    {
        // This local campo hides the member function campo(), which is why the index is looked up
        // through dados here.
        QFETCH(QString, campo);
        QFETCH(QStringList, operadores);
        QStringList vistos;
        for (const Operador o :
             FiltroDeCondicoes::operadoresDo(dados.field(dados.fieldIndex(campo)).tipo))
            vistos.append(FiltroDeCondicoes::nomeDoOperador(o));
        QCOMPARE(vistos, operadores);
    }

    // Random conditions of every field and operator, alone and in groups: zero differences.
    void comoOServidor()
    {
        // A fixed seed draws the same conditions in each run, so a difference that was reported
        // once can be reproduced.
        QRandomGenerator sorte(31);
        int comparados = 0;
        int algumPassa = 0;
        int recusados = 0;
        // The first 600 rounds have a single condition, so that a difference points at one field
        // and one operator. The other 900 have one to three groups of one to three conditions,
        // which tests how they combine.
        for (int rodada = 0; rodada < 1500; ++rodada) {
            FiltroDeCondicoes filtro;
            const int grupos = rodada < 600 ? 1 : 1 + int(sorte.bounded(3));
            for (int g = 0; g < grupos; ++g) {
                filtro.grupos.emplace_back();
                const int condicoes = rodada < 600 ? 1 : 1 + int(sorte.bounded(3));
                for (int c = 0; c < condicoes; ++c)
                    filtro.grupos.back().push_back(condicaoAoAcaso(sorte));
            }
            FiltroDeCondicoes::Sql sql;
            try {
                // sql() turns the typed values into bound ones and throws when the field cannot
                // take one of them. Both sides must then refuse, or the user would see a filter
                // accepted in one place and rejected in the other.
                sql = filtro.sql(campos, kHoje);
            } catch (const DbError&) {
                // A value the field cannot take: the records in memory refuse it as well.
                QVERIFY_THROWS_EXCEPTION(DbError, dados.setCondicoes(filtro, kHoje));
                ++recusados;
                continue;
            }
            // The values are bound to the placeholders of sql.condicao by position, so they have
            // to stay in the order sql() gave them.
            std::vector<BoundValue> valores(sql.valores.begin(), sql.valores.end());
            QList<int> doServidor;
            VERIFICA_BD({
                for (const BoundRow& linha :
                     console.select(QStringLiteral("SELECT `index` FROM Oraculo WHERE ") +
                                        sql.condicao + QStringLiteral(" ORDER BY `index`"),
                                    valores))
                    doServidor.append(linha[0]->toInt());
            });
            VERIFICA_BD(dados.setCondicoes(filtro, kHoje));
            QList<int> naMemoria;
            for (int i = 0; i < dados.recordCount(); ++i)
                naMemoria.append(dados.textAt(i, 0).toInt());
            // The server's list comes ordered by `index`, while nothing here relies on the order
            // dados keeps its records in. Sorting leaves a comparison of which records pass, and
            // of nothing else.
            std::sort(naMemoria.begin(), naMemoria.end());
            if (naMemoria != doServidor)
                QFAIL(qPrintable(QStringLiteral("%1\n%2\nservidor %3, memória %4")
                                     .arg(filtro.emPalavras(campos), sql.condicao)
                                     .arg(doServidor.size())
                                     .arg(naMemoria.size())));
            ++comparados;
            // Counts the rounds in which the server picked between 1 and 399 records. A filter
            // that passes nothing or everything would agree too easily to prove much.
            if (!doServidor.isEmpty() && doServidor.size() < 400)
                ++algumPassa;
        }
        // Each of the 1500 rounds is either refused or compared, so more than 1300 compared means
        // at most 199 refused. Without this bound, a change that made sql() refuse nearly
        // everything would still pass the test.
        QVERIFY(recusados > 0 && comparados > 1300);
        QVERIFY(algumPassa > 500);  // the conditions do pick records, not all or none
        VERIFICA_BD(dados.setCondicoes({}));
        QCOMPARE(dados.recordCount(), 400);
    }

    // The totals of the records the filter passes are the server's COUNT, SUM, MIN, MAX and
    // ROUND(AVG) of the same WHERE; a decimal wider than memory keeps as a number has none.
    void totaisComoOServidor()
    {
        QRandomGenerator sorte(7);
        const QStringList somados{"Qtd", "Grande", "Valor", "Moeda", "Pct"};
        for (int rodada = 0; rodada < 60; ++rodada) {
            FiltroDeCondicoes filtro;
            // Round 0 keeps the filter empty and so checks the totals of the whole table. The
            // condition text of an empty filter must therefore still be valid after WHERE.
            if (rodada > 0)
                filtro.grupos = {{condicaoAoAcaso(sorte)}};
            FiltroDeCondicoes::Sql sql;
            try {
                sql = filtro.sql(campos, kHoje);
            } catch (const DbError&) {
                // A refused value has no totals to compare, and comoOServidor() already checks
                // that both sides refuse it.
                continue;
            }
            VERIFICA_BD(dados.setCondicoes(filtro, kHoje));
            const Totais totais = dados.totais();
            QCOMPARE(totais.registros, qint64(dados.recordCount()));
            // Largo has no total because it is too wide, and Ativo has none although its column is
            // a number, since adding up yes and no means nothing to a user. The count of five
            // below shuts out `index` too.
            QVERIFY(!totais.doCampo(campo("Largo")));
            QVERIFY(!totais.doCampo(campo("Ativo")));
            QCOMPARE(totais.campos.size(), size_t(somados.size()));
            for (const QString& nome : somados) {
                const TotalDoCampo* total = totais.doCampo(campo(nome));
                QVERIFY(total);
                // The same number of places goes to ROUND on the server and to media() in memory,
                // so both averages are cut at the same digit.
                const int casas = campos[size_t(campo(nome))].casasDecimais;
                BoundRows servidor;
                std::vector<BoundValue> valores(sql.valores.begin(), sql.valores.end());
                // The condition is put in by the last arg(), so a percent sign inside it cannot be
                // taken for a place marker. When no value passes, SUM becomes 0 through COALESCE,
                // while MIN, MAX and AVG stay NULL.
                VERIFICA_BD(servidor = console.select(
                                QStringLiteral("SELECT COUNT(%1), COALESCE(SUM(%1), 0), MIN(%1), "
                                               "MAX(%1), ROUND(AVG(%1), %2) FROM Oraculo WHERE %3")
                                    .arg(nome)
                                    .arg(casas)
                                    .arg(sql.condicao),
                                valores));
                // Brings the server's text to the canonical form the totals use, so that trailing
                // zeros or the like make no difference. NULL becomes an empty text, which is what
                // minimo, maximo and media() must give when there is no value.
                const auto canonico = [](const BoundValue& v) {
                    return v ? valores::decimalCanonico(*v) : QByteArray();
                };
                const BoundRow& r = servidor.front();
                // valores leaves out the records where the field is NULL, as COUNT of a column
                // does; registros, checked above, counts all that pass.
                QCOMPARE(total->valores, r[0]->toLongLong());
                QCOMPARE(total->soma, canonico(r[1]));
                QCOMPARE(total->minimo, canonico(r[2]));
                QCOMPARE(total->maximo, canonico(r[3]));
                QCOMPARE(total->media(casas), canonico(r[4]));
            }
        }
        // A failed check returns before this line and leaves its filter on. That is why the tests
        // that need the whole table clear the filter themselves at their start.
        VERIFICA_BD(dados.setCondicoes({}));
    }

    // A summary by a field has the server's GROUP BY counts and sums, texts equal in the
    // collation in one group and dates by month or year; filtering by a group passes its
    // records.
    void agruparComoOServidor_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("periodo");
        QTest::addColumn<QString>("expressao");
        // An empty text is in the group of those without a value.
        QTest::newRow("texto") << "Nome" << int(Agrupamento::Periodo::Valor)
                               << "COALESCE(Nome, '')";
        QTest::newRow("inteiro") << "Qtd" << int(Agrupamento::Periodo::Valor) << "Qtd";
        QTest::newRow("lista") << "Cor" << int(Agrupamento::Periodo::Valor) << "Cor";
        QTest::newRow("sim/não") << "Ativo" << int(Agrupamento::Periodo::Valor) << "Ativo";
        // The year has to be part of the month's key: the rows run from May 2025 to September
        // 2026, so grouping by month number alone would merge May of both years.
        QTest::newRow("data por mês")
            << "Dia" << int(Agrupamento::Periodo::Mes) << "DATE_FORMAT(Dia, '%Y-%m')";
        QTest::newRow("data por ano") << "Dia" << int(Agrupamento::Periodo::Ano) << "YEAR(Dia)";
        QTest::newRow("moeda") << "Moeda" << int(Agrupamento::Periodo::Valor) << "Moeda";
    }
    void agruparComoOServidor()
    {
        QFETCH(QString, campo);
        QFETCH(int, periodo);
        QFETCH(QString, expressao);
        VERIFICA_BD(dados.setCondicoes({}));
        // The summary is taken under the empty filter and kept in resumo, because the loop below
        // changes the filter of dados for each group.
        const Agrupamento resumo = dados.agrupar(this->campo(campo), Agrupamento::Periodo(periodo));
        QStringList naMemoria;
        for (const Agrupamento::Grupo& g : resumo.grupos) {
            // A group becomes one line of text, its count followed by its sums, such as "12 3
            // 45.5". The group's own value is not part of the line; the filter by condicaoDo()
            // checks that side.
            QStringList partes{QString::number(g.registros)};
            for (const QByteArray& soma : g.somas)
                partes.append(QString::fromLatin1(soma));
            naMemoria.append(partes.join(u' '));
            // Filtering by the group passes exactly its records.
            VERIFICA_BD(dados.setCondicoes({{{resumo.condicaoDo(g, campos[size_t(resumo.campo)])}}},
                                           kHoje));
            QCOMPARE(dados.recordCount(), int(g.registros));
        }
        QStringList somas;
        // The columns are asked for in the order of resumo.somados, because the lines are compared
        // as text and the sums must stand in the same places. COALESCE gives 0 for a group whose
        // values are all NULL.
        for (const int s : resumo.somados)
            somas.append(QStringLiteral("COALESCE(SUM(%1), 0)").arg(campos[size_t(s)].nome));
        QStringList doServidor;
        VERIFICA_BD({
            for (const BoundRow& r :
                 console.select(QStringLiteral("SELECT COUNT(*), %1 FROM Oraculo GROUP BY %2")
                                    .arg(somas.join(QStringLiteral(", ")), expressao),
                                {})) {
                QStringList partes{QString::fromLatin1(*r[0])};
                for (size_t i = 1; i < r.size(); ++i)
                    partes.append(QString::fromLatin1(valores::decimalCanonico(*r[i])));
                doServidor.append(partes.join(u' '));
            }
        });
        // The order of the groups is not under test, so both lists are sorted before they are
        // compared.
        naMemoria.sort();
        doServidor.sort();
        QCOMPARE(naMemoria, doServidor);
        QVERIFY(resumo.grupos.size() > 1);
        VERIFICA_BD(dados.setCondicoes({}));
    }

    // "The filter in words" reads as the user wrote the conditions.
    void emPalavras()
    {
        // The outer list joins its groups with "ou" and the inner ones join their conditions with
        // "e". Values come out as typed, without being read: two of an Entre are joined by "e",
        // those of an EhUmDe by commas, and EhSim has none.
        const FiltroDeCondicoes filtro{
            {{{campo("Nome"), Operador::IgualA, {"São Paulo"}},
              {campo("Dia"), Operador::Entre, {"01/03/2026", "31/03/2026"}},
              {campo("Moeda"), Operador::Maior, {"1.000,00"}}},
             {{campo("Cor"), Operador::EhUmDe, {"Azul", "Verde"}},
              {campo("Ativo"), Operador::EhSim, {}}}}};
        QCOMPARE(filtro.emPalavras(campos),
                 QStringLiteral("Nome é igual a São Paulo e Dia entre 01/03/2026 e 31/03/2026 e "
                                "Moeda > 1.000,00 ou Cor é um de Azul, Verde e Ativo é Sim"));
    }

    // A value the field cannot take is refused, naming the field, and the records stay.
    void valorRecusado()
    {
        VERIFICA_BD(dados.setCondicoes({}));
        // The comma is the decimal sign here, so 1,234 has three decimal places where Valor keeps
        // two.
        const FiltroDeCondicoes filtro{{{{campo("Valor"), Operador::Maior, {"1,234"}}}}};
        const QString erro = textoDoErro([&] { dados.setCondicoes(filtro, kHoje); });
        QVERIFY2(erro.contains(QStringLiteral("Valor")), qPrintable(erro));
        // A refused filter must not be half applied: the records and the conditions both stay as
        // they were before the call.
        QCOMPARE(dados.recordCount(), 400);
        QVERIFY(dados.condicoes().vazio());
    }

private:
    int campo(const QString& nome) const { return dados.fieldIndex(nome); }

    // Draws from sorteDasLinhas, which goes on from row to row, so the 400 rows differ from each
    // other but are the same in each run.
    void inserirUmaLinha()
    {
        QRandomGenerator& s = sorteDasLinhas;
        // About one value in eight is NULL, in any column, so that the emptiness operators and the
        // handling of NULL in comparisons, totals and groups have rows to work on.
        const auto talvez = [&](const QString& valor) -> BoundValue {
            if (s.bounded(8) == 0)
                return std::nullopt;
            return valor.toUtf8();
        };
        const auto palavra = [&] { return kPalavras[int(s.bounded(kPalavras.size()))]; };
        // The order is that of the INSERT below. The ranges are small or coarse so that values
        // repeat and equality finds rows: Qtd runs from -5 to 5, Valor from -250.00 to 250.00 in
        // steps of 0.25, Pct from 0 to 1 in steps of 0.05. Grande goes past 32 bits, up to
        // 1000000000000 either way or nearly so, and Largo up to 2 followed by 18 zeros.
        const std::vector<BoundValue> valores{
            talvez(palavra()),
            talvez(palavra() + QLatin1Char(' ') + palavra()),
            talvez(QString::number(int(s.bounded(11)) - 5)),
            talvez(QString::number(qint64(s.bounded(2000)) * 1000000000LL - 999000000000LL)),
            talvez(QString::number((int(s.bounded(2001)) - 1000) / 4.0, 'f', 2)),
            talvez(QString::number(int(s.bounded(400)) * 12.5, 'f', 2)),
            talvez(QString::number(int(s.bounded(21)) / 20.0, 'f', 4)),
            talvez(QStringLiteral("%1.%2")
                       .arg(qint64(s.bounded(3)) * 1000000000000000000LL)
                       .arg(int(s.bounded(3)) * 5000, 4, 10, QLatin1Char('0'))),
            talvez(kHoje.addDays(int(s.bounded(500)) - 300).toString(Qt::ISODate)),
            talvez(QTime(int(s.bounded(24)), int(s.bounded(4)) * 15).toString(Qt::ISODate)),
            talvez(QString::number(s.bounded(2))),
            talvez(kCores[int(s.bounded(kCores.size()))]),
            talvez(s.bounded(2) ? QStringLiteral("12345678909") : QStringLiteral("98765432100")),
        };
        // `index` is left out, so the server numbers the rows.
        console.execute(QStringLiteral("INSERT INTO Oraculo (Nome, Obs, Qtd, Grande, Valor, "
                                       "Moeda, Pct, Largo, Dia, Hora, Ativo, Cor, Cpf) VALUES "
                                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        valores);
    }

    // A value as a user types it for the field.
    QString valorAoAcaso(QRandomGenerator& s, const Campo& c) const
    {
        // Most cases draw from the same range as inserirUmaLinha(), so the conditions have a fair
        // chance to match, but write the value in the user's notation instead of the server's.
        switch (c.tipo) {
            case TipoDeCampo::Texto:
            case TipoDeCampo::TextoLongo: {
                // The last two entries of kPalavras, the empty one and the blanks, are left out of
                // the draw.
                const QString p = kPalavras[int(s.bounded(kPalavras.size() - 2))];
                const int inicio = int(s.bounded(qMax(1, int(p.size()))));
                // One time in three the whole word, otherwise a piece of one to four characters
                // from anywhere in it: "Santos" from position 2 can give "ntos". A piece may still
                // be a lone blank, as from " Rio".
                return s.bounded(3) == 0 ? p : p.mid(inicio, 1 + int(s.bounded(4)));
            }
            case TipoDeCampo::Inteiro:
                return QString::number(int(s.bounded(11)) - 5);
            case TipoDeCampo::Grande:
                return QString::number(qint64(s.bounded(2000)) * 1000000000LL - 999000000000LL);
            case TipoDeCampo::Decimal:
                // One time in four a number with 19 digits before the comma, more than the 16 that
                // Valor, a DECIMAL(18,2), can hold.
                return s.bounded(4) == 0 ? QStringLiteral("1000000000000000000,5")
                                         : brasileiro((int(s.bounded(2001)) - 1000) / 4.0, 2);
            case TipoDeCampo::Moeda:
                return QStringLiteral("R$ ") + brasileiro(int(s.bounded(400)) * 12.5, 2);
            case TipoDeCampo::Percentual:
                // Typed as a percentage where the row holds a fraction: a draw of 7 is "35" here
                // and 0.3500 in the table.
                return brasileiro(int(s.bounded(21)) * 5, 0);
            case TipoDeCampo::Data: {
                static const QStringList relativas{"hoje", "este mês", "mês passado", "este ano"};
                if (s.bounded(3) == 0)
                    return relativas[int(s.bounded(relativas.size()))];
                return kHoje.addDays(int(s.bounded(500)) - 300)
                    .toString(QStringLiteral("dd/MM/yyyy"));
            }
            case TipoDeCampo::Hora:
                return QTime(int(s.bounded(24)), int(s.bounded(4)) * 15)
                    .toString(QStringLiteral("HH:mm"));
            case TipoDeCampo::Cpf:
                // Either a whole number with its punctuation or a piece of one. The rows hold bare
                // digits, and 7654 occurs inside 98765432100.
                return s.bounded(2) ? QStringLiteral("123.456.789-09") : QStringLiteral("765.4");
            case TipoDeCampo::Lista:
                // Lower case, so "azul" has to find the stored "Azul".
                return kCores[int(s.bounded(kCores.size()))].toLower();
            default:
                return {};
        }
    }

    Condicao condicaoAoAcaso(QRandomGenerator& s) const
    {
        Condicao c;
        // Starts at 1 to pass over `index`: with 14 fields the draw gives 1 to 13.
        c.campo = 1 + int(s.bounded(int(campos.size()) - 1));
        const Campo& campo = campos[size_t(c.campo)];
        if (campo.nome == QLatin1String("Largo")) {
            // Wider than memory keeps as a number: read by the server's text, not by typing.
            c.operador = s.bounded(2) ? Operador::Maior : Operador::Igual;
            c.valores = {s.bounded(2) ? QStringLiteral("1000000000000000000,5")
                                      : QStringLiteral("1.000.000.000.000.000.000")};
            return c;
        }
        const auto operadores = FiltroDeCondicoes::operadoresDo(campo.tipo);
        c.operador = operadores[size_t(s.bounded(int(operadores.size())))];
        const int quantos = FiltroDeCondicoes::valoresDo(c.operador);
        // valoresDo() is negative for an operator that takes a free number of values. The limit is
        // then drawn again at each turn of the loop, which still gives one to three: the first
        // turn passes with any draw, the second needs 2 or 3, the third needs 3, and a fourth
        // cannot happen.
        for (int i = 0; i < (quantos < 0 ? 1 + int(s.bounded(3)) : quantos); ++i)
            c.valores.append(valorAoAcaso(s, campo));
        return c;
    }

    Connection console{configuracaoDeTeste()};
    // Members are built in the order they are declared, so conexao must stay above dados, which is
    // built on it and destroyed before it.
    Connection conexao{configuracaoDeTeste()};
    DatasetDoBanco dados{conexao};
    std::vector<Campo> campos;
    QRandomGenerator sorteDasLinhas{20261220};
};

TABELORA_TEST_MAIN(TesteFiltro)
#include "tst_filtro.moc"
