#pragma once

#include "tipodecampo.h"

#include <QList>
#include <QString>

class Connection;

// A cadastro's table, database and name quoted, for a statement text.
QString TabelaDoCadastro(const QString& cadastro);

// A field of a new cadastro: its folded name and its type.
struct CampoNovo {
    QString nome;
    TipoDeCampo tipo;
};

// The statement texts of a cadastro's table: created with its key column `index` and the
// given fields after it, or dropped. Names are quoted by `quoteIdentifier`.
QString comandoCriarTabela(const QString& cadastro, const QList<CampoNovo>& campos = {});
QString comandoExcluirTabela(const QString& cadastro);

// Run those statements; a failure raises DbError with the server's message.
void CriarTabela(Connection& conexao, const QString& cadastro, const QList<CampoNovo>& campos = {});
void ExcluirTabela(Connection& conexao, const QString& cadastro);
