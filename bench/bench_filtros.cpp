// Measures the editor's filter and totals on the records in memory against the server doing the
// same work, in the same run. Prints:
//   filter_conditions seconds baseline_seconds ratio  (a filter of three conditions on ROWS
//                                                      records, against the server's SELECT of
//                                                      the same WHERE)
//   totals seconds baseline_seconds ratio             (the totals of ROWS records, against the
//                                                      server's SUM and COUNT of the same columns)
//   group_by seconds baseline_seconds ratio          (the summary of ROWS records by a text
//                                                      field, against the server's GROUP BY)
//   view_switch seconds baseline_seconds ratio        (switching between two saved views, read
//                                                      from the settings, against applying their
//                                                      filters and sorts directly)

#include "condicoes.h"
#include "configuracao.h"
#include "connection.h"
#include "medicao.h"
#include "tabelanobanco.h"
#include "tabledataset.h"
#include "visoes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The median of five runs, after one that warms caches.
double mediana(const std::function<void()>& trabalho)
{
    trabalho();
    std::vector<double> tempos;
    for (int i = 0; i < 5; ++i)
        tempos.push_back(cronometrar(trabalho));
    std::sort(tempos.begin(), tempos.end());
    return tempos[tempos.size() / 2];
}

void criar(Connection& conexao, int linhas)
{
    conexao.execute(QStringLiteral("DROP TABLE IF EXISTS Pedidos"));
    conexao.execute(QStringLiteral(
        "CREATE TABLE Pedidos (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Cidade VARCHAR(60), "
        "Valor DECIMAL(15,2), Entrega DATE, Quantidade INT) ENGINE=InnoDB DEFAULT "
        "CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci"));
    conexao.execute(
        QStringLiteral("INSERT INTO Pedidos (Cidade, Valor, Entrega, Quantidade) SELECT "
                       "ELT(1 + seq % 5, 'São Paulo', 'Santos', 'Campinas', 'sao paulo', "
                       "'Ribeirão Preto'), (seq % 300000) / 100, '2026-01-01' + INTERVAL "
                       "(seq % 120) DAY, seq % 50 FROM seq_1_to_%1")
            .arg(linhas));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    Connection conexao(Configuracao::carregar().banco);
    conexao.open();
    std::fprintf(stderr, "Criando %d pedidos...\n", linhas);
    criar(conexao, linhas);
    TabelaNoBanco fonte(conexao);
    TableDataset dados(&fonte);
    dados.setTableName(QStringLiteral("Pedidos"));
    dados.open();
    std::fprintf(stderr, "%d pedidos abertos.\n", dados.totalDeRegistros());

    // "Which orders of São Paulo between 01/03 and 31/03 are above R$ 1.000?"
    const FiltroDeCondicoes filtro{
        {{{dados.fieldIndex(QStringLiteral("Cidade")), Operador::IgualA, {"São Paulo"}},
          {dados.fieldIndex(QStringLiteral("Entrega")),
           Operador::Entre,
           {"01/03/2026", "31/03/2026"}},
          {dados.fieldIndex(QStringLiteral("Valor")), Operador::Maior, {"1.000"}}}}};
    std::vector<Campo> campos;
    for (int i = 0; i < dados.fieldCount(); ++i)
        campos.push_back(dados.field(i));
    const FiltroDeCondicoes::Sql sql = filtro.sql(campos, QDate(2026, 3, 15));
    const std::vector<BoundValue> valores(sql.valores.begin(), sql.valores.end());
    const double naMemoria = mediana([&] {
        dados.setCondicoes({});
        dados.setCondicoes(filtro);
    });
    // The clearing is the memory's own cost too, but it is not the filter's: measured apart.
    const double limpar = mediana([&] { dados.setCondicoes({}); });
    const double noServidor = mediana([&] {
        conexao.select(QStringLiteral("SELECT `index` FROM Pedidos WHERE ") + sql.condicao,
                       valores);
    });
    std::fprintf(stderr, "%d passam o filtro.\n",
                 (dados.setCondicoes(filtro), dados.recordCount()));
    linha("filter_conditions", std::max(naMemoria - limpar, 1e-9), noServidor);

    dados.setCondicoes({});  // every record counted
    const double totais = mediana([&] { dados.totais(); });
    const double somas = mediana([&] {
        conexao.select(QStringLiteral("SELECT COUNT(*), SUM(Valor), SUM(Quantidade) FROM Pedidos"),
                       {});
    });
    linha("totals", totais, somas);
    const int cidade = dados.fieldIndex(QStringLiteral("Cidade"));
    const double resumo = mediana([&] { dados.agrupar(cidade, Agrupamento::Periodo::Valor); });
    const double agrupado = mediana([&] {
        conexao.select(QStringLiteral("SELECT Cidade, COUNT(*), SUM(Valor), SUM(Quantidade) "
                                      "FROM Pedidos GROUP BY Cidade"),
                       {});
    });
    linha("group_by", resumo, agrupado);

    // Two views: the filter above by value, and every record by town and date.
    Visao grandes;
    grandes.guardarFiltro(filtro, campos);
    grandes.ordem = {{QStringLiteral("Valor"), true}};
    Visao porCidade;
    porCidade.ordem = {{QStringLiteral("Cidade"), false}, {QStringLiteral("Entrega"), true}};
    VisoesSalvas salvas(QStringLiteral("Pedidos"));
    salvas.salvar(QStringLiteral("Grandes"), grandes);
    salvas.salvar(QStringLiteral("Por cidade"), porCidade);
    const auto aplicar = [&](const Visao& v) {
        dados.setCondicoes(v.filtroPara(campos));
        dados.setSortedFields(v.textoDaOrdem(campos));
    };
    const QString ordemGrandes = QStringLiteral("`Valor` DESC");
    const QString ordemPorCidade = QStringLiteral("`Cidade`, `Entrega` DESC");
    // Measured in turns, so that the machine's other work weighs on both alike.
    std::vector<double> trocas, diretos;
    for (int volta = 0; volta < 12; ++volta) {
        trocas.push_back(cronometrar([&] {
            for (const QString& nome : {QStringLiteral("Grandes"), QStringLiteral("Por cidade")}) {
                const std::optional<Visao> v = salvas.visao(nome);
                aplicar(*v);
                salvas.setUltima(nome);
            }
        }));
        diretos.push_back(cronometrar([&] {
            dados.setCondicoes(filtro);
            dados.setSortedFields(ordemGrandes);
            dados.setCondicoes({});
            dados.setSortedFields(ordemPorCidade);
        }));
    }
    for (auto* tempos : {&trocas, &diretos}) {
        tempos->erase(tempos->begin());  // the first warms the caches
        std::sort(tempos->begin(), tempos->end());
    }
    const double trocar = trocas[trocas.size() / 2];
    const double direto = diretos[diretos.size() / 2];
    linha("view_switch", trocar, direto);
    salvas.excluir(QStringLiteral("Grandes"));
    salvas.excluir(QStringLiteral("Por cidade"));

    dados.close();
    conexao.execute(QStringLiteral("DROP TABLE Pedidos"));
    return 0;
}
