#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QTime>
#include <atomic>

// Why a spreadsheet file cannot be read, in the user's words. Raised by the readers from deep in
// a file, caught where the user is told.
struct PlanilhaRecusada {
    QString motivo;
};

// How much of a spreadsheet file is read before it is refused: a zip holds what it pleases, and
// a few kilobytes may unpack into gigabytes (or a sheet's rows repeat a million times). Nothing
// past these is ever unpacked or kept.
struct Limites {
    qint64 porEntrada = qint64(1) << 30;  // bytes unpacked from one part of the file
    qint64 texto = qint64(1) << 29;       // bytes of the lines the sheet becomes
    int linhas = 1048576;                 // the most rows the office programs keep
    int colunas = 16384;
};

// The cells of one sheet as the lines of a spreadsheet text file, as planilha.h reads them:
// ";" between fields, numbers with a comma and no grouping, dates dd/MM/yyyy, times hh:mm:ss,
// yes/no as "Sim"/"Não", texts as they are (quoted, and kept from being read as formulas). The
// first row holding anything is the header; rows before it are left out, and an empty row after
// it is an empty line, so that a refusal's line is the sheet's row when the header is row 1.
// A data row shorter than the header is filled with empty fields; a longer one is kept, and the
// import refuses it as it refuses such a line of a text file.
class FolhaEmTexto {
    Q_DECLARE_TR_FUNCTIONS(FolhaEmTexto)
public:
    explicit FolhaEmTexto(const Limites& limites) : limites_(limites) {}

    // `coluna` and `linha` count from 0; cells come in order, each row's once.
    void numero(int linha, int coluna, QStringView escrito);      // as the file writes it: "1234.5"
    void percentual(int linha, int coluna, QStringView escrito);  // the fraction: "0.125"
    void data(int linha, int coluna, QDate data);
    void hora(int linha, int coluna, QTime hora);
    void dataHora(int linha, int coluna, QDate data, QTime hora);
    void booleano(int linha, int coluna, bool valor);
    void texto(int linha, int coluna, const QString& texto);

    // The lines; the rows after the last cell are nothing.
    QByteArray concluir();

private:
    void celula(int linha, int coluna, QStringView texto, bool podeSerFormula);
    void fecharLinha();

    Limites limites_;
    QByteArray saida_;
    int linhaAberta_ = -1;    // the sheet's row being written
    int primeiraLinha_ = -1;  // the header's row
    int colunasDaLinha_ = 0;  // fields written in the open row
    int colunasDoCabecalho_ = 0;
};

// A number as a spreadsheet shows it: at most fifteen significant digits, no exponent, a point
// before the fraction ("0.30000000000000004" is "0.3"). Empty when `escrito` is not a number.
QString numeroComoMostrado(QStringView escrito);
