#pragma once

#include <QString>

// Names as the program and the server see them: typed names folded into database names, the
// keys under which the server takes two names for the same, and the few names the program
// itself gives.

// The database every cadastro lives in.
const QString& nomeDoBanco();

// The key column of every cadastro, which the server numbers and the windows never show.
const QString& nomeDaChave();
// Whether `nome` is the key column's name, in any case of its letters A to Z.
bool ehNomeDaChave(const QString& nome);

// The longest name the server takes for a table or a column.
constexpr int kMaiorNome = 64;

// A column that a change of the structure is converting or dropping is out of every other
// writer's reach under a name of its own, which no typed name folds into, between two "~"
// ("~Codigo~"); the name it had is read back from it (empty for any other column).
QString nomeEmAlteracao(const QString& coluna);
QString nomeAntesDaAlteracao(const QString& coluna);

// A cadastro deleted stays recoverable under a name of its own, which the list of cadastros does
// not show and no cadastro may take: "~", the moment it was deleted (seconds since 1970), "~" and
// the name it had, cut to fit ("~1797462000~Clientes").
QString nomeDeExcluido(const QString& cadastro, qint64 segundosDesde1970);
bool ehExcluido(const QString& tabela);
// The name it had (cut when it was long) and when it was deleted, in seconds since 1970.
QString cadastroDoExcluido(const QString& tabela);
qint64 momentoDoExcluido(const QString& tabela);

// Folds a typed name into a database name: in its composed form (Unicode NFC), the 47 accented
// letters and the blank of the table in nomes.cpp become plain letters and an underscore; every
// other character passes unchanged. The result has the length of the composed name.
QString NormalizarNome(const QString& nome);

// Two column names that the server takes for the same: compared without regard to case or
// accents. Names with equal keys cannot both be columns of one table.
QString chaveDeNomeDeColuna(const QString& nome);
// The same key for a name as the user typed it, once folded: a typed name and a column meet
// when their keys are equal.
QString chaveDeNomeDigitado(const QString& digitado);

// Only the letters A to Z change case; accented letters stay as they are.
QString emMaiusculasAZ(QString texto);
QString emMinusculasAZ(QString texto);
