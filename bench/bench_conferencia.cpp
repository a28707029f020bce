// The memory that checking a large spreadsheet file takes, as the import window checks it: the
// file read whole, then checked with the window's progress. Each file is generated, of about
// the size asked for (./bench_conferencia [BYTES], default 200 MiB), ";"-separated, of the
// bench register's columns; one of them has a quote opened on its second line and never
// closed. Prints a line for each file, then the one that takes the most as import_check_memory,
// each as: name peak_bytes file_bytes ratio, where peak_bytes is how far the program's resident
// memory grew above what it held before reading the file (the file's own bytes included).

#include "campo.h"
#include "importacao.h"
#include "medicao.h"
#include "tfrmimportar.h"

#include <malloc.h>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

namespace {

const char* const kNomes[] = {"João",   "Maria",   "Beatriz", "Conceição", "Sebastião",
                              "Márcia", "Antônio", "Luís",    "Inês",      "Gonçalo"};
const char* const kSobrenomes[] = {"Araújo", "Simões",  "Gonçalves", "Magalhães", "Brandão",
                                   "Falcão", "Estêvão", "Sá",        "Lacerda",   "Guimarães"};

long long daSituacao(const char* chave)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& l : status.readAll().split('\n'))
        if (l.startsWith(chave))
            return l.mid(qsizetype(qstrlen(chave))).trimmed().split(' ').value(0).toLongLong() *
                   1024;
    return 0;
}

// A line of the register's columns as a Brazilian spreadsheet writes it.
QByteArray linhaAleatoria(std::mt19937& gerador)
{
    QByteArray nome = kNomes[gerador() % std::size(kNomes)];
    for (int i = int(gerador() % 3); i >= 0; --i)
        nome += ' ' + QByteArray(kSobrenomes[gerador() % std::size(kSobrenomes)]);
    return nome + ';' + QByteArray::number(int(gerador() % 100)) + ';' +
           QByteArray::number(int(gerador() % 1000000)) + ',' +
           QByteArray::number(int(gerador() % 100)).rightJustified(2, '0') + ';' +
           QDate(1940, 1, 1).addDays(gerador() % 30000).toString("dd/MM/yyyy").toLatin1() + ';' +
           QByteArray::number(gerador() % 24).rightJustified(2, '0') + ':' +
           QByteArray::number(gerador() % 60).rightJustified(2, '0') + ":00\r\n";
}

// Writes a file of about `tamanho` bytes; `segunda` replaces its second line.
qint64 gerar(const QString& caminho, qint64 tamanho, const QByteArray& segunda)
{
    QFile arquivo(caminho);
    arquivo.open(QIODevice::WriteOnly);
    std::mt19937 gerador(20141229);
    QByteArray bloco = "\xEF\xBB\xBFNome;Idade;Valor;Nascimento;Entrada\r\n";
    bloco += segunda.isEmpty() ? linhaAleatoria(gerador) : segunda;
    while (arquivo.size() + bloco.size() < tamanho) {
        bloco += linhaAleatoria(gerador);
        if (bloco.size() > (1 << 20)) {
            arquivo.write(bloco);
            bloco.clear();
        }
    }
    arquivo.write(bloco);
    return arquivo.size();
}

std::vector<Campo> camposDoCadastro()
{
    std::vector<Campo> campos = {
        campoDaColuna(QStringLiteral("index"), QStringLiteral("bigint(20)")),
        campoDaColuna(QStringLiteral("Nome"), QStringLiteral("varchar(255)")),
        campoDaColuna(QStringLiteral("Idade"), QStringLiteral("int(11)")),
        campoDaColuna(QStringLiteral("Valor"), QStringLiteral("decimal(18,2)")),
        campoDaColuna(QStringLiteral("Nascimento"), QStringLiteral("date")),
        campoDaColuna(QStringLiteral("Entrada"), QStringLiteral("time")),
    };
    campos[0].chave = true;
    return campos;
}

// The growth of resident memory while the file is read and checked as the import window does.
long long picoAoConferir(const QString& caminho)
{
    // What an earlier file's check let go of goes back to the system first: held by the
    // allocator, it would be counted as held before, and taken again unseen.
    malloc_trim(0);
    const long long antes = daSituacao("VmRSS:");
    zerarPicoDeMemoria();
    {
        QFile entrada(caminho);
        entrada.open(QIODevice::ReadOnly);
        QByteArray bytes = entrada.readAll();
        entrada.close();
        Importacao importacao(std::move(bytes), camposDoCadastro(), QStringLiteral("index"));
        TFrmImportar previa(importacao, caminho);
        if (!previa.conferir())
            std::fprintf(stderr, "conferência cancelada\n");
    }
    return daSituacao("VmHWM:") - antes;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const qint64 tamanho = argc > 1 ? std::atoll(argv[1]) : qint64(200) << 20;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("conferir.csv"));
    struct Caso {
        const char* nome;
        QByteArray segunda;
    };
    const Caso casos[] = {
        {"well_formed", {}},
        {"unclosed_quote_line_2", "Ana;30;1,00;\"01/01/2000;08:00:00\r\n"},
    };
    long long maior = 0;
    qint64 doMaior = 1;
    for (const Caso& caso : casos) {
        const qint64 bytes = gerar(caminho, tamanho, caso.segunda);
        const long long pico = picoAoConferir(caminho);
        std::printf("import_check_memory_%s %lld %lld %.2f\n", caso.nome, pico, bytes,
                    double(pico) / double(bytes));
        std::fflush(stdout);
        if (double(pico) / double(bytes) > double(maior) / double(doMaior)) {
            maior = pico;
            doMaior = bytes;
        }
    }
    std::printf("import_check_memory %lld %lld %.2f\n", maior, doMaior,
                double(maior) / double(doMaior));
    return 0;
}
