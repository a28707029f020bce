// Measures the table dataset on a large register against plain baselines measured in the same
// run. Prints one line per measure: name seconds baseline_seconds ratio, except the single
// writes, whose names end in _us: name microseconds baseline_microseconds ratio; then the memory
// line: memory peak_rss_bytes wire_bytes ratio.

#include "alteracaodetabela.h"
#include "cadastroatual.h"
#include "configuracao.h"
#include "connection.h"
#include "estrutura.h"
#include "exportacao.h"
#include "figura.h"
#include "identificador.h"
#include "importacao.h"
#include "importar.h"
#include "medicao.h"
#include "mensagensmudas.h"
#include "navegadorderegistros.h"
#include "relatorio.h"
#include "seguirdigitacao.h"
#include "tabelanobanco.h"
#include "tabledataset.h"
#include "tfrmcadastros.h"
#include "tfrmimpressao.h"

#include <mysql.h>
#include <QApplication>
#include <QCollator>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <unordered_set>

namespace {

const QString kTabela = QStringLiteral("Bench");
constexpr int kRepeticoes = 5;
// Each single write is timed over kRodadasDeEscrita × kPorRodada writes, as many of its
// baseline.
constexpr int kRodadasDeEscrita = 15;
constexpr int kPorRodada = 40;

// First names appear in about a tenth of the records each, so a search for one of them
// matches about 10 %.
const char* const kNomes[] = {"João",   "Maria",   "Beatriz", "Conceição", "Sebastião",
                              "Márcia", "Antônio", "Luís",    "Inês",      "Gonçalo"};
const char* const kSobrenomes[] = {"Araújo",  "Simões",  "Gonçalves", "Magalhães", "Brandão",
                                   "Falcão",  "Estêvão", "Sá",        "Lacerda",   "Guimarães",
                                   "Pereira", "Ribeiro", "Assunção",  "Carvalho",  "Damião"};

// The time of one run of `a` and of `b`: each median of rounds of a few runs, the rounds of
// the two in turns, so that what the server does meanwhile (flushing, purging) falls on both
// alike.
std::pair<double, double> alternadas(const std::function<void()>& a, const std::function<void()>& b,
                                     int rodadas = 9, int porRodada = 20)
{
    std::vector<double> tempos[2];
    for (int r = 0; r < rodadas; ++r)
        for (int lado = 0; lado < 2; ++lado)
            tempos[lado].push_back(cronometrar([&] {
                                       for (int i = 0; i < porRodada; ++i)
                                           (lado == 0 ? a : b)();
                                   }) /
                                   porRodada);
    for (std::vector<double>& t : tempos)
        std::sort(t.begin(), t.end());
    return {tempos[0][tempos[0].size() / 2], tempos[1][tempos[1].size() / 2]};
}

// A single write costs a commit flushed to disk, whose time swings with what the disk does
// meanwhile: it is timed over many writes in turns with its baseline and printed to the
// microsecond, so that one slow flush moves the ratio little.
void linhaDeEscrita(const char* nome, const std::function<void()>& nossa,
                    const std::function<void()>& base)
{
    const auto [segundos, baseSegundos] = alternadas(nossa, base, kRodadasDeEscrita, kPorRodada);
    std::printf("%s_us %.1f %.1f %.2f\n", nome, segundos * 1e6, baseSegundos * 1e6,
                segundos / baseSegundos);
    std::fflush(stdout);
}

QString nomeAleatorio(std::mt19937& gerador)
{
    // 15 to 40 characters: a first name and surnames until the length is reached.
    std::uniform_int_distribution<int> comprimento(15, 40);
    const int alvo = comprimento(gerador);
    QString nome = QString::fromUtf8(kNomes[gerador() % std::size(kNomes)]);
    while (nome.size() < alvo)
        nome +=
            QLatin1Char(' ') + QString::fromUtf8(kSobrenomes[gerador() % std::size(kSobrenomes)]);
    return nome.left(alvo).trimmed();
}

void criarCadastro(Connection& conexao, int linhas, const QString& tabela = kTabela)
{
    conexao.execute(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(tabela));
    conexao.execute(
        QStringLiteral("CREATE TABLE %1 (`index` BIGINT AUTO_INCREMENT PRIMARY KEY, Nome "
                       "VARCHAR(255), Idade INT, Valor DECIMAL(18,2), Nascimento DATE, Entrada "
                       "TIME) ENGINE=InnoDB")
            .arg(quoteIdentifier(tabela)));
    std::mt19937 gerador(20141229);
    constexpr int kLote = 2000;
    for (int feitas = 0; feitas < linhas; feitas += kLote) {
        const int n = std::min(kLote, linhas - feitas);
        std::vector<BoundValue> valores;
        QStringList grupos;
        for (int i = 0; i < n; ++i) {
            grupos.append(QStringLiteral("(?, ?, ?, ?, ?)"));
            const bool semData = gerador() % 50 == 0;
            valores.push_back(nomeAleatorio(gerador).toUtf8());
            valores.push_back(QByteArray::number(int(gerador() % 100)));
            valores.push_back(QByteArray::number(int(gerador() % 1000000)) + '.' +
                              QByteArray::number(int(gerador() % 100)).rightJustified(2, '0'));
            valores.push_back(semData ? BoundValue()
                                      : QDate(1940, 1, 1)
                                            .addDays(gerador() % 30000)
                                            .toString(Qt::ISODate)
                                            .toLatin1());
            valores.push_back(QByteArray::number(gerador() % 24) + ':' +
                              QByteArray::number(gerador() % 60) + ":00");
        }
        conexao.execute(QStringLiteral("INSERT INTO %1 (Nome, Idade, Valor, Nascimento, Entrada) "
                                       "VALUES ")
                                .arg(quoteIdentifier(tabela)) +
                            grupos.join(QStringLiteral(", ")),
                        valores);
    }
}

// A link of the client library's own, for the plain baselines.
class LigacaoSimples {
public:
    explicit LigacaoSimples(const ConnectionSettings& banco) : mysql_(mysql_init(nullptr))
    {
        const QByteArray usuario = banco.user.toUtf8(), senha = banco.password.toUtf8(),
                         base = banco.database.toUtf8(), socket = banco.socket.toUtf8();
        mysql_options(mysql_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
        if (!mysql_real_connect(mysql_, nullptr, usuario.constData(), senha.constData(),
                                base.constData(), banco.port, socket.constData(), 0))
            std::fprintf(stderr, "%s\n", mysql_error(mysql_));
    }
    ~LigacaoSimples() { mysql_close(mysql_); }
    LigacaoSimples(const LigacaoSimples&) = delete;
    LigacaoSimples& operator=(const LigacaoSimples&) = delete;

    // The bytes the server has sent on this link.
    long long bytesEnviados()
    {
        mysql_query(mysql_, "SHOW SESSION STATUS LIKE 'Bytes_sent'");
        MYSQL_RES* resultado = mysql_store_result(mysql_);
        MYSQL_ROW linha = resultado ? mysql_fetch_row(resultado) : nullptr;
        const long long bytes = linha ? std::atoll(linha[1]) : 0;
        if (resultado)
            mysql_free_result(resultado);
        return bytes;
    }

    // A plain read of a query, touching every value; returns the bytes the server sent.
    long long ler(const QString& sql)
    {
        const long long antes = bytesEnviados();
        const QByteArray texto = sql.toUtf8();
        mysql_real_query(mysql_, texto.constData(), texto.size());
        MYSQL_RES* resultado = mysql_use_result(mysql_);
        const unsigned colunas = mysql_num_fields(resultado);
        unsigned long long soma = 0;
        while (MYSQL_ROW row = mysql_fetch_row(resultado)) {
            const unsigned long* tamanhos = mysql_fetch_lengths(resultado);
            for (unsigned c = 0; c < colunas; ++c)
                soma += tamanhos[c] + (row[c] ? static_cast<unsigned char>(row[c][0]) : 0);
        }
        mysql_free_result(resultado);
        if (soma == 1)
            std::puts("");  // keeps the loop from being optimised away
        return bytesEnviados() - antes;
    }

private:
    MYSQL* mysql_;
};

// The text searched for the timed searches, and others whose answers are compared with the
// server's: accents, case, wildcards.
const char kBusca[] = "simoes";
const char* const kBuscasConferidas[] = {"simoes", "CONCEIÇÃO", "joao s", "ão", "_s%ç",
                                         "%",      "19",        "/12/",   ",5", ":3"};
// The text each field shows, as the server writes it.
const char* const kComoAparece[] = {
    "LOWER(Nome)", "CAST(Idade AS CHAR)", "REPLACE(CAST(Valor AS CHAR), '.', ',')",
    "DATE_FORMAT(Nascimento, '%d/%m/%Y')", "TIME_FORMAT(Entrada, '%H:%i:%s')"};

QByteArray padraoDoServidor(const char* texto)
{
    return '%' + QByteArray(texto).replace("\\", "\\\\") + '%';
}

// How many records the search shown differs in from the server's LIKE (either way).
int diferencasDoServidor(const TableDataset& dados, Connection& conexao, const QString& onde,
                         int vezes, const char* texto)
{
    std::unordered_set<int64_t> doServidor;
    for (const BoundRow& linha :
         conexao.select(QStringLiteral("SELECT `index` FROM Bench WHERE ") + onde,
                        std::vector<BoundValue>(size_t(vezes), padraoDoServidor(texto))))
        doServidor.insert(linha[0]->toLongLong());
    int diferencas = 0;
    for (int i = 0; i < dados.recordCount(); ++i)
        diferencas += doServidor.erase(dados.textAt(i, 0).toLongLong()) ? 0 : 1;
    return diferencas + int(doServidor.size());
}

// The record editor on the same register: opening it, a text search through its panel, the
// navigator's next, and choosing a sort field, each against the dataset's own work.
void medirEditor(TableDataset& dados, Connection& conexao, double baseBusca, double ordenarNome)
{
    constexpr int kToques = 10000;
    MensagensMudas mensagens;
    CadastroAtual = kTabela;
    std::unique_ptr<TFrmCadastros> janela;
    // The dataset's own opening again, in the memory state that the editor meets.
    const double abrir = medianaDe(kRepeticoes, [&] {
        dados.close();
        return cronometrar([&] { dados.open(); });
    });
    const auto abrirJanela = [&](const QString& vista) {
        Configuracao::salvarPreferencia(QStringLiteral("registros/vista"), vista);
        return medianaDe(kRepeticoes, [&] {
            janela.reset();
            dados.close();
            return cronometrar([&] {
                janela = std::make_unique<TFrmCadastros>(dados, conexao, mensagens, nullptr);
                janela->show();
                janela->grab();  // the first paint
            });
        });
    };
    const double abrirTabela = abrirJanela(QStringLiteral("tabela"));
    const double abrirEditor = abrirJanela(QStringLiteral("formulario"));
    linha("editor_open", abrirEditor, abrir);
    linha("table_view_open", abrirTabela, abrirEditor);

    // The whole search as the user sees it, in the records held, against the server's LIKE.
    const auto pesquisarNaJanela = [&](const QString& entrada, const QString& texto) {
        janela->ComboBox1->setCurrentIndex(janela->ComboBox1->findText(entrada));
        Q_EMIT janela->ComboBox1->activated(janela->ComboBox1->currentIndex());
        janela->MaskEdit1->setText(texto);
        janela->Image8->click();
        janela->grab();
    };
    const double buscar = medianaDe(kRepeticoes, [&] {
        dados.setFiltered(false);
        return cronometrar(
            [&] { pesquisarNaJanela(QStringLiteral("Nome/Texto"), QString::fromUtf8(kBusca)); });
    });
    linha("search_text_memory", buscar, baseBusca);
    int diferencas = 0;
    for (const char* texto : kBuscasConferidas) {
        pesquisarNaJanela(QStringLiteral("Nome/Texto"), QString::fromUtf8(texto));
        diferencas +=
            diferencasDoServidor(dados, conexao, QStringLiteral("LOWER(Nome) LIKE ?"), 1, texto);
    }
    std::printf("search_text_memory_differences %d\n", diferencas);

    QString todos;
    for (const char* expressao : kComoAparece)
        todos += (todos.isEmpty() ? "" : " OR ") + QLatin1String(expressao) + " LIKE ?";
    const QString buscaTodos = QStringLiteral("SELECT `index` FROM Bench WHERE ") + todos;
    const std::vector<BoundValue> padroes(std::size(kComoAparece), padraoDoServidor(kBusca));
    const double baseTodos = medianaDe(
        kRepeticoes, [&] { return cronometrar([&] { conexao.select(buscaTodos, padroes); }); });
    const double buscarTodos = medianaDe(kRepeticoes, [&] {
        dados.setFiltered(false);
        return cronometrar([&] {
            pesquisarNaJanela(QStringLiteral("(Todos os campos)"), QString::fromUtf8(kBusca));
        });
    });
    linha("search_all_fields", buscarTodos, baseTodos);
    diferencas = 0;
    for (const char* texto : kBuscasConferidas) {
        pesquisarNaJanela(QStringLiteral("(Todos os campos)"), QString::fromUtf8(texto));
        diferencas +=
            diferencasDoServidor(dados, conexao, todos, int(std::size(kComoAparece)), texto);
    }
    std::printf("search_all_fields_differences %d\n", diferencas);

    // One key typed into the search box to its records painted, against the tenth of a second
    // within which an answer feels immediate. The pause the search waits for after the keys is
    // left out: it is a choice, not a cost.
    auto* seguir = janela->findChild<SeguirDigitacao*>();
    seguir->setPausa(0);
    janela->ComboBox1->setCurrentIndex(janela->ComboBox1->findText(QStringLiteral("Nome/Texto")));
    Q_EMIT janela->ComboBox1->activated(janela->ComboBox1->currentIndex());
    bool respondeu = false;
    // After the panel's own: it runs once the search has shown its records.
    QObject::connect(seguir, &SeguirDigitacao::pedido, [&] { respondeu = true; });
    const QByteArray ultima = QByteArray(kBusca).right(1);
    const double tecla = medianaDe(kRepeticoes, [&] {
        dados.setFiltered(false);
        janela->MaskEdit1->setText(QString::fromUtf8(kBusca).chopped(1));
        respondeu = false;
        return cronometrar([&] {
            QKeyEvent aperto(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier,
                             QString::fromUtf8(ultima));
            QApplication::sendEvent(janela->MaskEdit1, &aperto);
            while (!respondeu)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            janela->grab();
        });
    });
    seguir->setPausa(SeguirDigitacao::kPausaMs);
    linha("search_keystroke", tecla, 0.1);
    janela->Image9->click();

    // A window the platform has not yet shown paints nothing on repaint(): each press is timed
    // with its paint.
    for (int i = 0; i < 200 && !janela->windowHandle()->isExposed(); ++i)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    const double proximos = medianaDe(kRepeticoes, [&] {
        dados.first();
        return cronometrar([&] {
            for (int i = 0; i < kToques; ++i) {
                janela->DBNavigator1->nbNext->click();
                janela->repaint();
            }
        });
    });
    // A press's click and repaint have no plain counterpart to divide by: the time itself.
    std::printf("editor_next_us_per_press %.1f\n", proximos / kToques * 1e6);

    const int nome = janela->ComboBox2->findText(QStringLiteral("Nome"));
    const double ordenar = medianaDe(kRepeticoes, [&] {
        dados.setSortedFields(QStringLiteral("index"));
        janela->ComboBox2->setCurrentIndex(nome);
        return cronometrar([&] {
            Q_EMIT janela->ComboBox2->activated(nome);
            janela->grab();
        });
    });
    linha("editor_sort_text", ordenar, ordenarNome);
}

// A single new record saved, and the last one deleted, on the large register against the same
// on a register a tenth of its size, both in this run: a write whose cost does not grow with
// the register gives 1.
void medirCrescimento(TableDataset& grande, Connection& conexao, Connection& outra, int linhas)
{
    const QString decimo = QStringLiteral("BenchDecimo");
    criarCadastro(outra, std::max(1, linhas / 10), decimo);
    TabelaNoBanco fonte(conexao);
    TableDataset pequeno(&fonte);
    pequeno.setTableName(decimo);
    pequeno.open();
    const auto inserir = [](TableDataset& dados) {
        return [&dados] {
            dados.first();
            dados.insert();
            dados.setFieldText(1, QStringLiteral("Novo Registro"));
            dados.post();
        };
    };
    const auto excluir = [](TableDataset& dados) {
        return [&dados] {
            dados.moveTo(dados.recordCount() / 2);
            dados.deleteRecord();
        };
    };
    grande.setFiltered(false);
    linhaDeEscrita("insert_growth", inserir(grande), inserir(pequeno));
    linhaDeEscrita("delete_growth", excluir(grande), excluir(pequeno));
    pequeno.close();
    outra.execute(QStringLiteral("DROP TABLE ") + quoteIdentifier(decimo));
}

// Runs the mariadb client on the bench's server; returns false when it fails.
bool cliente(const ConnectionSettings& banco, const QString& comando, const QString& saida = {})
{
    QProcess processo;
    if (!saida.isEmpty())
        processo.setStandardOutputFile(saida);
    processo.start(QStringLiteral("mariadb"),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + banco.socket,
                    QStringLiteral("-u") + banco.user, QStringLiteral("--local-infile=1"),
                    QStringLiteral("--batch"), banco.database, QStringLiteral("-e"), comando});
    return processo.waitForFinished(-1) && processo.exitCode() == 0;
}

// A spreadsheet of every record written, against the client's batch output of the same rows to
// a file; and read back into an empty copy (checked first, as the user sees it), against
// LOAD DATA of the same file.
void medirPlanilhas(TableDataset& dados, Connection& outra, const ConnectionSettings& banco)
{
    constexpr int kVezes = 3;
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("bench.csv"));
    const QString lote = pasta.filePath(QStringLiteral("bench.txt"));
    dados.setFiltered(false);
    dados.setSortedFields({});
    const double baseExportar = medianaDe(kVezes, [&] {
        return cronometrar([&] {
            if (!cliente(banco,
                         QStringLiteral("SELECT Nome, Idade, Valor, Nascimento, Entrada "
                                        "FROM Bench"),
                         lote))
                std::fprintf(stderr, "mariadb --batch falhou\n");
        });
    });
    std::atomic<qint64> feitos = 0;
    std::atomic<bool> cancelado = false;
    const double exportar = medianaDe(kVezes, [&] {
        return cronometrar([&] {
            Exportacao::exportar(dados, {1, 2, 3, 4, 5}, arquivo, feitos, cancelado);
        });
    });
    linha("csv_export", exportar, baseExportar);

    outra.execute(QStringLiteral("DROP TABLE IF EXISTS Copia"));
    outra.execute(QStringLiteral("CREATE TABLE Copia LIKE Bench"));
    const QString carregar =
        QStringLiteral(
            "LOAD DATA LOCAL INFILE '%1' INTO TABLE Copia CHARACTER SET utf8mb4 FIELDS TERMINATED "
            "BY ';' OPTIONALLY ENCLOSED BY '\"' LINES TERMINATED BY '\\r\\n' IGNORE 1 LINES "
            "(Nome, Idade, @valor, @data, Entrada) SET Valor = REPLACE(@valor, ',', '.'), "
            "Nascimento = STR_TO_DATE(NULLIF(@data, ''), '%d/%m/%Y')")
            .arg(arquivo);
    const double baseImportar = medianaDe(kVezes, [&] {
        outra.execute(QStringLiteral("TRUNCATE TABLE Copia"));
        return cronometrar([&] {
            if (!cliente(banco, carregar))
                std::fprintf(stderr, "LOAD DATA falhou\n");
        });
    });
    std::vector<Campo> campos;
    for (int i = 0; i < dados.fieldCount(); ++i)
        campos.push_back(dados.field(i));
    int gravadas = 0;
    double conferir = 0;
    const double importado = medianaDe(kVezes, [&] {
        outra.execute(QStringLiteral("TRUNCATE TABLE Copia"));
        return cronometrar([&] {
            QFile entrada(arquivo);
            entrada.open(QIODevice::ReadOnly);
            Importacao importacao(entrada.readAll(), campos, QStringLiteral("index"));
            conferir = cronometrar([&] { importacao.conferir(feitos, cancelado); });
            gravadas = ::importar(importacao, outra, QStringLiteral("Copia"), nullptr, feitos);
        });
    });
    linha("csv_import", importado, baseImportar);
    std::printf("csv_import_detail check %.4f\n", conferir);
    if (gravadas != dados.recordCount())
        std::fprintf(stderr, "importadas %d de %d linhas\n", gravadas, dados.recordCount());
    outra.execute(QStringLiteral("DROP TABLE Copia"));
}

// The printout of 10,000 records of six fields to a PDF through the report's one paint function,
// against the same text printed by one plain QTextDocument.
void medirImpressao(TableDataset& dados)
{
    MensagensMudas mensagens;
    TFrmImpressao dialogo(dados, QStringLiteral("http://www.orvalen.example"), mensagens);
    dados.setFiltered(false);
    dados.setSortedFields(QStringLiteral("index"));
    for (int i = 0; i < std::min(10000, dados.recordCount()); ++i) {
        dados.moveTo(i);
        dialogo.AdicionarRegistro();
    }
    QTemporaryDir pasta;
    const auto impressora = [&](const char* nome) {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pasta.filePath(QLatin1String(nome)));
        return p;
    };
    int paginas = 0;
    zerarPicoDeMemoria();
    const double nosso = medianaDe(kRepeticoes, [&] {
        auto p = impressora("nosso.pdf");
        return cronometrar([&] { paginas = Relatorio(dialogo.QRMemo1).imprimir(*p); });
    });
    const long long pico = picoDeMemoria();
    const double base = medianaDe(kRepeticoes, [&] {
        auto p = impressora("base.pdf");
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        return cronometrar([&] {
            QTextDocument documento;
            documento.setDefaultFont(Relatorio::fonte());
            documento.setPlainText(dialogo.QRMemo1.todas().join(QLatin1Char('\n')));
            documento.print(p.get());
        });
    });
    linha("print_pages", nosso, base);
    std::printf("print_pages_detail pages %d, %.0f pages/s, baseline %.0f pages/s, peak_rss %lld\n",
                paginas, paginas / nosso, paginas / base, pico);
}

// Editar on the large register: one field added and one retyped, the checks before it included,
// against the same ALTER TABLE sent directly to an identical table. The retyped field goes from
// integer to decimal and back, so that every round has values to check and to convert.
void medirEstrutura(Connection& conexao)
{
    for (const char* copia : {"BenchA", "BenchB"}) {
        conexao.execute(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(copia)));
        conexao.execute(QStringLiteral("CREATE TABLE %1 LIKE Bench").arg(QLatin1String(copia)));
        conexao.execute(
            QStringLiteral("INSERT INTO %1 SELECT * FROM Bench").arg(QLatin1String(copia)));
    }
    std::vector<double> nossos;
    std::vector<double> bases;
    for (int rodada = 0; rodada < kRepeticoes; ++rodada) {
        const TipoDeCampo tipo = rodada % 2 == 0 ? TipoDeCampo::Decimal : TipoDeCampo::Inteiro;
        const QString nova = QStringLiteral("Extra%1").arg(rodada);
        QString comando;
        nossos.push_back(cronometrar([&] {
            const Estrutura antes = LerEstrutura(conexao, QStringLiteral("BenchA"));
            QList<CampoEditado> depois;
            for (const CampoExistente& campo : antes.campos)
                depois.append({campo.nome, campo.nome, campo.nome == u"Idade" ? tipo : campo.tipo});
            depois.append({QString(), nova, TipoDeCampo::Texto});
            const QList<Retipo> retipos = retiposDe(antes, depois);
            if (conferirConversao(conexao, QStringLiteral("BenchA"), retipos[0].campo, tipo))
                std::abort();  // every value converts
            comando = comandoAlterarTabela(QStringLiteral("BenchA"), QStringLiteral("BenchA"),
                                           antes, depois);
            AlterarTabela(conexao,
                          {QStringLiteral("BenchA"), QStringLiteral("BenchA"), antes, depois, {}},
                          nullptr);
        }));
        comando.replace(QStringLiteral("`BenchA`"), QStringLiteral("`BenchB`"));
        bases.push_back(cronometrar([&] { conexao.execute(comando); }));
    }
    std::sort(nossos.begin(), nossos.end());
    std::sort(bases.begin(), bases.end());
    linha("structure_edit", nossos[nossos.size() / 2], bases[bases.size() / 2]);
    for (const char* copia : {"BenchA", "BenchB"})
        conexao.execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(copia)));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int linhas = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const ConnectionSettings configuracao = Configuracao::carregar().banco;
    Connection conexao(configuracao);
    Connection outra(configuracao);
    std::fprintf(stderr, "Criando %d registros...\n", linhas);
    criarCadastro(outra, linhas);

    LigacaoSimples simples(configuracao);
    TabelaNoBanco fonte(conexao);
    TableDataset dados(&fonte);
    dados.setTableName(kTabela);
    const QString selectTudo = QStringLiteral("SELECT * FROM Bench");

    // Memory first, while nothing else has been held.
    const long long bytesNoFio = simples.ler(selectTudo);
    zerarPicoDeMemoria();
    dados.open();
    const long long pico = picoDeMemoria();

    const double baseAbrir =
        medianaDe(kRepeticoes, [&] { return cronometrar([&] { simples.ler(selectTudo); }); });
    const double abrir = medianaDe(kRepeticoes, [&] {
        dados.close();
        return cronometrar([&] { dados.open(); });
    });
    linha("open", abrir, baseAbrir);

    // Sorts: each run starts from the table's own order.
    const int nome = dados.fieldIndex(QStringLiteral("Nome"));
    const int nascimento = dados.fieldIndex(QStringLiteral("Nascimento"));
    std::vector<QByteArray> nomes;
    std::vector<int64_t> datas;
    std::vector<uint8_t> semData;
    for (int i = 0; i < dados.recordCount(); ++i) {
        nomes.push_back(dados.textAt(i, nome).toUtf8());
        const QString data = dados.textAt(i, nascimento);
        semData.push_back(data.isEmpty());
        datas.push_back(data.isEmpty()
                            ? 0
                            : QDate::fromString(data, QStringLiteral("dd/MM/yyyy")).toJulianDay());
    }
    const double baseTexto = medianaDe(kRepeticoes, [&] {
        return cronometrar([&] {
            QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
            std::vector<QCollatorSortKey> chaves;
            chaves.reserve(nomes.size());
            for (const QByteArray& n : nomes)
                chaves.push_back(collator.sortKey(QString::fromUtf8(n)));
            std::vector<uint32_t> ordem(nomes.size());
            std::iota(ordem.begin(), ordem.end(), 0u);
            std::stable_sort(ordem.begin(), ordem.end(), [&](uint32_t a, uint32_t b) {
                return chaves[a].compare(chaves[b]) < 0;
            });
        });
    });
    const auto ordenar = [&](const QString& campo) {
        return medianaDe(kRepeticoes, [&] {
            dados.setSortedFields(QStringLiteral("index"));
            return cronometrar([&] { dados.setSortedFields(campo); });
        });
    };
    const double ordenarNome = ordenar(QStringLiteral("Nome"));
    linha("sort_text", ordenarNome, baseTexto);
    // What a user would otherwise wait for: the server sorting the same column.
    const double baseServidor = medianaDe(kRepeticoes, [&] {
        return cronometrar(
            [&] { simples.ler(QStringLiteral("SELECT `index` FROM Bench ORDER BY Nome")); });
    });
    linha("sort_text_server", ordenarNome, baseServidor);
    const double baseData = medianaDe(kRepeticoes, [&] {
        return cronometrar([&] {
            std::vector<uint32_t> ordem(datas.size());
            std::iota(ordem.begin(), ordem.end(), 0u);
            std::stable_sort(ordem.begin(), ordem.end(), [&](uint32_t a, uint32_t b) {
                if (semData[a] || semData[b])
                    return semData[a] > semData[b];
                return datas[a] < datas[b];
            });
        });
    });
    linha("sort_date", ordenar(QStringLiteral("Nascimento")), baseData);
    dados.setSortedFields(QStringLiteral("index"));

    // The text search's filter form with a tenth of the keys.
    std::mt19937 gerador(7);
    std::vector<int64_t> escolhidas;
    for (int i = 0; i < linhas / 10; ++i)
        escolhidas.push_back(1 + gerador() % linhas);
    QString filtro = QStringLiteral("Index = 0");
    for (int64_t k : escolhidas)
        filtro += QStringLiteral(" OR Index = ") + QString::number(k);
    std::vector<int64_t> todasAsChaves;
    for (int i = 0; i < dados.recordCount(); ++i)
        todasAsChaves.push_back(dados.textAt(i, 0).toLongLong());
    const double baseFiltro = medianaDe(kRepeticoes, [&] {
        return cronometrar([&] {
            std::unordered_set<int64_t> conjunto(escolhidas.begin(), escolhidas.end());
            size_t passam = 0;
            for (int64_t k : todasAsChaves)
                passam += conjunto.count(k);
            if (passam == 0)
                std::puts("");
        });
    });
    const double filtrar = medianaDe(kRepeticoes, [&] {
        dados.setFiltered(false);
        return cronometrar([&] {
            dados.setFilter(filtro);
            dados.setFiltered(true);
        });
    });
    linha("filter_keys", filtrar, baseFiltro);

    // A text search in the records held, against the server's LIKE query alone.
    const QString consulta = QStringLiteral("SELECT `index` FROM Bench WHERE LOWER(Nome) LIKE '") +
                             QString::fromUtf8(padraoDoServidor(kBusca)) + QLatin1Char('\'');
    const double baseBusca =
        medianaDe(kRepeticoes, [&] { return cronometrar([&] { simples.ler(consulta); }); });
    const double buscar = medianaDe(kRepeticoes, [&] {
        dados.setFiltered(false);
        return cronometrar([&] {
            dados.setPesquisa({nome}, QString::fromUtf8(kBusca));
            dados.setFiltered(true);
        });
    });
    linha("search_text", buscar, baseBusca);
    dados.setFiltered(false);

    // Single writes, against the same statement sent directly; a save applies only while the
    // record holds what was read, against the plain UPDATE by key. Each run writes a new value,
    // as a save does: an UPDATE that changes nothing is cheaper.
    int volta = 0;
    linhaDeEscrita(
        "post_update_checked",
        [&] {
            dados.first();
            dados.setFieldText(nome, QStringLiteral("Nome Alterado %1").arg(++volta));
            dados.post();
        },
        [&] {
            outra.execute(QStringLiteral("UPDATE Bench SET Nome = ? WHERE `index` = ?"),
                          {"Outro Nome " + QByteArray::number(++volta), QByteArray("2")});
        });
    std::vector<QByteArray> inseridas;  // by the plain statement, to delete them again
    linhaDeEscrita(
        "post_insert",
        [&] {
            dados.insert();
            dados.setFieldText(nome, QStringLiteral("Novo Registro"));
            dados.post();
        },
        [&] {
            outra.execute(QStringLiteral("INSERT INTO Bench (Nome) VALUES (?)"),
                          {QByteArray("Novo")});
            inseridas.push_back(QByteArray::number(outra.lastInsertId()));
        });
    // Both sides delete as many records as were just put in, each one that is there: a DELETE
    // that finds nothing writes nothing and would flatter the baseline.
    linhaDeEscrita(
        "delete",
        [&] {
            dados.last();
            dados.deleteRecord();
        },
        [&] {
            if (inseridas.empty() ||
                outra.execute(QStringLiteral("DELETE FROM Bench WHERE `index` = ?"),
                              {inseridas.back()}) != 1) {
                std::fprintf(stderr, "delete: the baseline found no record to delete\n");
                std::abort();
            }
            inseridas.pop_back();
        });
    medirCrescimento(dados, conexao, outra, linhas);
    linha("refresh", medianaDe(kRepeticoes, [&] { return cronometrar([&] { dados.refresh(); }); }),
          abrir);
    medirEditor(dados, conexao, baseBusca, ordenarNome);
    medirImpressao(dados);
    medirEstrutura(outra);
    medirPlanilhas(dados, outra, configuracao);

    std::printf("memory %lld %lld %.2f\n", pico, bytesNoFio, double(pico) / double(bytesNoFio));
    if (linhas >= 10000000)
        std::printf("memory_10m %lld %lld %.2f\n", pico, bytesNoFio,
                    double(pico) / double(bytesNoFio));
    return 0;
}
