#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

struct Campo;

class Connection;
class Espera;
class Importacao;

// Raises DbError when the table cannot take an import: one without transactions, where an
// interrupted import would leave part of the file.
void exigirImportavel(Connection& conexao, const QString& tabela);

// Raises DbError when a column the file was checked for is no longer of the type it was checked
// as: its values would be stored converted ("0012" as 12, "12.7" as 13). Asked on the import's
// link once its rows are in, which hold the table until the COMMIT: no change can come after.
void exigirComoConferidas(Connection& conexao, const QString& tabela,
                          const std::vector<Campo>& conferidos);

// Why a file none of whose columns goes to the required `campos` cannot be imported.
QString faltamObrigatorios(const QStringList& campos);

// Writes the lines of the file that were checked without a refusal into the table, on a link
// of its own to the server that `conexao` reaches, behind `espera`: all of them in one
// transaction, or none. `lido` follows the file's characters, as checking it does. Returns the
// records written; raises DbError, whose text says whether nothing was written, the user cancelled,
// or it cannot be known.
int importar(Importacao& importacao, Connection& conexao, const QString& tabela, Espera* espera,
             std::atomic<qint64>& lido);
