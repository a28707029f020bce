/*
 * Checks how delimited text files are read, typed, searched, imported and exported, mostly against
 * a live database. The usual path goes from a dataset opened on a table, through camposDe, into an
 * Importacao that parses the bytes; conferir then sorts lines into valid and refused, and importar
 * writes the valid ones. Export runs the other way, from the dataset to a file that is compared
 * byte by byte or read back. The tests share one connection, console, and start from a freshly
 * created Pessoas table. Those that block, cut or kill links open further connections, so that
 * console stays able to look at the result.
 */
#include "bancodeteste.h"
#include "datasetdobanco.h"
#include "esperacomacao.h"
#include "exportacao.h"
#include "importacao.h"
#include "importar.h"
#include "ligacaocortavel.h"
#include "linhasguardadas.h"
#include "mensagensroteirizadas.h"
#include "planilha.h"
#include "servidordescartavel.h"
#include "tabledataset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <thread>

namespace {

// The tests name fields by their position here: 0 is the key, 1 Nome, 2 Saldo, 3 Nascimento, 4
// Chegada and 5 Idade, so a change of column order breaks lists such as {1, 5}. The key is
// back-quoted because INDEX is a reserved word. InnoDB is needed because several tests count on a
// transaction being rolled back.
const QString kPessoas = QStringLiteral(
    "CREATE TABLE Pessoas (`index` BIGINT(20) NOT NULL AUTO_INCREMENT PRIMARY KEY, "
    "Nome VARCHAR(255), Saldo DECIMAL(18,2), Nascimento DATE, Chegada TIME, Idade INT(11)) "
    "ENGINE=InnoDB");

// The server's own answer to a text search: LIKE over the text each field shows.
const QString kComoAparece[] = {
    QStringLiteral("LOWER(Nome)"),
    QStringLiteral("REPLACE(CAST(Saldo AS CHAR), '.', ',')"),
    QStringLiteral("DATE_FORMAT(Nascimento, '%d/%m/%Y')"),
    QStringLiteral("TIME_FORMAT(Chegada, '%H:%i:%s')"),
    QStringLiteral("CAST(Idade AS CHAR)"),
};

// Puts the text between two % so that LIKE finds it anywhere in a field. A % or _ typed by the
// user is left as it is and keeps working as a wildcard: "50%" becomes "%50%%", while a single
// backslash becomes "%\\%".
QByteArray padraoDoServidor(QString texto)
{
    // The backslash is LIKE's escape character: doubled, it stands for itself.
    return (QLatin1Char('%') + texto.replace(QLatin1Char('\\'), QStringLiteral("\\\\")) +
            QLatin1Char('%'))
        .toUtf8();
}

// Asks the server for the keys of the matching records. The condition is spliced into the
// statement, whereas the pattern is bound, so `vezes` must equal the number of question marks in
// `onde`. The order by key makes the list comparable with chavesVisiveis. The value is
// dereferenced without a test because a primary key is never NULL.
QList<qlonglong> chavesDoServidor(Connection& conexao, const QString& onde, int vezes,
                                  const QByteArray& padrao)
{
    QList<qlonglong> chaves;
    for (const BoundRow& linha : conexao.select(
             QStringLiteral("SELECT `index` FROM Pessoas WHERE %1 ORDER BY `index`").arg(onde),
             std::vector<BoundValue>(size_t(vezes), padrao)))
        chaves.append(linha[0]->toLongLong());
    return chaves;
}

// Gives the keys of the records the dataset shows at the moment, in its own order, read from field
// 0. Comparing this with chavesDoServidor therefore checks the order of the records as well as
// which ones were found.
QList<qlonglong> chavesVisiveis(const TableDataset& dados)
{
    QList<qlonglong> chaves;
    for (int i = 0; i < dados.recordCount(); ++i)
        chaves.append(dados.textAt(i, 0).toLongLong());
    return chaves;
}

// Collects the fields in dataset order, key included, so an index into the result is also the
// field's position in the dataset. Importacao reports its matches by these positions: Saldo is 2.
std::vector<Campo> camposDe(const TableDataset& dados)
{
    std::vector<Campo> campos;
    for (int i = 0; i < dados.fieldCount(); ++i)
        campos.push_back(dados.field(i));
    return campos;
}

// Waits, up to ten seconds, until a statement that starts as `comeco` (a LIKE pattern) waits for
// a table held by another transaction.
bool aguardarNoServidor(const QString& comeco, Connection* conexao = nullptr)
{
    Connection propria(configuracaoDeTeste());
    Connection& usada = conexao ? *conexao : propria;
    // The pause alone adds up to ten seconds, 1000 rounds of 10 ms; the time the queries take
    // comes on top.
    for (int i = 0; i < 1000; ++i) {
        // The text alone would not do, since a statement that is already running shows the same
        // INFO. The state is what proves that it is queued behind a metadata lock, and it also
        // keeps this query from finding itself.
        if (!usada
                 .select(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE INFO "
                                        "LIKE ? AND STATE LIKE 'Waiting for table metadata%'"),
                         {comeco.toUtf8()})
                 .empty())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Running out of time is reported, not thrown, so each caller decides whether that fails the
    // test or merely ends the wait.
    return false;
}

// A file that can't be opened gives the same empty array as an empty file. The tests expect some
// content from each file they read, so either case shows up as a failed comparison.
QByteArray lerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

}  // namespace

// Qt Test runs the private slots as tests, and one whose name has a twin ending in _data runs once
// for each row the twin adds. init comes before each of those runs, so a row never meets the
// records of the row before it.
class TestePlanilha : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The CREATE has no IF NOT EXISTS, so the emptying must come first and take the previous
    // Pessoas away. The same goes for the extra tables some tests create, such as Codigos, which
    // is created again for each row of its test.
    void init()
    {
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(console.execute(kPessoas));
    }

    // Files as offices have them: the separator found, quotes spanning lines, either encoding.
    void leituraDoArquivo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QList<QStringList>>("linhas");
        // The expected fields hold neither the byte order mark nor a carriage return: a mark left
        // in place would become part of the first column's name, and a CR part of the last value.
        QTest::newRow("ponto e vírgula, marca, CRLF")
            << QByteArray("\xEF\xBB\xBFNome;Saldo\r\nJo\xC3\xA3o;1,50\r\n") << ";"
            << QList<QStringList>{{"Nome", "Saldo"}, {"João", "1,50"}};
        // Three rules meet here: a separator inside quotes doesn't split the field, a doubled
        // quote stands for one, and a separator at the end of a line opens one more field, so
        // "Bia," has two fields and not one.
        QTest::newRow("vírgula, aspas com quebra de linha e aspas dobradas")
            << QByteArray("Nome,Obs\n\"Silva, Ana\",\"linha 1\nlinha \"\"2\"\"\"\nBia,\n") << ","
            << QList<QStringList>{
                   {"Nome", "Obs"}, {"Silva, Ana", "linha 1\nlinha \"2\""}, {"Bia", ""}};
        // The header has two tabs and one semicolon, and the tab is expected to win, leaving "c;d"
        // whole. The last line has no line break after it and must still be read.
        QTest::newRow("tabulação") << QByteArray("a\tb\tc;d\n1\t2\t3;4") << "\t"
                                   << QList<QStringList>{{"a", "b", "c;d"}, {"1", "2", "3;4"}};
        // The length is given because the bytes contain zeros, at the first of which a plain C
        // string would end. In "\0001" the octal escape takes three digits at most, so it is a
        // zero byte followed by the character 1. The 36 bytes are the two of the mark and 17
        // characters of two bytes each.
        QTest::newRow("UTF-16 com marca")
            << QByteArray("\xFF\xFEN\0o\0m\0e\0\t\0P\0r\0e\0\xE7\0o\0\r\0\n\0A\0n\0a\0\t\0001\0",
                          36)
            << "\t" << QList<QStringList>{{"Nome", "Preço"}, {"Ana", "1"}};
        QTest::newRow("Windows-1252") << QByteArray("Nome;Pre\xE7o\nJos\xE9;\x80 5\n") << ";"
                                      << QList<QStringList>{{"Nome", "Preço"}, {"José", "€ 5"}};
        // Only the bytes that are not UTF-8 are read as Windows-1252: the other lines stay right.
        QTest::newRow("UTF-8 com bytes soltos de Windows-1252")
            << QByteArray(
                   "Nome;Obs\nJo\xC3\xA3o;caf\xE9 \xF0\x9F\x98\x80\n"
                   "Concei\xC3\xA7\xC3\xA3o;\x93ok\x94\n")
            << ";"
            << QList<QStringList>{{"Nome", "Obs"}, {"João", "café 😀"}, {"Conceição", "“ok”"}};
        // C0 AF is an overlong form, ED A0 80 encodes a surrogate and the closing C3 lacks its
        // second byte, so none of them is valid UTF-8. Each of those bytes is read on its own as
        // Windows-1252, C0 as À and AF as ¯, while the well-formed ã in the same line is kept. The
        // header has no separator at all, and ";" is expected then.
        QTest::newRow("UTF-8 longo demais, substituto e cortado no fim")
            << QByteArray("Nome\n\xC0\xAF|\xED\xA0\x80|S\xC3\xA3o Jo\xC3") << ";"
            << QList<QStringList>{{"Nome"}, {"À¯|í\u00A0€|São JoÃ"}};
    }
    void leituraDoArquivo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separador);
        QFETCH(QList<QStringList>, linhas);
        // The converted bytes need a name of their own: `texto` is only a view into them and the
        // reader works on that view, so `utf8` has to live until the last line is read. The mark
        // is taken off after the conversion, before the separator is looked for.
        const QByteArray utf8 = planilha::emUtf8(bytes);
        const QByteArrayView texto = planilha::semMarca(utf8);
        QCOMPARE(planilha::separadorProvavel(texto), separador.front());
        planilha::Leitor leitor(texto, separador.front());
        QList<QStringList> lidas;
        QStringList campos;
        int linha = 0;
        // The reader returns false once nothing is left. A line break at the end of the file must
        // not produce one more, empty line, which the expected lists would show.
        while (leitor.proxima(campos, linha))
            lidas.append(campos);
        QCOMPARE(lidas, linhas);
    }

    // A text a spreadsheet would take for a formula goes out behind an apostrophe, one that is
    // apostrophes before such a text behind one more, and each comes back exactly as it was.
    void textosQueParecemFormulas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("noArquivo");
        QTest::newRow("igual") << "=1+1" << QByteArray("'=1+1");
        // The apostrophe goes inside the quotes, as the first character of the field, because it
        // is part of the value written. The field is quoted only for the quotes it contains, and
        // those are doubled.
        QTest::newRow("hiperlink")
            << "=HYPERLINK(\"http://x\")" << QByteArray("\"'=HYPERLINK(\"\"http://x\"\")\"");
        QTest::newRow("mais") << "+55 11 5555-0000" << QByteArray("'+55 11 5555-0000");
        QTest::newRow("menos") << "-2+3" << QByteArray("'-2+3");
        QTest::newRow("arroba") << "@SUM(A1)" << QByteArray("'@SUM(A1)");
        QTest::newRow("tabulação") << "\tx" << QByteArray("'\tx");
        // A carriage return forces quotes, since it would otherwise be taken for the end of the
        // line. The tab in the row before needs none, the separator being ";".
        QTest::newRow("retorno") << "\rx" << QByteArray("\"'\rx\"");
        // Without the extra apostrophe, "'=x" would be written just like an escaped "=x", and
        // reading would give "=x" back. One more on writing and one less on reading keep the two
        // apart.
        QTest::newRow("apóstrofo e igual") << "'=x" << QByteArray("''=x");
        QTest::newRow("dois apóstrofos e menos") << "''-x" << QByteArray("'''-x");
        // Apostrophes count only when a formula character follows them. Here, and in the next row,
        // nothing is added, so nothing may be taken away on reading either.
        QTest::newRow("apóstrofo e texto") << "'abc" << QByteArray("'abc");
        QTest::newRow("só apóstrofos") << "''" << QByteArray("''");
        QTest::newRow("igual no meio") << "a=b" << QByteArray("a=b");
    }
    void textosQueParecemFormulas()
    {
        QFETCH(QString, texto);
        QFETCH(QByteArray, noArquivo);
        QByteArray linha;
        Campo campo;
        campo.tipo = TipoDeCampo::Texto;
        // The value takes the two steps an exported field goes through: textoNoArquivo adds the
        // apostrophe where one is needed, then acrescentarCampo applies the quotes. The order
        // matters, for the apostrophe must end up within the quotes.
        planilha::acrescentarCampo(linha, planilha::textoNoArquivo(campo, texto));
        QCOMPARE(linha, noArquivo);
        planilha::Leitor leitor(linha, QLatin1Char(';'));
        QStringList campos;
        int numero = 0;
        QVERIFY(leitor.proxima(campos, numero));
        QCOMPARE(campos, QStringList{texto});
        // A number is a number to a spreadsheet, never a formula.
        campo.tipo = TipoDeCampo::Inteiro;
        QCOMPARE(planilha::textoNoArquivo(campo, QStringLiteral("-5")), QStringLiteral("-5"));
        campo.tipo = TipoDeCampo::Moeda;
        campo.casasDecimais = 2;
        // The value comes in with a decimal point, as the database gives it, and goes out with a
        // comma. The leading minus gets no apostrophe because the field is an amount; the same
        // characters in a text field would get one.
        QCOMPARE(planilha::textoNoArquivo(campo, QStringLiteral("-5.00")), QStringLiteral("-5,00"));
    }

    // A spreadsheet program that evaluates formulas as it opens a file finds none in an export:
    // every text comes in as a text, every number as a number.
    void exportacaoAbertaSemFormulas()
    {
        // The spreadsheet program is optional: on a machine without it the test is skipped instead
        // of failing.
        const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (soffice.isEmpty())
            QSKIP("sem o LibreOffice (pacote libreoffice-calc-nogui)");
        // The quotes pass through two layers of escaping: the C++ literal leaves \" in the
        // statement, which the server reads as a plain quote. The stored name is thus a complete
        // formula with two arguments.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Pessoas (Nome, Idade) VALUES ('=1+1', -5), ('@SUM(1;2)', 1), "
            "('=HYPERLINK(\\\"http://x.example/?\\\"&A1;\\\"ver\\\")', 2), ('+1+1', 3), ('-1+1', "
            "4)")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("pessoas.csv"));
        std::atomic<qint64> feitos = 0;
        std::atomic<bool> cancelado = false;
        QCOMPARE(Exportacao::exportar(dados, {1, 5}, arquivo, feitos, cancelado).como,
                 Exportacao::Desfecho::Gravado);
        QProcess calc;
        calc.setWorkingDirectory(pasta.path());
        // Both output channels are merged so that the failure message below can show whatever the
        // program printed, errors included.
        calc.setProcessChannelMode(QProcess::MergedChannels);
        // ";" between fields, quotes, UTF-8, from the first line, formulas evaluated.
        calc.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("-env:UserInstallation=file://") + pasta.path() +
                                 QStringLiteral("/perfil"),
                             QStringLiteral("--infilter=CSV:59,34,76,1,,0,false,true,false,false,"
                                            "false,-1,true"),
                             QStringLiteral("--convert-to"), QStringLiteral("fods"),
                             QStringLiteral("pessoas.csv")});
        // A program that fails to start also ends here, as waitForFinished returns false for it.
        // The limit is two minutes.
        QVERIFY(calc.waitForFinished(120000));
        const QByteArray saida = calc.readAll();
        const QByteArray planilha = lerArquivo(pasta.filePath(QStringLiteral("pessoas.fods")));
        QVERIFY2(!planilha.isEmpty(), saida.constData());
        QVERIFY2(!planilha.contains("table:formula"), planilha.constData());
        // Seven text cells are expected, the two column names plus the five names. The next check
        // adds the five ages as numbers. Together they show that no cell was dropped or changed
        // kind, which the absence of formulas alone would not prove.
        QCOMPARE(planilha.count("office:value-type=\"string\""), 2 + 5);
        QCOMPARE(planilha.count("office:value-type=\"float\""), 5);
    }

    // The type proposed for a column fits every value in it; what would lose anything is text.
    void tipoProposto_data()
    {
        QTest::addColumn<QString>("separador");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("legenda");
        // An empty value says nothing against a type, so the column is still proposed as integers.
        QTest::newRow("inteiros") << ";" << QStringList{"1", "-20", "", "300"}
                                  << "Número Inteiro/Integer";
        QTest::newRow("zeros à esquerda são um código")
            << ";" << QStringList{"007", "1"} << "Texto/Text";
        // 3000000000 is above 2147483647, the largest value of a signed 32-bit integer, so the
        // column moves up to the decimal type.
        QTest::newRow("além do Inteiro")
            << ";" << QStringList{"3000000000"} << "Número Decimal/Decimal";
        QTest::newRow("vírgula decimal")
            << ";" << QStringList{"1,5", "2", "1.234,56"} << "Número Decimal/Decimal";
        // Where ";" separates the fields, the comma is the decimal sign and a dot may only group
        // thousands. "1.5" is not such a group and stays text, while "1.234,56" above is a number.
        // In a file separated by commas the dot takes the decimal role, as the next row shows.
        QTest::newRow("ponto num arquivo de ponto e vírgula")
            << ";" << QStringList{"1.5"} << "Texto/Text";
        QTest::newRow("ponto num arquivo de vírgulas")
            << "," << QStringList{"1.5", "2"} << "Número Decimal/Decimal";
        QTest::newRow("três casas") << ";" << QStringList{"1,505"} << "Texto/Text";
        QTest::newRow("datas") << ";" << QStringList{"25/12/2020", ""} << "Data/Date";
        QTest::newRow("horas") << ";" << QStringList{"08:30", "17:45:10"} << "Hora/Time";
        QTest::newRow("misturado") << ";" << QStringList{"abc", "1"} << "Texto/Text";
        QTest::newRow("vazia") << ";" << QStringList{""} << "Texto/Text";
        QTest::newRow("reais") << ";" << QStringList{"R$ 59,80", "R$ 1.234,00"} << "Moeda/Currency";
        QTest::newRow("percentuais") << ";" << QStringList{"12,5%", "3 %"} << "Percentual/Percent";
        QTest::newRow("cpfs") << ";" << QStringList{"529.982.247-25", "11144477735"} << "CPF";
        // One value with a wrong check digit is enough to make the whole column text; a majority
        // of valid ones doesn't decide the type.
        QTest::newRow("cpf inválido é texto")
            << ";" << QStringList{"529.982.247-25", "529.982.247-24"} << "Texto/Text";
        QTest::newRow("cnpj") << ";" << QStringList{"12.ABC.345/01DE-35"} << "CNPJ";
        QTest::newRow("ceps") << ";" << QStringList{"01310-100", "20040-002"} << "CEP";
        QTest::newRow("telefones")
            << ";" << QStringList{"(11) 98765-4321", "(21) 3456-7890"} << "Telefone/Phone";
        QTest::newRow("e-mails") << ";" << QStringList{"a@b.com.br", "c@d.com"} << "E-mail";
        QTest::newRow("sim e não") << ";" << QStringList{"Sim", "não", "S"} << "Sim/Não/Yes/No";
        // A column of 0 and 1 could be read as yes or no as well, and here the number wins. Words
        // such as "Sim" or "S" are needed for the other type.
        QTest::newRow("zeros e uns são números")
            << ";" << QStringList{"0", "1"} << "Número Inteiro/Integer";
    }
    void tipoProposto()
    {
        QFETCH(QString, separador);
        QFETCH(QStringList, valores);
        QFETCH(QString, legenda);
        // A file of two columns, the second one's values quoted.
        QByteArray arquivo = "Outro" + separador.toUtf8() + "Campo\n";
        // Quoting the values keeps one that contains the separator in a single field, as the
        // column count must stay at two. The unquoted first column gives the header a separator to
        // be recognised by, since camposPropostos receives nothing but the bytes.
        for (const QString& valor : valores)
            arquivo += "x" + separador.toUtf8() + "\"" + valor.toUtf8() + "\"\n";
        const auto propostos = planilha::camposPropostos(arquivo);
        QCOMPARE(propostos.back().nome, QStringLiteral("Campo"));
        QCOMPARE(legendaDoTipo(propostos.back().tipo), legenda);
    }

    // The search over the records held finds exactly what the server's LIKE finds, for one
    // field and for every field.
    void pesquisaComoOServidor()
    {
        // The names come in near pairs that differ by accent, case, ligature or one character, so
        // that a search folding letters differently from the server's collation finds one record
        // too many or too few.
        const QStringList nomes = {
            "João",  "joao",    "JOÃO DA SILVA", "Conceição", "conceicao", "Ação",
            "acao",  "50% off", "50 off",        "a_b",       "axb",       "ab",
            "c:\\d", "Ü ber",   "Ångström",      "😀 feliz",   "🎉",         "Ana Luíza",
            "Luiza", "Straße",  "ÆGIR",          "aegir",     "Ñandú",     "O'Neil",
        };
        // The other fields are derived from the position: for i = 9 the record gets Saldo 103.50,
        // Chegada 9:09:00 and Idade 63. The amounts run from -900.00 upwards, so both signs occur.
        for (qsizetype i = 0; i < nomes.size(); ++i)
            VERIFICA_BD(console.execute(
                QStringLiteral("INSERT INTO Pessoas (Nome, Saldo, Nascimento, Chegada, Idade) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {nomes[i].toUtf8(), QByteArray::number(i * 111.5 - 900, 'f', 2),
                 QStringLiteral("20%1-0%2-1%3").arg(i % 10).arg(i % 9 + 1).arg(i % 10).toUtf8(),
                 QStringLiteral("%1:0%2:00").arg(i % 24).arg(i % 10).toUtf8(),
                 QByteArray::number(i * 7)}));
        // LIKE on NULL is never true, not even for the pattern "%%" that the empty text turns
        // into. The search over the records held has to leave this record out in the same way.
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Pessoas (Nome) VALUES (NULL)")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        dados.setFiltered(true);

        // Some texts can match only what a field shows and not what is stored: "1,5" is found in
        // the amount 1441.50 because it appears as 1441,50, and "/0" needs a date written with
        // slashes. The wildcards are there because the search must treat them as the server does.
        const QStringList textos = {
            "joão", "JOAO", "ç", "Ç", "ã", "a%o", "a_b", "_",  "%",   "\\", "50%", "😀", "lu", "å",
            "u",    "ss",   "ß", "æ", "ñ", "'",   "",    "zz", "1,5", "/0", ":0",  "-", "00", ",50",
        };
        QString todos;
        // Joins the five expressions with OR, each with a question mark of its own, which is why
        // the pattern is bound five times below. The expressions stand in the order of fields 1 to
        // 5, the ones given to setPesquisa for the same search.
        for (const QString& expressao : kComoAparece)
            todos += (todos.isEmpty() ? QString() : QStringLiteral(" OR ")) + expressao +
                     QStringLiteral(" LIKE ?");
        for (const QString& texto : textos) {
            VERIFICA_BD(dados.setPesquisa({1}, texto));
            QList<qlonglong> doServidor;
            VERIFICA_BD(doServidor = chavesDoServidor(console, QStringLiteral("LOWER(Nome) LIKE ?"),
                                                      1, padraoDoServidor(texto)));
            QVERIFY2(chavesVisiveis(dados) == doServidor,
                     qPrintable(QStringLiteral("Nome: ") + texto));

            VERIFICA_BD(dados.setPesquisa({1, 2, 3, 4, 5}, texto));
            VERIFICA_BD(doServidor = chavesDoServidor(console, todos, 5, padraoDoServidor(texto)));
            QVERIFY2(chavesVisiveis(dados) == doServidor,
                     qPrintable(QStringLiteral("todos: ") + texto));
        }
    }

    // A large file is checked in pieces on several threads: quoted line breaks and stray quotes
    // never move a piece's edge into a field, and every refusal keeps its line of the file.
    void arquivoGrandeEmPedacos()
    {
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        QByteArray arquivo = "Nome;Idade\n";
        int linhaDoArquivo = 1;
        QList<int> esperadas;
        for (int i = 0; i < 90000; ++i) {
            // This case comes first, so a number fitting both conditions, such as 5999, gives a
            // quoted record and no refusal. Each such record takes two lines of the file, which is
            // why the counter grows by two.
            if (i % 7 == 0) {
                arquivo += "\"Tela 5\"\" e\nnova linha\";" + QByteArray::number(i % 90) + "\n";
                linhaDoArquivo += 2;
            } else if (i % 1000 == 999) {
                arquivo += "Fulano " + QByteArray::number(i) + " 5\";abc\n";
                esperadas.append(++linhaDoArquivo);
            } else {
                arquivo +=
                    "Fulano " + QByteArray::number(i) + ";" + QByteArray::number(i % 90) + "\n";
                ++linhaDoArquivo;
            }
        }
        Importacao importacao(arquivo, camposDe(dados), QStringLiteral("index"));
        // Guards the test's own premise: a file of 1 MiB or less would not be the large one meant
        // here.
        QVERIFY(importacao.tamanho() > (1 << 20));
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        importacao.conferir(lido, cancelado);
        // Progress is counted in bytes and has to end exactly at the file's size, with no piece
        // counted twice or left out.
        QCOMPARE(lido.load(), importacao.tamanho());
        QCOMPARE(importacao.linhas(), 90000);
        QList<int> vistas;
        for (const Importacao::Recusa& r : importacao.recusas())
            vistas.append(r.linha);
        // The lists are compared in order, so the refusals found by different threads must come
        // out sorted by their place in the file.
        QCOMPARE(vistas, esperadas);
        QCOMPARE(importacao.recusas().front().texto, QStringLiteral("abc"));
    }

    // The valid lines of a file's pieces, joined in order, give back every value as it was kept,
    // NULL apart from empty, sizes of one byte and more, and each line's origin, across the
    // blocks a piece of many lines fills.
    void linhasGuardadasEmPartes()
    {
        using Valores = std::vector<std::optional<QByteArray>>;
        // The lengths 126, 127 and 300 lie on both sides of what a short length can express, and
        // an empty value stands near a NULL because the two must not be confused.
        std::vector<Valores> linhas = {
            {QByteArray("Ana"), std::nullopt},
            {QByteArray(""), QByteArray(300, 'x')},
            {QByteArray(126, 'a'), QByteArray(127, 'b')},
            {std::nullopt, QByteArray("Conceição 😀")},
        };
        QList<int> origens = {2, 5, 6, 9};
        // The argument is the number of values in a line, and the objects joined later all have
        // the same. `vazia` stays empty on purpose, as a piece of a file may have no valid line.
        LinhasGuardadas juntas(2), segunda(2), vazia(2), terceira(2), muitas(2);
        juntas.acrescentar(linhas[0], 2);
        segunda.acrescentar(linhas[1], 5);
        segunda.acrescentar(linhas[2], 6);
        terceira.acrescentar(linhas[3], 9);
        for (int i = 0; i < 20000; ++i) {
            // The second value runs through the lengths 0 to 199 again and again, so short, long
            // and empty ones end up at varying places within the blocks.
            linhas.push_back({QByteArray::number(i), QByteArray(i % 200, 'z')});
            origens.append(100 + i);
            muitas.acrescentar(linhas.back(), origens.back());
        }
        // The order of this list is the order of the lines afterwards. Each part is moved from, so
        // none of them is read again; everything below looks at `juntas` alone.
        for (LinhasGuardadas* parte : {&segunda, &vazia, &terceira, &muitas})
            juntas.juntar(std::move(*parte));
        QCOMPARE(juntas.quantas(), int(linhas.size()));
        LinhasGuardadas::Leitura leitura(juntas);
        QList<int> vistas;
        for (size_t l = 0; l < linhas.size(); ++l) {
            // The reading has no notion of a line: it hands out one value after another, so
            // exactly two must be taken for each line to stay in step. Presence is compared before
            // content, because a NULL has nothing to dereference.
            for (const std::optional<QByteArray>& esperado : linhas[l]) {
                const std::optional<QByteArrayView> lido = leitura.proximo();
                QCOMPARE(lido.has_value(), esperado.has_value());
                if (lido)
                    QCOMPARE(lido->toByteArray(), *esperado);
            }
            vistas.append(juntas.origem(int(l)));
        }
        QCOMPARE(vistas, origens);
    }

    // Awkward values go out to a file and come back into an empty copy exactly as they were.
    void idaEVolta()
    {
        // The values sit at the limits of their types: 9999999999999999.99 is the largest
        // DECIMAL(18,2), and the ages include both ends of INT. Amounts of 18 digits would be
        // altered by a passage through a double, so they reveal any such conversion.
        VERIFICA_BD(console.execute(QStringLiteral(
            "INSERT INTO Pessoas (Nome, Saldo, Nascimento, Chegada, Idade) VALUES "
            "('Conceição; \"Ana\" 😀', -1234567890123456.78, '1999-12-31', '23:59:59', -5),"
            "('linha 1\\nlinha 2\\r\\nlinha 3', 0.05, '2000-02-29', '00:00:00', 0),"
            "(' espaços ', 9999999999999999.99, NULL, NULL, NULL),"
            "(NULL, NULL, '1900-01-01', '08:30:15', 2147483647),"
            "('=1+1', -0.50, '2024-06-15', '12:00:00', -2147483648)")));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Copia LIKE Pessoas")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QStringLiteral("pessoas.csv"));
        std::atomic<qint64> feitos = 0;
        std::atomic<bool> cancelado = false;
        // The key is left out of the export. The copy numbers its records itself, in the order of
        // the lines, which is what lets both tables be compared in key order at the end.
        QCOMPARE(Exportacao::exportar(dados, {1, 2, 3, 4, 5}, arquivo, feitos, cancelado).como,
                 Exportacao::Desfecho::Gravado);
        const QByteArray bytes = lerArquivo(arquivo);
        // Cancelled, even at its very end, the export leaves the file as it was.
        cancelado = true;
        QCOMPARE(Exportacao::exportar(dados, {1}, arquivo, feitos, cancelado).como,
                 Exportacao::Desfecho::Cancelado);
        QCOMPARE(lerArquivo(arquivo), bytes);
        cancelado = false;
        QVERIFY(bytes.startsWith(
            "\xEF\xBB\xBFNome;Saldo;Nascimento;Chegada;Idade\r\n"
            "\"Concei\xC3\xA7\xC3\xA3o; \"\"Ana\"\" \xF0\x9F\x98\x80\";-1234567890123456,78;"
            "31/12/1999;23:59:59;-5\r\n"));
        // The record without name and balance starts with two separators: NULL is written as an
        // empty field, without quotes, and the import turns it back into NULL.
        QVERIFY(bytes.contains("\r\n;;01/01/1900;08:30:15;2147483647\r\n"));

        dados.setTableName(QStringLiteral("Copia"));
        VERIFICA_BD(dados.open());
        Importacao importacao(bytes, camposDe(dados), QStringLiteral("index"));
        importacao.conferir(feitos, cancelado);
        QCOMPARE(importacao.recusas().size(), size_t(0));
        // There are five records although one name spans three lines: the count is of records, not
        // of line breaks.
        QCOMPARE(importacao.linhas(), 5);
        int gravadas = 0;
        VERIFICA_BD(gravadas =
                        importar(importacao, console, QStringLiteral("Copia"), nullptr, feitos));
        QCOMPARE(gravadas, 5);
        // HEX makes the comparison one of bytes, so a changed accent, space or line break can't
        // hide behind the collation or the character set of the link.
        const QString colunas = QStringLiteral(
            "SELECT HEX(Nome), Saldo, Nascimento, Chegada, Idade FROM %1 ORDER BY `index`");
        std::vector<BoundRow> original, copia;
        VERIFICA_BD(original = console.select(colunas.arg(QStringLiteral("Pessoas")), {}));
        VERIFICA_BD(copia = console.select(colunas.arg(QStringLiteral("Copia")), {}));
        QVERIFY(original == copia);
    }

    // The file is put in place under its name, whatever lies there: a link planted since the
    // name was chosen is replaced, the file it points to left as it was; a file is replaced
    // keeping its permissions.
    void exportacaoNaoSegueAtalhos()
    {
        VERIFICA_BD(console.execute(QStringLiteral("INSERT INTO Pessoas (Nome) VALUES ('Ana')")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        QTemporaryDir pasta;
        const QString alvo = pasta.filePath(QStringLiteral("alvo"));
        const QString arquivo = pasta.filePath(QStringLiteral("pessoas.csv"));
        QFile plantado(alvo);
        QVERIFY(plantado.open(QIODevice::WriteOnly));
        plantado.write("intocado");
        plantado.close();
        // The first argument is the target, so the export's own file name becomes the link.
        // Writing through it would change `alvo`, which is read again below.
        QVERIFY(QFile::link(alvo, arquivo));
        std::atomic<qint64> feitos = 0;
        std::atomic<bool> cancelado = false;
        QCOMPARE(Exportacao::exportar(dados, {1}, arquivo, feitos, cancelado).como,
                 Exportacao::Desfecho::Gravado);
        QVERIFY(!QFileInfo(arquivo).isSymLink());
        QCOMPARE(lerArquivo(arquivo), QByteArray("\xEF\xBB\xBFNome\r\nAna\r\n"));
        QCOMPARE(lerArquivo(alvo), QByteArray("intocado"));

        QVERIFY(QFile::setPermissions(arquivo,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QCOMPARE(Exportacao::exportar(dados, {1}, arquivo, feitos, cancelado).como,
                 Exportacao::Desfecho::Gravado);
        // Qt keeps separate bits for the owner, the current user, the group and the others. The
        // mask drops the owner's, leaving 6 for reading and writing by the user and 4 for reading
        // by the group.
        QCOMPARE(QFile::permissions(arquivo) & 0x0777, QFile::Permissions(0x0640));
        // Hidden entries are listed too, so a temporary file left behind by either export would
        // appear here.
        QCOMPARE(
            QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("alvo"), QStringLiteral("pessoas.csv")}));
    }

    // Every refused value is listed before anything is written; only the valid lines go in,
    // and a column the user leaves out stays empty.
    void linhasRecusadas()
    {
        const QByteArray arquivo =
            "nome;SALDO;Nascimento;Extra;idade\n"
            "Ana;1.234,50;25/12/2000;x;30\n"
            "Bia;1.5;01/01/2001;y;31\n"
            "Caio;2,00;31/02/2001;z;abc\n"
            "Duda;3,00\n"
            "\n"
            "Eva;;;w;\n"
            "Fabi\n";
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        Importacao importacao(arquivo, camposDe(dados), QStringLiteral("index"));
        QCOMPARE(importacao.colunas()[3].campo, -1);  // Extra: no field of that name
        QCOMPARE(importacao.colunas()[1].campo, 2);   // folded case: Saldo
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        importacao.conferir(lido, cancelado);
        QCOMPARE(importacao.linhas(), 6);
        QCOMPARE(importacao.linhasValidas(), 2);
        QStringList vistas;
        for (const Importacao::Recusa& r : importacao.recusas())
            vistas.append(QStringLiteral("%1 %2 %3").arg(r.linha).arg(r.campo, r.texto));
        // Refusals are kept for each value, so Caio has two on the same line. A line with the
        // wrong number of columns gets a single one, with neither field nor text, hence the bare
        // numbers 5 and 8.
        QCOMPARE(vistas, (QStringList{"3 Saldo 1.5", "4 Nascimento 31/02/2001", "4 Idade abc",
                                      "5  ", "8  "}));
        QVERIFY(importacao.recusas()[0].motivo.contains(QStringLiteral("use a vírgula")));
        QCOMPARE(importacao.recusas()[3].motivo,
                 QStringLiteral("a linha tem 2 colunas e o cabeçalho tem 5."));
        QCOMPARE(importacao.recusas()[4].motivo,
                 QStringLiteral("a linha tem 1 coluna e o cabeçalho tem 5."));

        importacao.incluir(4, false);  // idade left out: Caio still has an impossible date
        // Leaving a column out changes which values matter, so the check is run again to bring the
        // counts up to date. The number stays at two: Bia's amount and Caio's date are refused
        // whatever happens to idade.
        importacao.conferir(lido, cancelado);
        QCOMPARE(importacao.linhasValidas(), 2);
        // The preview shows just the three columns that will be imported: Extra matches no field
        // and idade was left out. Values appear as the file has them, each with a mark telling
        // whether it was refused.
        QCOMPARE(importacao.primeirasLinhas(2),
                 (std::vector<Importacao::LinhaDaPrevia>{
                     {{"Ana", "1.234,50", "25/12/2000"}, {false, false, false}},
                     {{"Bia", "1.5", "01/01/2001"}, {false, true, false}}}));
        QCOMPARE(importacao.primeirasLinhas(4)[3].recusados,
                 (std::vector<bool>{true, true, true}));  // Duda: two columns of five
        VERIFICA_BD(importar(importacao, console, QStringLiteral("Pessoas"), nullptr, lido));
        const auto linhas = console.select(
            QStringLiteral("SELECT Nome, Saldo, Nascimento, Idade FROM Pessoas ORDER BY `index`"),
            {});
        QCOMPARE(linhas.size(), size_t(2));
        // The grouping dot is gone and the comma has become a point: "1.234,50" in the file is
        // 1234.50 on the server. The date is turned round in the same way, from day first to year
        // first.
        QCOMPARE(*linhas[0][1], QByteArray("1234.50"));
        QCOMPARE(*linhas[0][2], QByteArray("2000-12-25"));
        QVERIFY(!linhas[0][3]);  // left out
        QCOMPARE(*linhas[1][0], QByteArray("Eva"));
        QVERIFY(!linhas[1][1]);
    }

    // A quote that nothing closes would take the rest of the file into one field: the line is
    // refused naming the line where the quote opened, however far into a large file it is.
    void aspasQueNaoSeFecham_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("validas");
        QTest::addColumn<QStringList>("recusas");
        // The open quote takes the rest of the file, Caio included, so there are two records and
        // not three. Ana, read before it, remains valid.
        QTest::newRow("no começo de um campo")
            << QByteArray("Nome;Idade\nAna;1\nBia;\"2\nCaio;3\n") << 2 << 1
            << QStringList{"3 a linha 3 abre aspas que não se fecham."};
        QTest::newRow("depois de aspas fechadas em duas linhas")
            << QByteArray("Nome;Idade\n\"Ana\nMaria\";\"1\nBia;2\n") << 1 << 0
            << QStringList{"2 a linha 3 abre aspas que não se fecham."};
        QTest::newRow("só as aspas") << QByteArray("Nome;Idade\nAna;1\n\"\n") << 2 << 1
                                     << QStringList{"3 a linha 3 abre aspas que não se fecham."};
        QByteArray grande = "Nome;Idade\n";
        for (int i = 0; i < 300000; ++i)
            grande += "Fulano;" + QByteArray::number(i % 90) + "\n";
        // This line follows the header and 300000 others, so it is number 300002. It swallows the
        // one after it, which makes 300001 records, the last of them refused.
        grande += "Beltrano;\"7\nSicrano;8\n";
        QTest::newRow("no fim de um arquivo grande")
            << grande << 300001 << 300000
            << QStringList{"300002 a linha 300002 abre aspas que não se fecham."};
    }
    void aspasQueNaoSeFecham()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(int, linhas);
        QFETCH(int, validas);
        QFETCH(QStringList, recusas);
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        Importacao importacao(arquivo, camposDe(dados), QStringLiteral("index"));
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        importacao.conferir(lido, cancelado);
        QCOMPARE(importacao.linhas(), linhas);
        QCOMPARE(importacao.linhasValidas(), validas);
        QStringList vistas;
        for (const Importacao::Recusa& r : importacao.recusas())
            vistas.append(QStringLiteral("%1 %2").arg(r.linha).arg(r.motivo));
        QCOMPARE(vistas, recusas);
    }

    // What the check of the file took as a field's type is what the server stores: a column
    // retyped by another user after the check fails the import, whether the retype comes
    // before its rows are sent or while they are ("0012" would be stored as 12, "12.7" as 13);
    // a row the server refuses is named by its line in the file.
    void importacaoNoTipoConferido_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("retipo");         // another user's, after the check
        QTest::addColumn<bool>("duranteAGravacao");  // while the rows are being sent
        QTest::addColumn<QString>("textoEsperado");
        const QString estrutura = QStringLiteral("foi alterada por outro usuário");
        QTest::newRow("retipo antes da gravação") << "Nome;Codigo\nAna;0012\nBia;12.7\nCaio;007\n"
                                                  << "MODIFY Codigo INT" << false << estrutura;
        QTest::newRow("retipo durante a gravação") << "Nome;Codigo\nAna;0012\nCaio;007\n"
                                                   << "MODIFY Codigo INT" << true << estrutura;
        QTest::newRow("linha recusada pelo servidor")
            << "Nome;Quantos\nAna;1\n\nBia;2\nCaio;-5\nDuda;4\n"
            << QString() << false << "recusou a linha 5 do arquivo";
    }
    void importacaoNoTipoConferido()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, retipo);
        QFETCH(bool, duranteAGravacao);
        QFETCH(QString, textoEsperado);
        VERIFICA_BD(console.execute(QStringLiteral(
            "CREATE TABLE Codigos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(20), "
            "Codigo VARCHAR(20), Quantos INT UNSIGNED) ENGINE=InnoDB")));
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Codigos"));
        VERIFICA_BD(dados.open());
        Importacao importacao(arquivo.toUtf8(), camposDe(dados), QStringLiteral("index"));
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        importacao.conferir(lido, cancelado);
        // The check must pass without a refusal, otherwise the failure expected below could come
        // from the file and not from what happens on the server.
        QVERIFY(importacao.recusas().empty());
        Connection outroUsuario(configuracaoDeTeste());
        Connection leitor(configuracaoDeTeste());
        std::thread retipando;
        std::thread soltando;
        if (!retipo.isEmpty() && !duranteAGravacao)
            VERIFICA_BD(outroUsuario.execute(QStringLiteral("ALTER TABLE Codigos ") + retipo));
        if (duranteAGravacao) {
            // A reader holds the table: the retype waits for it, and the import's rows wait
            // behind the retype, which lands once the reader lets go.
            VERIFICA_BD(leitor.execute(QStringLiteral("START TRANSACTION")));
            // Inside a transaction even a plain SELECT keeps its metadata lock on the table until
            // the COMMIT. Without the transaction the lock would go with the statement and the
            // ALTER would not wait.
            VERIFICA_BD(leitor.select(QStringLiteral("SELECT * FROM Codigos"), {}));
            // The ALTER blocks until the reader lets go, so it needs a thread and a connection of
            // its own. Its error is caught there because an exception leaving a thread's function
            // ends the whole program.
            retipando = std::thread([&] {
                try {
                    outroUsuario.execute(QStringLiteral("ALTER TABLE Codigos ") + retipo);
                } catch (const DbError&) {
                }
            });
            // The import may begin only once the ALTER is queued. Started earlier, its rows could
            // get their lock first and the column would be changed after them.
            QVERIFY(aguardarNoServidor(QStringLiteral("ALTER TABLE Codigos%")));
            soltando = std::thread([&] {
                Connection observador(configuracaoDeTeste());
                // The answer is ignored: if no INSERT is seen waiting, the reader commits all the
                // same after the time limit, so that neither the ALTER nor the import is held up
                // for good.
                aguardarNoServidor(QStringLiteral("INSERT INTO `Codigos`%"), &observador);
                try {
                    leitor.execute(QStringLiteral("COMMIT"));
                } catch (const DbError&) {
                }
            });
        }
        // Gives the message meant for the user, or an empty text when the import succeeds, which
        // then fails the checks below.
        const QString texto = [&] {
            try {
                importar(importacao, console, QStringLiteral("Codigos"), nullptr, lido);
            } catch (const DbError& erro) {
                return erro.userText();
            }
            return QString();
        }();
        // Both threads work on connections and texts that belong to this function, so they must
        // end before the checks, any of which may return from it.
        if (retipando.joinable())
            retipando.join();
        if (soltando.joinable())
            soltando.join();
        QVERIFY2(texto.contains(textoEsperado), qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Nada foi importado")));
        QCOMPARE(*console.select(QStringLiteral("SELECT COUNT(*) FROM Codigos"), {})[0][0],
                 QByteArray("0"));
    }

    // A transaction's link that the server closed between statements is not replaced: the next
    // statement fails instead of running, committed on its own, on a new link.
    void ligacaoFixaNaoSeRefaz()
    {
        Connection fixa(configuracaoDeTeste());
        unsigned long fio = 0;
        // The number has to be asked for while the link is alive, as it is what console needs to
        // kill exactly this connection.
        VERIFICA_BD(fio = fixa.serverThreadId());
        VERIFICA_BD(fixa.execute(QStringLiteral("START TRANSACTION")));
        VERIFICA_BD(fixa.execute(QStringLiteral("INSERT INTO Pessoas (Nome) VALUES ('A')")));
        // Pinned once the transaction is open: from here on the link carries uncommitted work,
        // which a new link would not have.
        fixa.pinLink(true);
        VERIFICA_BD(console.execute(QStringLiteral("KILL %1").arg(fio)));
        const QString insercao = QStringLiteral("INSERT INTO Pessoas (Nome) VALUES ('B')");
        // COMMIT is tried as well because it is the more misleading of the two: on a fresh link it
        // would succeed with nothing to commit, and the caller would take the lost record for
        // saved.
        for (const QString& comando : {insercao, QStringLiteral("COMMIT")}) {
            try {
                fixa.execute(comando);
                QFAIL("ran on a new link");
            } catch (const DbError& erro) {
                QVERIFY(erro.connectionLost());
            }
        }
        // Zero records shows both halves: the server rolled A back when the link was killed, and B
        // did not get in on its own.
        QCOMPARE(*console.select(QStringLiteral("SELECT COUNT(*) FROM Pessoas"), {})[0][0],
                 QByteArray("0"));
    }

    // Long texts in many columns: each statement stays within the server's packet size.
    void linhasLongas()
    {
        QString colunas, cabecalho;
        for (int c = 0; c < 20; ++c) {
            colunas += QStringLiteral(", T%1 VARCHAR(255)").arg(c);
            cabecalho += QStringLiteral("%1T%2").arg(c ? ";" : "").arg(c);
        }
        VERIFICA_BD(console.execute(
            QStringLiteral("CREATE TABLE Longas (`index` BIGINT AUTO_INCREMENT PRIMARY KEY%1)")
                .arg(colunas)));
        const char32_t emoji = 0x1F600;  // 4 bytes: a thousand such rows pass 16 MiB
        QByteArray linha;
        // Each field has 255 characters of 4 bytes, so a line carries 20 × 255 × 4 = 20400 bytes
        // of text. A thousand lines make 20.4 million bytes, above the 16777216 of 16 MiB, while
        // each value still fits a VARCHAR(255), which counts characters.
        for (int c = 0; c < 20; ++c)
            linha += (c ? ";" : "") + QString::fromUcs4(&emoji, 1).repeated(255).toUtf8();
        QByteArray arquivo = cabecalho.toUtf8() + "\n";
        for (int l = 0; l < 1100; ++l)
            arquivo += linha + "\n";
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Longas"));
        VERIFICA_BD(dados.open());
        Importacao importacao(arquivo, camposDe(dados), QStringLiteral("index"));
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        importacao.conferir(lido, cancelado);
        int gravadas = 0;
        VERIFICA_BD(gravadas =
                        importar(importacao, console, QStringLiteral("Longas"), nullptr, lido));
        QCOMPARE(gravadas, 1100);
    }

    // A link cut in the middle (the connection killed, then the server killed) leaves the
    // cadastro as it was: never half a file.
    void ligacaoCaiNoMeio()
    {
        // The test brings the server down, so it runs on one of its own and leaves the one behind
        // console alone.
        ServidorDescartavel servidor;
        QString erro;
        if (!servidor.iniciar(erro))
            QFAIL(qPrintable(erro));
        Connection proprio(servidor.configuracao());
        VERIFICA_BD(proprio.execute(kPessoas));
        QByteArray arquivo = "Nome;Saldo;Idade\n";
        for (int i = 0; i < 200000; ++i)
            arquivo += "Pessoa " + QByteArray::number(i) + ";" + QByteArray::number(i) + ",25;" +
                       QByteArray::number(i) + "\n";
        DatasetDoBanco dados(proprio);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        // The fields are taken once, before the loop, so the later round needs nothing from the
        // dataset or its link.
        const std::vector<Campo> campos = camposDe(dados);

        for (const bool derrubarServidor : {false, true}) {
            Importacao importacao(arquivo, campos, QStringLiteral("index"));
            std::atomic<qint64> lido = 0;
            std::atomic<bool> cancelado = false;
            importacao.conferir(lido, cancelado);
            // The check has just brought the counter up to the file's size. Unless it goes back to
            // zero, the thread below would find a third already done and strike before the import
            // has opened its transaction.
            lido = 0;
            Connection importadora(servidor.configuracao());
            std::thread corte([&] {
                while (lido < importacao.tamanho() / 3)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (derrubarServidor) {
                    servidor.derrubar();
                } else {
                    // The import's own link is the one with a transaction open.
                    Connection outra(servidor.configuracao());
                    // The row is taken by position, which relies on the import being the only
                    // client of this server with a transaction open. The other connections leave
                    // none behind.
                    const auto fio = outra.select(
                        QStringLiteral(
                            "SELECT trx_mysql_thread_id FROM information_schema.INNODB_TRX"),
                        {});
                    outra.execute(
                        QStringLiteral("KILL %1").arg(QString::fromLatin1(*fio.at(0)[0])));
                }
            });
            const QString texto = textoDoErro([&] {
                importar(importacao, importadora, QStringLiteral("Pessoas"), nullptr, lido);
            });
            corte.join();
            QCOMPARE(texto, QStringLiteral("A importação falhou. Nada foi importado."));
            // The killed server has to be up again before the table can be counted. On starting,
            // InnoDB rolls back the transaction that was cut off, so the count is zero in this
            // round too.
            if (derrubarServidor)
                QVERIFY2(servidor.subir(erro), qPrintable(erro));
            // A new connection is used because the earlier ones may have lost their link along
            // with the server.
            Connection depois(servidor.configuracao());
            std::vector<BoundRow> contagem;
            VERIFICA_BD(contagem =
                            depois.select(QStringLiteral("SELECT COUNT(*) FROM Pessoas"), {}));
            QCOMPARE(*contagem[0][0], QByteArray("0"));
        }
    }

    // The answer to COMMIT is lost: the statement is ended on the server, which is then asked
    // what became of it, and the import is reported as it is there, never sent again. COMMIT
    // is held by a backup lock meanwhile; the network fails while it waits, or once the server
    // has committed and answers; or another client kills the link.
    void commitSemResposta_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<int>("registros");
        const QString caiu =
            QStringLiteral("A ligação com o banco de dados caiu. Nada foi importado.");
        // The link fails while COMMIT is still held, so the transaction can be ended before it
        // takes effect: the user is told that nothing went in, and the table is empty.
        QTest::newRow("rede cai durante o COMMIT") << "antes" << caiu << 0;
        // Here the server has already committed when its answer is lost. The import must find that
        // out and report success, with no error and three records, since sending the lines again
        // would double them.
        QTest::newRow("rede cai depois do COMMIT gravado") << "depois" << QString() << 3;
        QTest::newRow("conexão morta") << "morta" << caiu << 0;
        QTest::newRow("cancelada")
            << "cancelar" << QStringLiteral("A importação foi cancelada. Nada foi importado.") << 0;
    }
    void commitSemResposta()
    {
        QFETCH(QString, falha);
        QFETCH(QString, erro);
        QFETCH(int, registros);
        DatasetDoBanco dados(console);
        dados.setTableName(QStringLiteral("Pessoas"));
        VERIFICA_BD(dados.open());
        Importacao importacao("Nome;Idade\nAna;1\nBia;2\nCaio;3\n", camposDe(dados),
                              QStringLiteral("index"));
        std::atomic<qint64> lido = 0;
        std::atomic<bool> cancelado = false;
        importacao.conferir(lido, cancelado);
        LigacaoCortavel rede(configuracaoDeTeste());
        Connection importadora(rede.configuracao());
        Connection backup(configuracaoDeTeste());
        // The stages are taken in this order and held by this connection. The last one is what
        // keeps a COMMIT waiting, which gives the test time to act while the statement is under
        // way.
        for (const char* estagio : {"START", "FLUSH", "BLOCK_DDL", "BLOCK_COMMIT"})
            VERIFICA_BD(backup.execute(QStringLiteral("BACKUP STAGE ") + QLatin1String(estagio)));
        const auto soltarBackup = [&] { backup.execute(QStringLiteral("BACKUP STAGE END")); };
        std::thread corte([&] {
            Connection olhando(configuracaoDeTeste());
            std::vector<BoundRow> commit;
            // The import shows the exact text COMMIT in the process list while it waits, and that
            // is the signal to act. The number of its connection is kept for the case that kills
            // it.
            while ((commit = olhando.select(QStringLiteral("SELECT ID FROM "
                                                           "information_schema.PROCESSLIST "
                                                           "WHERE INFO = 'COMMIT'"),
                                            {}))
                       .empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (falha == u"cancelar") {
                // the user's Cancelar, below
            } else if (falha == u"antes") {
                rede.cortar();
            } else if (falha == u"depois") {
                // The cut is armed before the lock is released. The other way round, the server's
                // answer could get through before the link is told to drop it.
                rede.cortarNaProximaResposta();
                soltarBackup();
            } else {
                olhando.execute(QStringLiteral("KILL ") + QString::fromLatin1(*commit[0][0]));
            }
        });
        EsperaComAcao cancelar;
        bool cancelou = false;
        // The importing link is busy with the COMMIT itself, so the question goes over a separate
        // connection, opened for each call.
        cancelar.comandoEsperando = [&] {
            return !Connection(configuracaoDeTeste())
                        .select(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST "
                                               "WHERE INFO = 'COMMIT'"),
                                {})
                        .empty();
        };
        // The action may be called again while the wait goes on; exchange lets only the first call
        // pass the cancellation on to the server.
        cancelar.acao = [&](const std::function<void()>& cancelarNoServidor) {
            if (!std::exchange(cancelou, true))
                cancelarNoServidor();
        };
        const QString texto = textoDoErro([&] {
            importar(importacao, importadora, QStringLiteral("Pessoas"),
                     falha == u"cancelar" ? &cancelar : nullptr, lido);
        });
        // The thread may be using the backup connection to release the lock, so it has to finish
        // before this function uses that connection again.
        corte.join();
        if (falha != u"depois")
            VERIFICA_BD(soltarBackup());  // a COMMIT still waiting would land now
        QCOMPARE(texto, erro);
        QCOMPARE(*console.select(QStringLiteral("SELECT COUNT(*) FROM Pessoas"), {})[0][0],
                 QByteArray::number(registros));
    }

private:
    // Opened with the test object and shared by its tests. Those that need a link held, pinned or
    // killed use another connection, since this one must remain usable for preparing the next
    // test.
    Connection console{configuracaoDeTeste()};
};

// The class with Q_OBJECT is defined in this source and not in a header, so the code moc generates
// for it is included at the end, after the full definition it refers to.
TABELORA_TEST_MAIN(TestePlanilha)
#include "tst_planilha.moc"
