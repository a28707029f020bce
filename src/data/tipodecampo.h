#pragma once

#include "valores.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

// A field's data type, taken from the column's declared type.
enum class TipoDeCampo {
    Texto,    // VARCHAR(n)
    Inteiro,  // signed INT
    Decimal,  // DECIMAL(p,s) with s > 0
    Data,     // DATE
    Hora,     // TIME
    // The types below are told apart from the five above by the marker the program writes in
    // the column's comment; without it, their columns read as the column type alone says.
    Moeda,       // DECIMAL(15,2), shown "R$ 1.234,56"
    Percentual,  // DECIMAL(9,4) holding the fraction, shown "12,5 %"
    SimNao,      // TINYINT(1): 1 or 0
    Lista,       // VARCHAR(255), one of the options kept with the column
    TextoLongo,  // TEXT
    Cpf,         // CHAR(11), the digits
    Cnpj,        // CHAR(14), letters and digits
    Cep,         // CHAR(8), the digits
    Telefone,    // VARCHAR(20), the digits with the area code
    Email,       // VARCHAR(254)
    Grande,      // signed BIGINT
    Outro,       // any other type: shown and edited as text
    Binario,     // bytes (BLOB, BINARY, BIT, geometry): shown and edited as text, compared as bytes
};

// What a value of a type is underneath: how it is typed, kept, shown, searched and sorted.
enum class Forma { Texto, Inteiro, Decimal, Data, Hora };

// How the records in memory keep a value.
enum class Armazenamento {
    Numero,  // whole numbers, dates (Julian day), times (seconds), decimals of up to 18 digits
    Bytes,   // the server's text
};

// How the server compares what a column holds with a value sent as text, exactly.
enum class Comparacao {
    // As the server writes the value, character for character in one character set: a
    // collation would take "Ana" for "ana", and a column of another character set would never
    // equal the bytes sent.
    Texto,
    Decimal,  // as exact decimals
    Inteiro,
    Bytes,  // byte for byte
};

// One row of the table of types: everything the program knows of a type lives here, and code
// asks the table instead of naming types one by one.
struct DescricaoDoTipo {
    TipoDeCampo tipo;
    Forma forma;
    Armazenamento armazenamento;
    Comparacao comparacao;
    // Whether a value written is kept as its text was sent, so that the record can show it
    // without reading it again. A type the program does not know may write it otherwise
    // ("2024-1-2" as "2024-01-02 00:00:00").
    bool exato;
    int64_t minimo;  // whole numbers: the limits
    int64_t maximo;
    const char* palavra;  // the search list's word, in the context "TipoDeCampo"
    const char* nome;     // the type's name in a message, in the context "TipoDeCampo"
    const char* legenda;  // the designer's caption
    // The type's word in the column's comment; null for a type the column type alone tells.
    const char* marcador;
    const char* tipoSql;  // the column the designer makes; null: the designer does not offer it
    const char* mascara;  // the editor's edit mask; null: none
    const char* mascaraDaPesquisa;
    const char* exemplo;  // a typical value as it is shown, to size a column of a table
    // The only characters a value can hold as it is shown; null: any.
    const char* caracteresExibidos;
};

const DescricaoDoTipo& descricaoDoTipo(TipoDeCampo tipo);
inline Forma formaDo(TipoDeCampo tipo)
{
    return descricaoDoTipo(tipo).forma;
}
inline bool numerica(Forma forma)
{
    return forma == Forma::Inteiro || forma == Forma::Decimal;
}

// The type of a column as the server lists it ("varchar(255)", "int(11) unsigned"), with the
// size of a text or the digits and decimal places of a decimal. A marker (the type's word kept in
// the column's comment) gives its type to a column whose declared type is exactly the marked
// type's; any other column is read by its declared type alone, as another tool sees it.
struct TipoDaColuna {
    TipoDeCampo tipo = TipoDeCampo::Outro;
    int tamanho = 0;  // characters of a VARCHAR or CHAR, digits of a DECIMAL
    int casasDecimais = 0;
};
TipoDaColuna tipoDaColuna(const QString& tipoDeclarado, const QString& marcador = {});
// Whether a column of the declared type's base name ("blob", "varbinary", "point") holds bytes,
// not text: binary strings, bit fields and the spatial types.
bool tipoDeBytes(const QString& base);
// The type whose marker is `marcador`; none for a word of no type.
std::optional<TipoDeCampo> tipoDoMarcador(const QString& marcador);
// A type told apart by a marker alone.
inline bool marcado(TipoDeCampo tipo)
{
    return descricaoDoTipo(tipo).marcador != nullptr;
}

// Two values in the server's text form that the server holds as the same value of the type.
bool mesmoValor(TipoDeCampo tipo, const BoundValue& a, const BoundValue& b);

// The search list's word for the type, in the language chosen.
QString palavraDoTipo(TipoDeCampo tipo);

// The designer's types, in the order it offers them, and the one a new field takes.
std::span<const TipoDeCampo> tiposDoDesigner();
constexpr TipoDeCampo kTipoDeCampoNovo = TipoDeCampo::Texto;
// The designer's type of an existing column: the marked type whose column type is exactly the
// column's, or else the unmarked one, in any case; Outro for a column another tool made, which
// the designer keeps as it is.
TipoDeCampo tipoDoDesigner(const QString& tipoSql, const QString& marcador = {});
// The designer's caption; that of Outro for a type it does not make.
QString legendaDoTipo(TipoDeCampo tipo);
// The type's name in a message, in the language chosen ("Número Inteiro", "Integer").
QString nomeDoTipo(TipoDeCampo tipo);
std::optional<TipoDeCampo> tipoDaLegenda(const QString& legenda);
// The column type the designer makes for the type; empty for one it does not make.
QString TipoSql(TipoDeCampo tipo);
