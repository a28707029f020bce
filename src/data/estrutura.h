#pragma once

#include "esquema.h"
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
    DefinicaoDoCampo definicao = {};
    QString indiceUnico = {};  // the name of the unique index of the column alone, if any
};

// The key column and every other column, in table order, and the cadastro's name as typed.
struct Estrutura {
    QString chave;
    QList<CampoExistente> campos;
    QString nomeDigitado;
};
Estrutura LerEstrutura(Connection& conexao, const QString& cadastro);
// The field of the structure whose column is `nome`; none when there is no such column.
const CampoExistente* campoChamado(const Estrutura& estrutura, const QString& nome);

// A field as the user left it in the designer: `original` is the column it was, empty for a
// new field.
struct CampoEditado {
    QString original;
    QString nome;
    TipoDeCampo tipo;
    DefinicaoDoCampo definicao = {};
};

// The one statement that turns `antes` into `depois` and renames the table to `novoNome`, typed
// as `novoNomeDigitado` (empty: as it was); empty when nothing changes. Columns absent from
// `depois` are dropped; a column keeps its place and, unless retyped or given other rules, its
// exact definition; new columns go where they stand in `depois`. Every value must convert
// exactly, and fill a field made required or unique, or the statement fails and nothing
// changes.
QString comandoAlterarTabela(const QString& cadastro, const QString& novoNome,
                             const Estrutura& antes, const QList<CampoEditado>& depois,
                             const QString& novoNomeDigitado = {});

// The values of a column that would not convert exactly from its type to `para`: how many, and
// the first few, as text. Nothing when all convert; a change that can lose nothing (an integer
// to a decimal, anything to a text) reads no value.
struct ValoresSemConversao {
    qint64 quantos = 0;
    QStringList primeiros;
};
std::optional<ValoresSemConversao> conferirConversao(Connection& conexao, const QString& cadastro,
                                                     const CampoExistente& campo, TipoDeCampo para);

// The records that would break a rule the field is given: of `obrigatorio`, how many have no
// value (none listed: an empty value has no text to show); of `unico`, how many values are held
// by more than one record, and the first few. Nothing when none would.
std::optional<ValoresSemConversao> conferirObrigatorio(Connection& conexao, const QString& cadastro,
                                                       const QString& coluna);
std::optional<ValoresSemConversao> conferirUnico(Connection& conexao, const QString& cadastro,
                                                 const QString& coluna);

// The column's different values, up to `limite`, in order: the options a text field that
// becomes a list is offered.
QStringList valoresDistintos(Connection& conexao, const QString& cadastro, const QString& coluna,
                             int limite);

// Whether the values of a field of type `de` are written anew when it becomes `para`: the
// punctuation of a document left out ("529.982.247-25" kept as 52998224725), a yes/no word read
// as 1 or 0. The change checks first that every value reads as one of the new type, and after
// writing them that each is in the new type's form.
bool reescritoAoMudar(TipoDeCampo de, TipoDeCampo para);
// Writes the values of the column `coluna` of type `de` in the form of `para`, in the
// transaction the caller opened; raises DbError when a value written is not in that form.
void reescrever(Connection& conexao, const QString& cadastro, const QString& coluna, TipoDeCampo de,
                TipoDeCampo para);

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
