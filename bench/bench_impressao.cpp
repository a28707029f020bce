// Measures the printouts where users wait on them, against baselines measured in the same run.
// Prints one line per measure: name seconds baseline_seconds ratio, and a detail line with the
// pages and the memory the measure took.

#include "configuracao.h"
#include "connection.h"
#include "identificador.h"
#include "mensagens.h"
#include "tabelanobanco.h"
#include "tabledataset.h"
#include "tfrmimpressao.h"
#include "tfrmvisualizacao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRepeticoes = 5;
constexpr int kRegistrosDaBase = 10000;

void linha(const char* nome, double segundos, double base)
{
    std::printf("%s %.6f %.6f %.2f\n", nome, segundos, base, segundos / base);
    std::fflush(stdout);
}

long long picoDeMemoria()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

long long memoriaAtual()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

void zerarPicoDeMemoria()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

// Every question answered with its default button, as a user who agrees to everything.
class MensagensMudas : public Mensagens {
public:
    void caixa(QWidget*, const QString& texto, const QString&, Icone) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(texto));
    }
    Botao dialogo(QWidget*, const QString&, Tipo, Botoes botoes) override
    {
        return botaoPadrao(botoes);
    }
    QString arquivoParaGravar(QWidget*, const QString&, const QString&, const QString&,
                              const QString&) override
    {
        return {};
    }
    QString arquivoParaLer(QWidget*, const QString&, const QString&) override { return {}; }
    QString pastaParaEscolher(QWidget*, const QString&, const QString&) override { return {}; }
};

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
    TabelaNoBanco fonte(conexao);

    TableDataset base(&fonte);
    base.setTableName(QStringLiteral("ImpressaoBase"));
    base.open();
    const Medida pequena = primeiraPagina(base);
    base.close();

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
    return 0;
}
