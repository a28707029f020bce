#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// The SQL text of a copy file, as the server's own dump tool writes it, so that a copy can also
// be brought back without the program (zcat copia.sql.gz | mariadb tabelora): the statements
// are built here, and read back here one by one.

// How a column's values are written: numbers as the server gives them, bytes in hexadecimal
// (nothing in them can then be taken for a character), everything else as a quoted text.
enum class FormaDoValor { Numero, Bytes, Texto };
// For a column of the server's type `tipo` (information_schema's DATA_TYPE: "int", "blob"…).
FormaDoValor formaDoValor(const QString& tipo);

// What a column of type `tipo` is read as: itself, but a FLOAT as a DOUBLE, whose text gives
// back every bit of it (the server writes a FLOAT's own text to six digits only).
QString expressaoDeLeitura(const QString& coluna, const QString& tipo);

// Appends one value, as the server gave it in text form, as a literal that gives it back
// byte for byte.
void acrescentarValor(QByteArray& destino, FormaDoValor forma, QByteArrayView valor);

// The session a copy is read and written in: times in UTC (a TIMESTAMP reads back as it was,
// whatever the server's time zone), the names the server's structure statements give (no
// mode that changes them), a zero key kept as zero, every value taken exactly or refused, and
// no checks across tables while they are brought back one by one.
QString comandoDaSessao();
// The text a copy file starts with: what it is, and the same session for the dump tool's client.
QByteArray inicioDoArquivo();

// "DROP TABLE IF EXISTS `t`", for a restore without the program.
QString comandoExcluirSeExistir(const QString& tabela);
// The rows of a table: `expressoes` (one per column that holds a value of its own, an
// invisible one too, not a generated one) and, for a table with history, its period's
// columns, over every version.
QString comandoLerTabela(const QString& tabela, const QStringList& expressoes, bool comHistorico,
                         const QStringList& colunasDoPeriodo);
// "INSERT INTO `t` (`a`,`b`) VALUES ", followed by the rows.
QByteArray inicioDaInsercao(const QString& tabela, const QStringList& colunas);

// What a statement of a copy does to its table. The program brings back only the structure
// and the rows of a table, under a name of its choosing; any other statement is refused.
enum class Comando { Excluir, Criar, Inserir };
struct ComandoDaTabela {
    Comando comando;
    QByteArray resto;  // what follows the table's name
};
// The statement `texto` as one of those for `tabela`; nothing when it is none of them.
std::optional<ComandoDaTabela> comandoDaTabela(QByteArrayView texto, const QString& tabela);
// The same statement for the table `outra`.
QByteArray paraATabela(const ComandoDaTabela& comando, const QString& outra);

// Cuts SQL text, given in pieces, into statements: each ends at a ";" outside quotes, and a
// line of comment ("-- …") between statements is passed over.
class SeparadorDeComandos {
public:
    void acrescentar(QByteArrayView pedaco);
    // The next whole statement, without its ";"; nothing until one is whole.
    std::optional<QByteArray> proximo();
    // What was given holds nothing but blanks and comments after the last statement.
    bool terminado();

private:
    // Passes blanks and comment lines at the start of a statement; false when the text given so
    // far ends inside them.
    bool pularEntreComandos();

    QByteArray texto_;
    qsizetype inicio_ = 0;  // where the statement being read starts
    qsizetype pos_ = 0;     // how far it has been read
    char aspas_ = 0;        // the quote it is inside of, if any
    bool escape_ = false;   // the character before was a backslash inside a quote
};
