#pragma once

#include <QList>
#include <QString>

class Connection;

// Folds a typed name into a database name: the 47 accented letters and the blank of the table
// below become plain letters and an underscore; every other character passes unchanged. The
// result has the same length as the name.
QString NormalizarNome(const QString& nome);

// The SQL column type of one of the designer's five type captions; empty for anything else.
QString TipoSql(const QString& legenda);
// The caption of one of those SQL types (as the server writes it, in any case); empty for any
// other type.
QString LegendaDoTipoSql(const QString& tipoSql);

// A cadastro's table, database and name quoted, for a statement text.
QString TabelaDoCadastro(const QString& cadastro);

// A field of a new cadastro: its folded name and its type caption.
struct CampoNovo {
    QString nome;
    QString legenda;
};

// The statement texts of a cadastro's table: created with its key column `index` and the
// given fields after it, one column added, dropped. Names are quoted by `quoteIdentifier`.
QString comandoCriarTabela(const QString& cadastro, const QList<CampoNovo>& campos = {});
QString comandoAdicionarCampo(const QString& campo, const QString& legenda,
                              const QString& cadastro);
QString comandoExcluirTabela(const QString& cadastro);

// Run those statements; a failure raises DbError with the server's message.
void CriarTabela(Connection& conexao, const QString& cadastro, const QList<CampoNovo>& campos = {});
void AdicionarCampo(Connection& conexao, const QString& campo, const QString& legenda,
                    const QString& cadastro);
void ExcluirTabela(Connection& conexao, const QString& cadastro);

// The longest name the server takes for a table or a column.
constexpr int kMaiorNome = 64;

// Two column names that the server takes for the same: compared without regard to case or
// accents. Names with equal keys cannot both be columns of one table.
QString chaveDeNomeDeColuna(const QString& nome);
