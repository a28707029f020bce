// Measures what keeping the history of the records costs, against the same work without it, in
// the same run. Prints:
//   history_open seconds baseline_seconds ratio     (opening ROWS records that also have ROWS
//                                                    versions in their history, against the
//                                                    same records without history)
//   history_save seconds baseline_seconds ratio     (200 saves of one field each, with history
//                                                    against without)
//   history_restore seconds baseline_seconds ratio  (10,000 records back from the Lixeira,
//                                                    against inserting them)
//   history_record_ms milliseconds limit_ms ratio   (the 100 versions of one record read and
//                                                    told apart, as the history window shows
//                                                    them, against the 50 ms it may take)

#include "configuracao.h"
#include "connection.h"
#include "esquema.h"
#include "historico.h"
#include "identificador.h"
#include "medicao.h"
#include "tabelanobanco.h"
#include "tabledataset.h"
#include "tfrmhistorico.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// A cadastro of `linhas` records of a name and an amount; with history, every record changed
// once, so that the history holds as many versions as the table holds records.
void criar(Connection& conexao, const QString& tabela, int linhas, bool comHistorico)
{
    conexao.execute(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(tabela));
    CriarTabela(conexao, tabela,
                {{QStringLiteral("Nome"), TipoDeCampo::Texto},
                 {QStringLiteral("Valor"), TipoDeCampo::Decimal}});
    if (comHistorico)
        historico::guardar(conexao, tabela);
    if (linhas == 0)
        return;
    conexao.execute(QStringLiteral("INSERT INTO %1 (Nome, Valor) SELECT CONCAT('cliente ', seq), "
                                   "seq / 100 FROM seq_1_to_%2")
                        .arg(quoteIdentifier(tabela))
                        .arg(linhas));
    if (comHistorico)
        conexao.execute(
            QStringLiteral("UPDATE %1 SET Valor = Valor + 1").arg(quoteIdentifier(tabela)));
}

double abrir(Connection& conexao, const QString& tabela)
{
    TabelaNoBanco fonte(conexao);
    TableDataset dados(&fonte);
    dados.setTableName(tabela);
    return cronometrar([&] { dados.open(); });
}

void medirAbertura(Connection& conexao, int linhas)
{
    std::fprintf(stderr, "Criando %d registros com e sem histórico...\n", linhas);
    criar(conexao, QStringLiteral("ComHistorico"), linhas, true);
    criar(conexao, QStringLiteral("SemHistorico"), linhas, false);
    abrir(conexao, QStringLiteral("ComHistorico"));  // warms the server
    abrir(conexao, QStringLiteral("SemHistorico"));
    std::vector<double> com;
    std::vector<double> sem;
    for (int vez = 0; vez < 3; ++vez) {
        com.push_back(abrir(conexao, QStringLiteral("ComHistorico")));
        sem.push_back(abrir(conexao, QStringLiteral("SemHistorico")));
    }
    linha("history_open", mediana(com), mediana(sem));
}

// Saves of one field of the first records, each a round of the writer as the editor makes it.
double gravar(Connection& conexao, const QString& tabela, int vez)
{
    TabelaNoBanco fonte(conexao);
    TableDataset dados(&fonte);
    dados.setTableName(tabela);
    dados.open();
    dados.first();
    return cronometrar([&] {
        for (int i = 0; i < 200; ++i) {
            dados.setFieldText(1, QStringLiteral("nome %1 %2").arg(i).arg(vez));
            dados.post();
            dados.next();
        }
    });
}

void medirGravacao(Connection& conexao)
{
    criar(conexao, QStringLiteral("ComHistorico"), 1000, true);
    criar(conexao, QStringLiteral("SemHistorico"), 1000, false);
    std::vector<double> com;
    std::vector<double> sem;
    for (int vez = 0; vez < 3; ++vez) {
        com.push_back(gravar(conexao, QStringLiteral("ComHistorico"), vez));
        sem.push_back(gravar(conexao, QStringLiteral("SemHistorico"), vez));
    }
    linha("history_save", mediana(com), mediana(sem));
}

std::vector<Campo> camposDe(Connection& conexao, const QString& tabela)
{
    TabelaNoBanco fonte(conexao);
    TableDataset dados(&fonte);
    dados.setTableName(tabela);
    dados.open();
    std::vector<Campo> campos;
    for (int i = 0; i < dados.fieldCount(); ++i)
        campos.push_back(dados.field(i));
    return campos;
}

void medirRestauracao(Connection& conexao)
{
    constexpr int kRegistros = 10000;
    std::vector<double> restaurar;
    std::vector<double> inserir;
    for (int vez = 0; vez < 3; ++vez) {
        criar(conexao, QStringLiteral("ComHistorico"), kRegistros, true);
        conexao.execute(QStringLiteral("DELETE FROM ComHistorico"));
        const std::vector<Campo> campos = camposDe(conexao, QStringLiteral("ComHistorico"));
        std::vector<QByteArray> chaves;
        for (int chave = 1; chave <= kRegistros; ++chave)
            chaves.push_back(QByteArray::number(chave));
        restaurar.push_back(cronometrar([&] {
            historico::restaurarExcluidos(conexao, QStringLiteral("ComHistorico"), campos, chaves);
        }));
        criar(conexao, QStringLiteral("SemHistorico"), 0, false);
        inserir.push_back(cronometrar([&] {
            conexao.execute(QStringLiteral("START TRANSACTION"));
            conexao.execute(QStringLiteral("INSERT INTO SemHistorico (Nome, Valor) SELECT "
                                           "CONCAT('cliente ', seq), seq / 100 + 1 FROM "
                                           "seq_1_to_%1")
                                .arg(kRegistros));
            conexao.execute(QStringLiteral("COMMIT"));
        }));
    }
    linha("history_restore", mediana(restaurar), mediana(inserir));
}

void medirHistoricoDeUmRegistro(Connection& conexao)
{
    criar(conexao, QStringLiteral("ComHistorico"), 1000, true);
    for (int versao = 0; versao < 99; ++versao)
        conexao.execute(QStringLiteral("UPDATE ComHistorico SET Nome = CONCAT('nome ', %1) WHERE "
                                       "`index` = 500")
                            .arg(versao));
    const std::vector<Campo> campos = camposDe(conexao, QStringLiteral("ComHistorico"));
    std::vector<double> tempos;
    for (int vez = 0; vez < 5; ++vez)
        tempos.push_back(cronometrar([&] {
            const auto versoes = historico::versoesDoRegistro(
                conexao, QStringLiteral("ComHistorico"), campos, QByteArrayLiteral("500"));
            for (size_t i = 0; i < versoes.size(); ++i)
                TFrmHistorico::mudancas(campos, versoes[i],
                                        i + 1 < versoes.size() ? &versoes[i + 1] : nullptr);
        }));
    linha("history_record_ms", mediana(tempos) * 1000, 50);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    Connection conexao(Configuracao::carregar().banco);
    conexao.open();
    medirAbertura(conexao, linhas);
    medirGravacao(conexao);
    medirRestauracao(conexao);
    medirHistoricoDeUmRegistro(conexao);
    conexao.execute(QStringLiteral("DROP TABLE ComHistorico, SemHistorico"));
    return 0;
}
