#pragma once

#include "tipodecampo.h"

#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// A cadastro's table, database and name quoted, for a statement text.
QString TabelaDoCadastro(const QString& cadastro);

// What the designer sets of a field beside its name and type.
struct DefinicaoDoCampo {
    QString nomeDigitado = {};  // as the user typed it
    QStringList opcoes = {};    // of a list
    bool obrigatorio = false;
    bool unico = false;

    bool operator==(const DefinicaoDoCampo&) const = default;
};

// A field of a new cadastro: its folded name and its type.
struct CampoNovo {
    QString nome;
    TipoDeCampo tipo;
    DefinicaoDoCampo definicao = {};
};

struct Marcador;
// What the column's comment keeps of the field.
Marcador marcadorDoCampo(const QString& coluna, TipoDeCampo tipo,
                         const DefinicaoDoCampo& definicao);
// The column `coluna` of a field of type `tipo`, as a statement declares it after its name: its
// type,
// NOT NULL when it must be filled, and the marker in its comment ("CHAR(11) NOT NULL COMMENT
// '…'"). The unique index is declared apart.
QString declaracaoDaColuna(const QString& coluna, TipoDeCampo tipo,
                           const DefinicaoDoCampo& definicao);
// The marker of a cadastro's table: the name as typed, when it is not the folded one.
QString comentarioDaTabela(const QString& nomeDigitado, const QString& cadastro);
// The name a table's comment keeps as typed; empty when none stands for `cadastro`.
QString nomeDigitadoDaTabela(const QString& comentario, const QString& cadastro);

// A statement's prefix that makes the server refuse what it would otherwise cut, round or take
// for something else, and leaves the backslash its escaping role in string literals.
const QString& modoEstrito();

// The statement texts of a cadastro's table: created with its key column `index` and the
// given fields after it, or dropped. Names are quoted by `quoteIdentifier`.
QString comandoCriarTabela(const QString& cadastro, const QList<CampoNovo>& campos = {},
                           const QString& nomeDigitado = {});
QString comandoExcluirTabela(const QString& cadastro);

// Run those statements; a failure raises DbError with the server's message.
void CriarTabela(Connection& conexao, const QString& cadastro, const QList<CampoNovo>& campos = {},
                 const QString& nomeDigitado = {});
void ExcluirTabela(Connection& conexao, const QString& cadastro);
