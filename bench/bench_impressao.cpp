// Measures the printouts where users wait on them, against baselines measured in the same run.
// Prints one line per measure: name seconds baseline_seconds ratio, and a detail line with the
// pages and the memory the measure took.

#include "configuracao.h"
#include "connection.h"
#include "formatosdeetiquetas.h"
#include "identificador.h"
#include "medicao.h"
#include "mensagensmudas.h"
#include "relatorioemlista.h"
#include "tabelanobanco.h"
#include "tabledataset.h"
#include "tfrmimpressao.h"
#include "tfrmvisualizacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRepeticoes = 5;
constexpr int kRegistrosDaBase = 10000;

// A register of the shape offices keep: names, a city, an amount, a date, a time.
void criarCadastro(Connection& conexao, const QString& tabela, int linhas)
{
    const QString nome = quoteIdentifier(tabela);
    conexao.execute(QStringLiteral("DROP TABLE IF EXISTS ") + nome);
    conexao.execute(
        QStringLiteral("CREATE TABLE %1 (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome "
                       "VARCHAR(255), Cidade VARCHAR(60), Valor DECIMAL(18,2), Nascimento DATE, "
                       "Entrada TIME) ENGINE=InnoDB")
            .arg(nome));
    conexao.execute(
        QStringLiteral(
            "INSERT INTO %1 (Nome, Cidade, Valor, Nascimento, Entrada) SELECT "
            "CONCAT(ELT(1 + seq % 10, 'João', 'Maria', 'Beatriz', 'Conceição', 'Sebastião', "
            "'Márcia', 'Antônio', 'Luís', 'Inês', 'Gonçalo'), ' ', ELT(1 + seq % 7, 'Araújo', "
            "'Simões', 'Gonçalves', 'Magalhães', 'Brandão', 'Falcão', 'Guimarães'), ' ', seq), "
            "ELT(1 + seq % 5, 'São Paulo', 'Recife', 'Belo Horizonte', 'Curitiba', 'Manaus'), "
            "(seq * 7919) % 1000000 / 100, DATE_ADD('1950-01-01', INTERVAL seq % 20000 DAY), "
            "SEC_TO_TIME(seq % 86400) FROM seq_1_to_%2")
            .arg(nome)
            .arg(linhas));
}

struct Medida {
    double segundos;
    long long memoria;  // peak resident memory above what was held before the press
    int paginas;        // as the preview first tells them
};

// From the press of "Imprimir todos os registros filtrados" to the preview with its first page
// painted, the median of a few presses.
Medida primeiraPagina(TableDataset& dados)
{
    MensagensMudas mensagens;
    TFrmImpressao dialogo(dados, QStringLiteral("http://www.orvalen.example"), mensagens);
    std::vector<double> tempos;
    Medida medida{};
    QElapsedTimer relogio;
    long long pico = 0;
    QObject::connect(&dialogo, &TFrmImpressao::visualizacaoAberta, [&](QDialog* previa) {
        tempos.push_back(relogio.nsecsElapsed() / 1e9);
        pico = picoDeMemoria();
        medida.paginas = static_cast<TFrmVisualizacao*>(previa)
                             ->LblPaginas->text()
                             .remove(QRegularExpression(QStringLiteral("[^0-9]")))
                             .toInt();
        QTimer::singleShot(0, previa, &QDialog::reject);
    });
    for (int i = 0; i < kRepeticoes; ++i) {
        const long long antes = memoriaAtual();
        zerarPicoDeMemoria();
        relogio.start();
        dialogo.SpeedButton2->click();
        medida.memoria = std::max(medida.memoria, pico - antes);
    }
    std::sort(tempos.begin(), tempos.end());
    medida.segundos = tempos[tempos.size() / 2];
    return medida;
}

// The seconds from asking for a printout to its preview with the first page painted; with
// `pdf` set, to the whole printout saved as a PDF through the preview, as the user saves it.
double medirImpressao(TFrmImpressao& dialogo, MensagensMudas& mensagens, const QString& pdf,
                      const std::function<void()>& pedir)
{
    QElapsedTimer relogio;
    double segundos = 0;
    mensagens.arquivo = pdf;
    const auto ligacao =
        QObject::connect(&dialogo, &TFrmImpressao::visualizacaoAberta, [&](QDialog* previa) {
            if (!pdf.isEmpty())
                static_cast<TFrmVisualizacao*>(previa)->BtnPdfClick();
            segundos = relogio.nsecsElapsed() / 1e9;
            QTimer::singleShot(0, previa, &QDialog::reject);
        });
    relogio.start();
    pedir();
    QObject::disconnect(ligacao);
    return segundos;
}

OpcoesDaLista todasAsColunas(const TableDataset& dados, int agrupar = -1)
{
    OpcoesDaLista opcoes;
    opcoes.cadastro = dados.tableName();
    opcoes.data = QDate::currentDate();
    for (int c = 1; c < dados.fieldCount(); ++c)
        opcoes.colunas.push_back(c);
    opcoes.agrupar = agrupar;
    return opcoes;
}

// The list report's first page at the large register, against a second; the whole list of
// 10,000 records to a PDF against the plain printout of the same records; 3,000 labels against
// the plain printout of 3,000 records.
void medirRelatorios(TableDataset& grande, TableDataset& dezMil, TableDataset& tresMil,
                     const QString& pasta)
{
    MensagensMudas mensagens;
    const QString site = QStringLiteral("http://www.orvalen.example");
    {
        TFrmImpressao dialogo(grande, site, mensagens);
        std::vector<double> tempos;
        for (int i = 0; i < kRepeticoes; ++i)
            tempos.push_back(medirImpressao(dialogo, mensagens, {}, [&] {
                dialogo.imprimirLista(todasAsColunas(grande), false);
            }));
        linha("report_first_page", mediana(tempos), 1.0);
        const double agrupado = medirImpressao(dialogo, mensagens, {}, [&] {
            dialogo.imprimirLista(
                todasAsColunas(grande, grande.fieldIndex(QStringLiteral("Cidade"))), false);
        });
        std::printf("report_first_page_detail records %d, grouped by Cidade %.6f s\n",
                    grande.recordCount(), agrupado);
    }
    const QString pdf = pasta + QStringLiteral("/relatorio.pdf");
    const auto contra = [&](const char* nome, TableDataset& dados,
                            const std::function<void(TFrmImpressao&)>& pedir) {
        TFrmImpressao dialogo(dados, site, mensagens);
        std::vector<double> nossos;
        std::vector<double> bases;
        for (int i = 0; i < 3; ++i) {
            nossos.push_back(medirImpressao(dialogo, mensagens, pdf, [&] { pedir(dialogo); }));
            bases.push_back(
                medirImpressao(dialogo, mensagens, pdf, [&] { dialogo.SpeedButton2Click(); }));
        }
        linha(nome, mediana(nossos), mediana(bases));
    };
    contra("report_10k", dezMil,
           [&](TFrmImpressao& d) { d.imprimirLista(todasAsColunas(dezMil), false); });
    contra("labels_3k", tresMil, [&](TFrmImpressao& d) {
        d.imprimirEtiquetas(formatosDeEtiquetas()[0],
                            {tresMil.fieldIndex(QStringLiteral("Nome")),
                             tresMil.fieldIndex(QStringLiteral("Cidade"))},
                            1, false);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const ConnectionSettings configuracao = Configuracao::carregar().banco;
    Connection conexao(configuracao);
    std::fprintf(stderr, "Criando %d registros para a impressão...\n", linhas);
    criarCadastro(conexao, QStringLiteral("Impressao"), linhas);
    criarCadastro(conexao, QStringLiteral("ImpressaoBase"), kRegistrosDaBase);
    criarCadastro(conexao, QStringLiteral("ImpressaoEtiquetas"), 3000);
    TabelaNoBanco fonte(conexao);

    TableDataset base(&fonte);
    base.setTableName(QStringLiteral("ImpressaoBase"));
    base.open();
    const Medida pequena = primeiraPagina(base);
    TableDataset etiquetas(&fonte);
    etiquetas.setTableName(QStringLiteral("ImpressaoEtiquetas"));
    etiquetas.open();

    TableDataset dados(&fonte);
    dados.setTableName(QStringLiteral("Impressao"));
    dados.open();
    const Medida grande = primeiraPagina(dados);
    linha("print_all_first_page", grande.segundos, pequena.segundos);
    std::printf(
        "print_all_first_page_detail records %d, about %d pages, extra peak_rss %lld; "
        "baseline records %d, about %d pages, extra peak_rss %lld\n",
        dados.recordCount(), grande.paginas, grande.memoria, kRegistrosDaBase, pequena.paginas,
        pequena.memoria);
    QTemporaryDir pasta;
    medirRelatorios(dados, base, etiquetas, pasta.path());
    return 0;
}
