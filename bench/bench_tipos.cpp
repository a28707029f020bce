// Measures the field types Brazilian offices keep against the five plain types of the same
// values, in the same run. Prints:
//   types_open seconds baseline_seconds ratio     (opening ROWS records of every new type)
//   types_open_same_columns seconds baseline_seconds ratio
//                                                 (the same, against the same columns without the
//                                                  types' markers: the program's own part)
//   types_import seconds baseline_seconds ratio   (100,000 lines of CPF, money and dates,
//                                                  against LOAD DATA of the same file)
//   types_memory bytes_per_wire_byte baseline ratio  (the records held, per byte sent)

#include "configuracao.h"
#include "connection.h"
#include "documentos.h"
#include "esquema.h"
#include "identificador.h"
#include "importacao.h"
#include "importar.h"
#include "medicao.h"
#include "tabelanobanco.h"
#include "tabledataset.h"

#include <malloc.h>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The values of each field, as SQL over the row number `seq`, the same in both tables.
const char* const kValores[] = {
    "(seq % 1000000) / 100",
    "(seq % 10000) / 10000",
    "seq % 2",
    "ELT(1 + seq % 3, 'Aberto', 'Pago', 'Cancelado')",
    "CONCAT('Observação do pedido ', seq)",
    "LPAD(seq, 11, '0')",
    "LPAD(seq, 14, '0')",
    "LPAD(seq % 100000000, 8, '0')",
    "CONCAT('119', LPAD(seq % 100000000, 8, '0'))",
    "CONCAT('cliente', seq, '@exemplo.com.br')",
};

const TipoDeCampo kNovos[] = {TipoDeCampo::Moeda, TipoDeCampo::Percentual, TipoDeCampo::SimNao,
                              TipoDeCampo::Lista, TipoDeCampo::TextoLongo, TipoDeCampo::Cpf,
                              TipoDeCampo::Cnpj,  TipoDeCampo::Cep,        TipoDeCampo::Telefone,
                              TipoDeCampo::Email};
// The columns of the same values read as the five plain types: the amounts as decimals of the
// same places, yes/no as a whole number, the texts as texts.
const char* const kColunasAntigas[] = {
    "DECIMAL(15,2)", "DECIMAL(9,4)", "INT(11)",      "VARCHAR(255)", "VARCHAR(255)",
    "VARCHAR(255)",  "VARCHAR(255)", "VARCHAR(255)", "VARCHAR(255)", "VARCHAR(255)"};

// How a table of the benchmark is made.
enum class Colunas {
    Novas,      // every new type, as the designer makes them
    Antigas,    // the plain types
    SemMarcas,  // the new types' column types, without their markers: read as another tool's
};

void criar(Connection& conexao, const QString& tabela, Colunas colunas, int linhas)
{
    QList<CampoNovo> campos;
    QStringList nomes, valores, declaradas;
    for (int i = 0; i < 10; ++i) {
        campos.append({QStringLiteral("C%1").arg(i), kNovos[i]});
        nomes.append(QStringLiteral("C%1").arg(i));
        valores.append(QLatin1String(kValores[i]));
        declaradas.append(
            nomes.back() + QLatin1Char(' ') +
            (colunas == Colunas::Antigas ? QLatin1String(kColunasAntigas[i]) : TipoSql(kNovos[i])));
    }
    conexao.execute(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(tabela));
    if (colunas == Colunas::Novas)
        CriarTabela(conexao, tabela, campos);
    else
        conexao.execute(QStringLiteral("CREATE TABLE %1 (`index` BIGINT AUTO_INCREMENT PRIMARY "
                                       "KEY, %2) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4")
                            .arg(quoteIdentifier(tabela), declaradas.join(QStringLiteral(", "))));
    conexao.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM seq_1_to_%4")
                        .arg(quoteIdentifier(tabela), nomes.join(u','), valores.join(u','))
                        .arg(linhas));
}

long long bytesNoFio(Connection& conexao, const QString& tabela)
{
    QStringList colunas{QStringLiteral("LENGTH(`index`)")};
    for (int i = 0; i < 10; ++i)
        colunas.append(QStringLiteral("COALESCE(LENGTH(C%1), 0)").arg(i));
    return conexao
        .select(QStringLiteral("SELECT SUM(%1) FROM %2")
                    .arg(colunas.join(QStringLiteral(" + ")), quoteIdentifier(tabela)),
                {})[0][0]
        ->toLongLong();
}

// One opening of the table: its time, and the bytes the records then hold per byte the server
// sent.
std::pair<double, double> abrir(Connection& conexao, const QString& tabela)
{
    TabelaNoBanco fonte(conexao);
    TableDataset dados(&fonte);
    dados.setTableName(tabela);
    const size_t antes = mallinfo2().uordblks;
    const double tempo = cronometrar([&] { dados.open(); });
    const double memoria = double(mallinfo2().uordblks - antes);
    return {tempo, memoria / double(bytesNoFio(conexao, tabela))};
}

// The median of openings of the tables in turns, after one of each that warms the server.
void medirAbertura(Connection& conexao)
{
    const QString tabelas[] = {QStringLiteral("Novos"), QStringLiteral("Antigos"),
                               QStringLiteral("SemMarcas")};
    std::vector<double> tempos[3];
    double memoria[3] = {};
    for (int volta = 0; volta < 6; ++volta)
        for (int t = 0; t < 3; ++t) {
            double tempo = 0;
            std::tie(tempo, memoria[t]) = abrir(conexao, tabelas[t]);
            if (volta > 0)
                tempos[t].push_back(tempo);
        }
    for (std::vector<double>& t : tempos)
        std::sort(t.begin(), t.end());
    linha("types_open", tempos[0][2], tempos[1][2]);
    linha("types_open_same_columns", tempos[0][2], tempos[2][2]);
    linha("types_memory", memoria[0], memoria[1]);
}

bool cliente(const ConnectionSettings& banco, const QString& comando)
{
    QProcess processo;
    processo.start(QStringLiteral("mariadb"),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + banco.socket,
                    QStringLiteral("-u") + banco.user, QStringLiteral("--local-infile=1"),
                    QStringLiteral("--batch"), banco.database, QStringLiteral("-e"), comando});
    return processo.waitForFinished(-1) && processo.exitCode() == 0;
}

// 100,000 lines as an office's spreadsheet has them: a valid CPF with its punctuation, an amount
// in reais and a date.
QByteArray planilha()
{
    QByteArray texto =
        "\xEF\xBB\xBF"
        "CPF;Valor;Data\r\n";
    for (int i = 1; i <= 100000; ++i) {
        const QByteArray base = QByteArray::number(100000000 + i).right(9);
        const QByteArray cpf = base + documentos::digitosDoCpf(base);
        texto += cpf.left(3) + '.' + cpf.mid(3, 3) + '.' + cpf.mid(6, 3) + '-' + cpf.right(2);
        texto += ";R$ " + QByteArray::number(i % 10000) + ',' +
                 QByteArray::number(i % 100).rightJustified(2, '0') + ';';
        texto +=
            QDate(2020, 1, 1).addDays(i % 2000).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        texto += "\r\n";
    }
    return texto;
}

void medirImportacao(Connection& conexao, const ConnectionSettings& banco)
{
    conexao.execute(QStringLiteral("DROP TABLE IF EXISTS Pedidos, Carga"));
    CriarTabela(conexao, QStringLiteral("Pedidos"),
                {{QStringLiteral("CPF"), TipoDeCampo::Cpf},
                 {QStringLiteral("Valor"), TipoDeCampo::Moeda},
                 {QStringLiteral("Data"), TipoDeCampo::Data}});
    conexao.execute(QStringLiteral("CREATE TABLE Carga LIKE Pedidos"));
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("pedidos.csv"));
    const QByteArray bytes = planilha();
    QFile saida(arquivo);
    saida.open(QIODevice::WriteOnly);
    saida.write(bytes);
    saida.close();
    // What the server's loader needs said to read the same file into the same values.
    const QString carregar =
        QStringLiteral(
            "LOAD DATA LOCAL INFILE '%1' INTO TABLE Carga CHARACTER SET utf8mb4 FIELDS "
            "TERMINATED BY ';' LINES TERMINATED BY '\\r\\n' IGNORE 1 LINES (@cpf, @valor, @data) "
            "SET CPF = REGEXP_REPLACE(@cpf, '[^0-9]', ''), Valor = REPLACE(REPLACE(REPLACE("
            "@valor, 'R$ ', ''), '.', ''), ',', '.'), Data = STR_TO_DATE(@data, '%d/%m/%Y')")
            .arg(arquivo);
    const double base = medianaDe(3, [&] {
        conexao.execute(QStringLiteral("TRUNCATE TABLE Carga"));
        return cronometrar([&] {
            if (!cliente(banco, carregar))
                std::fprintf(stderr, "LOAD DATA falhou\n");
        });
    });
    TabelaNoBanco fonte(conexao);
    TableDataset dados(&fonte);
    dados.setTableName(QStringLiteral("Pedidos"));
    dados.open();
    std::vector<Campo> campos;
    for (int i = 0; i < dados.fieldCount(); ++i)
        campos.push_back(dados.field(i));
    std::atomic<qint64> lido = 0;
    std::atomic<bool> cancelado = false;
    int gravadas = 0;
    const double importado = medianaDe(3, [&] {
        conexao.execute(QStringLiteral("TRUNCATE TABLE Pedidos"));
        return cronometrar([&] {
            Importacao importacao(bytes, campos, QStringLiteral("index"));
            importacao.conferir(lido, cancelado);
            gravadas = importar(importacao, conexao, QStringLiteral("Pedidos"), nullptr, lido);
        });
    });
    if (gravadas != 100000)
        std::fprintf(stderr, "importadas %d linhas\n", gravadas);
    linha("types_import", importado, base);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const ConnectionSettings banco = Configuracao::carregar().banco;
    Connection conexao(banco);
    conexao.open();
    std::fprintf(stderr, "Criando %d registros de cada tipo...\n", linhas);
    criar(conexao, QStringLiteral("Novos"), Colunas::Novas, linhas);
    criar(conexao, QStringLiteral("Antigos"), Colunas::Antigas, linhas);
    criar(conexao, QStringLiteral("SemMarcas"), Colunas::SemMarcas, linhas);
    medirAbertura(conexao);
    medirImportacao(conexao, banco);
    conexao.execute(QStringLiteral("DROP TABLE Novos, Antigos, SemMarcas, Pedidos, Carga"));
    return 0;
}
