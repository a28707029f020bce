#pragma once

#include "campo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Spreadsheet files as Brazilian offices exchange them: ";" between fields, fields holding the
// separator, a double quote or a line break between double quotes (a quote inside doubled),
// UTF-8 with a byte-order mark, CRLF line ends. Reading also takes "," and tab as separators,
// UTF-8 without the mark, UTF-16 and Windows-1252.
namespace planilha {

// The byte-order mark that tells spreadsheet programs the file is UTF-8.
inline constexpr char kBom[] = "\xEF\xBB\xBF";

// Appends one field of a line, quoted when it must be.
void acrescentarCampo(QByteArray& linha, QStringView texto, char separador = ';');
// What a stored value (as Coluna::texto gives it) becomes in a file: numbers and amounts with a
// comma and no grouping nor "R$", so that a spreadsheet reads them as numbers ("1234,56",
// "12,5%"); dates dd/MM/yyyy, times hh:mm:ss; other values as the field shows them ("Sim",
// "123.456.789-09"), as a text (semFormula); empty for no value. Read back through the field,
// each is the value again.
QString textoNoArquivo(const Campo& campo, const QString& guardado);
// A stored value as the field shows it, without the edit mask's cut (a time with its seconds):
// what a text cell holds.
QString textoDoCampo(const Campo& campo, const QString& guardado);

// A text that spreadsheet programs would take for a formula (it begins with "=", "+", "-", "@",
// a tab or a carriage return) gets an apostrophe before it, which they read as "this is a text";
// so does a text that is apostrophes before such a character, so that reading the file back
// (comoEscrito, which the reader applies to every field) gives every text exactly as it was.
QString semFormula(const QString& texto);
QString comoEscrito(QString campo);

// A file's bytes as UTF-8: the same bytes when they are UTF-8 already (a mark at the start
// kept: see semMarca); UTF-16 when it starts with its mark; a byte that is not part of a valid
// UTF-8 sequence read as Windows-1252 on its own, so that one stray byte leaves the rest of the
// file as written.
QByteArray emUtf8(const QByteArray& bytes);
// UTF-8 text after its mark, when it starts with one.
QByteArrayView semMarca(QByteArrayView utf8);
// The separator of a file's first line (in UTF-8), outside quotes: the most frequent of ";",
// "," and tab, ";" when none is there or on a tie.
QChar separadorProvavel(QByteArrayView texto);

// Where a text (in UTF-8) may be read in up to `partes` pieces of about equal size, each
// starting a line (never inside a quoted field): the first piece's start, then each next one's,
// with the text line it starts on (counting from 1).
struct Corte {
    qsizetype posicao;
    int linha;
};
std::vector<Corte> cortes(QByteArrayView texto, QChar separador, int partes);

// Reads the lines of a file, in UTF-8, one after another: only the fields read become texts.
class Leitor {
public:
    // `primeiraLinha`: the text line `texto` starts on.
    Leitor(QByteArrayView texto, QChar separador, int primeiraLinha = 1)
        : texto_(texto), separador_(char(separador.unicode())), linha_(primeiraLinha)
    {
    }

    // The next line's fields; false at the end. A quoted field may span line ends, so a line of
    // the file may be many lines of text: `linhaNoArquivo` is the text line it starts on
    // (counting from 1).
    bool proxima(QStringList& campos, int& linhaNoArquivo);
    // How far the text has been read, from 0 to its size in bytes.
    qsizetype posicao() const { return pos_; }
    // The text line where the last line read opened a quote that nothing closes: that field
    // would run to the end of the text, and is read as empty.
    std::optional<int> aspasSemFecho() const { return aspasSemFecho_; }

private:
    // A quoted field, from its opening quote to just after its closing one (or to the end).
    QString lerEntreAspas();

    QByteArrayView texto_;
    char separador_;
    qsizetype pos_ = 0;
    int linha_;
    std::optional<int> aspasSemFecho_;
};

// How a file writes numbers: the Brazilian way ("1.234,56"), or, in files separated by commas,
// with a point before the fraction and no grouping ("1234.56").
enum class Numeros { Brasileiros, ComPonto };
inline Numeros numerosDoSeparador(QChar separador)
{
    return separador == QLatin1Char(',') ? Numeros::ComPonto : Numeros::Brasileiros;
}
// What a file's text means for a field, read as typing is read (lerValorDigitado).
ValorLido lerValorDoArquivo(const Campo& campo, const QString& texto, Numeros numeros);

// The designer's type that fits every value of a column (a text when nothing else does; empty
// values say nothing).
class PalpiteDeTipo {
public:
    explicit PalpiteDeTipo(Numeros numeros);
    void observar(const QString& valor);
    TipoDeCampo tipo() const;

private:
    Numeros numeros_;
    bool inteiros_ = true;
    bool decimais_ = true;
    bool datas_ = true;
    bool horas_ = true;
    bool algum_ = false;
    // The types an office keeps that every value so far is written as, in the order they are
    // proposed.
    std::vector<TipoDeCampo> marcados_;
};

// The fields a new cadastro would take from a file: the header's names, and for each column the
// type that fits the values of its first `linhasExaminadas` lines.
struct CampoProposto {
    QString nome;
    TipoDeCampo tipo;
};
std::vector<CampoProposto> camposPropostos(const QByteArray& arquivo, int linhasExaminadas = 10000);

}  // namespace planilha
