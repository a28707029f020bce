// Measures the workbooks (.xlsx) against the CSV files of the same records, in the same run.
// Prints:
//   xlsx_export seconds baseline_seconds ratio   (ROWS records written to .xlsx, against CSV)
//   xlsx_import seconds baseline_seconds ratio   (100,000 lines read from .xlsx, checked and
//                                                 written, against the same lines as CSV)
//   sheet_update seconds baseline_seconds ratio  (100,000 records changed from a CSV file by a
//                                                 unique field, against inserting them)

#include "atualizacaopelaplanilha.h"
#include "configuracao.h"
#include "connection.h"
#include "exportacaodeplanilha.h"
#include "gravacaodaatualizacao.h"
#include "importacao.h"
#include "importar.h"
#include "medicao.h"
#include "planilhadoescritorio.h"
#include "tabelanobanco.h"
#include "tabledataset.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Runs exports, imports and updates against the configured database, timing each beside its
// baseline and passing the medians to linha. The stages depend on each other through two tables
// and a temporary folder: Clientes is written out as files, those files are loaded into Carga, and
// a changed export of Clientes then updates Carga. Their order therefore matters, as does
// rebuilding Carga before each timed round. Tables named Clientes or Carga already in that
// database are dropped and replaced, and both are dropped at the end.
constexpr int kLinhasImportadas = 100000;

// A register of the usual fields: a name, an amount, a date, a number, a yes/no.
void criar(Connection& conexao, const QString& tabela, int linhas)
{
    conexao.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(tabela));
    conexao.execute(
        QStringLiteral("CREATE TABLE %1 (`index` BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY, "
                       "Nome VARCHAR(255), Valor DECIMAL(15,2) COMMENT "
                       "'tabelora:{\"tipo\":\"moeda\"}', Nascimento DATE, Quantidade INT, "
                       "Ativo TINYINT(1) COMMENT 'tabelora:{\"tipo\":\"simnao\"}') ENGINE=InnoDB")
            .arg(tabela));
    // The rows come from MariaDB's sequence tables: seq 123456 gives the amount 1234.56, the
    // quantity 456 and Ativo 0. Only Nome uses seq unreduced, so names never repeat and can later
    // carry a unique key. With zero rows the table stays empty.
    if (linhas > 0)
        conexao.execute(
            QStringLiteral("INSERT INTO %1 (Nome, Valor, Nascimento, Quantidade, Ativo) SELECT "
                           "CONCAT('Cliente número ', seq), (seq % 1000000) / 100, "
                           "DATE_ADD('1950-01-01', INTERVAL seq % 25000 DAY), seq % 1000, "
                           "seq % 2 FROM seq_1_to_%2")
                .arg(tabela)
                .arg(linhas));
}

struct Aberta {
    explicit Aberta(Connection& conexao, const QString& tabela) : fonte(conexao), dados(&fonte)
    {
        dados.setTableName(tabela);
        dados.open();
    }
    // Must stay declared before dados, which is constructed with its address and must be destroyed
    // first.
    TabelaNoBanco fonte;
    TableDataset dados;
};

// Returns the seconds taken, even when the export fails, which is only reported on stderr.
double exportar(const TableDataset& dados, const QString& arquivo)
{
    std::atomic<qint64> feitos = 0;
    std::vector<int> campos;
    // Starts at 1 to leave out the `index` key, so the files carry no record numbers and begin
    // with Nome.
    for (int i = 1; i < dados.fieldCount(); ++i)
        campos.push_back(i);
    return cronometrar([&] {
        const Exportacao::Desfecho desfecho = ExportacaoDePlanilha::exportar(
            dados, campos, arquivo, QStringLiteral("Clientes"), feitos, false);
        if (desfecho.como != Exportacao::Desfecho::Gravado)
            std::fprintf(stderr, "exportação falhou: %s\n", qPrintable(desfecho.erro));
    });
}

QByteArray lerArquivo(const QString& caminho)
{
    QFile arquivo(caminho);
    arquivo.open(QIODevice::ReadOnly);
    return arquivo.readAll();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // This count sizes the export stage only; the import and update stages use kLinhasImportadas.
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    Connection conexao(Configuracao::carregar().banco);
    conexao.open();
    QTemporaryDir pasta;
    const QString csv = pasta.filePath(QStringLiteral("clientes.csv"));
    const QString xlsx = pasta.filePath(QStringLiteral("clientes.xlsx"));

    std::fprintf(stderr, "Criando %d registros...\n", linhas);
    criar(conexao, QStringLiteral("Clientes"), linhas);
    {
        Aberta aberta(conexao, QStringLiteral("Clientes"));
        // The dataset is already open, so loading the records is not timed. The two measures
        // differ only in the file name passed.
        const double base = medianaDe(3, [&] { return exportar(aberta.dados, csv); });
        const double emXlsx = medianaDe(3, [&] { return exportar(aberta.dados, xlsx); });
        linha("xlsx_export", emXlsx, base);
    }

    // The block above has closed its dataset before the table it read is dropped and made again.
    criar(conexao, QStringLiteral("Clientes"), kLinhasImportadas);
    {
        Aberta aberta(conexao, QStringLiteral("Clientes"));
        // These two calls are made for their files; the times they return are discarded.
        exportar(aberta.dados, csv);
        exportar(aberta.dados, xlsx);
    }
    criar(conexao, QStringLiteral("Carga"), 0);
    Aberta carga(conexao, QStringLiteral("Carga"));
    std::vector<Campo> campos;
    for (int i = 0; i < carga.dados.fieldCount(); ++i)
        campos.push_back(carga.dados.field(i));
    int gravadas = 0;
    const auto importarTexto = [&](const QByteArray& texto) {
        std::atomic<qint64> lido = 0;
        Importacao importacao(texto, campos, QStringLiteral("index"));
        importacao.conferir(lido, false);
        // Overwritten by each run, so the check after the measures sees only the last one.
        gravadas = importar(importacao, conexao, QStringLiteral("Carga"), nullptr, lido);
    };
    // Both files are read into memory beforehand, which keeps disk reads out of the import times.
    const QByteArray bytesCsv = lerArquivo(csv);
    const QByteArray bytesXlsx = lerArquivo(xlsx);
    const double base = medianaDe(3, [&] {
        // Emptied outside the inner timer, so each round inserts into an empty table at no cost to
        // the measure.
        conexao.execute(QStringLiteral("TRUNCATE TABLE Carga"));
        return cronometrar([&] { importarTexto(bytesCsv); });
    });
    const double deXlsx = medianaDe(3, [&] {
        conexao.execute(QStringLiteral("TRUNCATE TABLE Carga"));
        return cronometrar([&] {
            try {
                // Opening the workbook and turning it into text are timed too; from there the text
                // takes the same path as the CSV.
                PlanilhaDoEscritorio planilha(bytesXlsx, QStringLiteral("clientes.xlsx"));
                std::atomic<qint64> lido = 0;
                importarTexto(planilha.emTexto(0, lido, false));
            } catch (const PlanilhaRecusada& recusa) {
                std::fprintf(stderr, "planilha recusada: %s\n", qPrintable(recusa.motivo));
            }
        });
    });
    if (gravadas != kLinhasImportadas)
        std::fprintf(stderr, "importadas %d linhas\n", gravadas);
    linha("xlsx_import", deXlsx, base);

    // The same records changed, matched by their unique names.
    conexao.execute(QStringLiteral("ALTER TABLE Carga ADD UNIQUE (Nome)"));
    // Changes every record while leaving the names alone, so each line of the new file has a match
    // in Carga and a different amount.
    conexao.execute(QStringLiteral("UPDATE Clientes SET Valor = Valor + 1"));
    const QString alterado = pasta.filePath(QStringLiteral("alterado.csv"));
    {
        Aberta aberta(conexao, QStringLiteral("Clientes"));
        exportar(aberta.dados, alterado);
    }
    const QByteArray bytesAlterado = lerArquivo(alterado);
    // Opened after the ALTER TABLE, so these fields describe the table with its unique key; campos
    // was read before it.
    Aberta alvo(conexao, QStringLiteral("Carga"));
    std::vector<Campo> camposDoAlvo;
    for (int i = 0; i < alvo.dados.fieldCount(); ++i)
        camposDoAlvo.push_back(alvo.dados.field(i));
    // Inserting is measured again rather than reusing base, because the table now has a unique key
    // to maintain as well.
    const double inserir = medianaDe(3, [&] {
        conexao.execute(QStringLiteral("TRUNCATE TABLE Carga"));
        return cronometrar([&] { importarTexto(bytesCsv); });
    });
    int alterados = 0;
    const double atualizar = medianaDe(3, [&] {
        conexao.execute(QStringLiteral("TRUNCATE TABLE Carga"));
        // Puts the old amounts back before the timer starts. Record 1 goes from 0.01 to 1.01;
        // without this, the second round would compare 1.01 with 1.01.
        importarTexto(bytesCsv);
        return cronometrar([&] {
            std::atomic<qint64> lido = 0;
            Importacao importacao(bytesAlterado, camposDoAlvo, QStringLiteral("index"));
            importacao.conferir(lido, false);
            // The lines are checked first, then compared with the table, and only then written
            // from that comparison.
            AtualizacaoPelaPlanilha comparada(importacao, 0);
            comparada.comparar(conexao, QStringLiteral("Carga"));
            alterados = int(gravarAtualizacao(comparada, GravarDaPlanilha::Tudo, conexao,
                                              QStringLiteral("Carga"), nullptr, lido)
                                .alterados.size());
        });
    });
    if (alterados != kLinhasImportadas)
        std::fprintf(stderr, "alterados %d registros\n", alterados);
    linha("sheet_update", atualizar, inserir);
    conexao.execute(QStringLiteral("DROP TABLE Clientes, Carga"));
    return 0;
}
