#pragma once

#include "tipodecampo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class Espera;

// Changing an existing cadastro's table: reading its fields, checking what a change would lose,
// and the one ALTER TABLE of the change, which the server applies wholly or not at all.

// A column of a cadastro as the designer shows it: its name, the server's type and the
// designer's type, Outro for a type it does not make, which the change keeps as it is.
struct CampoExistente {
    QString nome;
    QString tipoSql;
    TipoDeCampo tipo;
};

// The key column and every other column, in table order.
struct Estrutura {
    QString chave;
    QList<CampoExistente> campos;
};
Estrutura LerEstrutura(Connection& conexao, const QString& cadastro);

// A field as the user left it in the designer: `original` is the column it was, empty for a
// new field.
struct CampoEditado {
    QString original;
    QString nome;
    TipoDeCampo tipo;
};

// The one statement that turns `antes` into `depois` and renames the table to `novoNome`;
// empty when nothing changes. Columns absent from `depois` are dropped; a column keeps its
// place and, unless retyped, its exact definition; new columns go where they stand in `depois`.
// Every value must convert exactly, or the statement fails and nothing changes.
QString comandoAlterarTabela(const QString& cadastro, const QString& novoNome,
                             const Estrutura& antes, const QList<CampoEditado>& depois);

// The values of a column that would not convert exactly from its type to `para`: how many, and
// the first few, as text. Nothing when all convert; a change that can lose nothing (an integer
// to a decimal, anything to a text) reads no value.
struct ValoresSemConversao {
    qint64 quantos = 0;
    QStringList primeiros;
};
std::optional<ValoresSemConversao> conferirConversao(Connection& conexao, const QString& cadastro,
                                                     const CampoExistente& campo, TipoDeCampo para);

// How many records have a value in the column (neither NULL nor an empty text).
qint64 contarPreenchidos(Connection& conexao, const QString& cadastro, const QString& coluna);

// A field whose type the change sets.
struct Retipo {
    CampoExistente campo;
    TipoDeCampo para;
};
// The fields of `antes` that `depois` gives another type (a type the designer does not make is
// never changed).
QList<Retipo> retiposDe(const Estrutura& antes, const QList<CampoEditado>& depois);
// The fields of `antes` that `depois` leaves out.
QList<CampoExistente> excluidosDe(const Estrutura& antes, const QList<CampoEditado>& depois);

// Creates `copia` with the columns, types, key and character set of `origem` and, when asked,
// copies every record in one transaction. A failure drops the copy again and raises DbError.
void DuplicarTabela(Connection& conexao, const QString& origem, const QString& copia,
                    bool comRegistros, Espera* espera);
