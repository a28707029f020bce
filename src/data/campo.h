#pragma once

#include "tipodecampo.h"

#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>

// One column of the open table, with the settings that bound controls read.
struct Campo {
    QString nome;
    TipoDeCampo tipo = TipoDeCampo::Outro;
    int tamanho = 0;  // characters of a VARCHAR, digits of a DECIMAL
    int casasDecimais = 0;
    bool chave = false;
    bool obrigatorio = false;  // NOT NULL: a record cannot leave it empty
    bool unico = false;        // a UNIQUE index of its own: no two records hold the same value
    QString nomeDigitado;      // as the user typed it; empty: the column's name is the one shown
    QStringList opcoes;        // of a list

    QString rotulo;  // display label; empty: the name is shown
    QString mascara;
    Qt::Alignment alinhamento = Qt::AlignLeft;

    // The name the user knows the field by, in messages and lists.
    QString nomeVisto() const { return nomeDigitado.isEmpty() ? nome : nomeDigitado; }
    QString nomeExibido() const { return rotulo.isEmpty() ? nomeVisto() : rotulo; }
};

// Characters as the server counts them: a pair of UTF-16 surrogates (an emoji) is one.
qsizetype caracteres(QStringView texto);

// Reads a column's declared type as the server lists it ("varchar(255)", "int(11) unsigned") and
// the marker in its comment: a typed name is taken only while it still folds into the column's
// name, as another tool may have renamed the column since.
Campo campoDaColuna(const QString& nome, const QString& tipoDeclarado,
                    const QString& comentario = {});

// A field of the type as the designer makes its column, nameless: its size, places and options
// none.
Campo campoDoDesigner(TipoDeCampo tipo);

// The name a marker keeps as typed, when it still stands for the database name `nome`; empty
// otherwise.
QString nomeDigitadoDe(const QString& marcado, const QString& nome);

// What a text typed for the field means, decided here for every place where a user gives a
// value (an edit box, the search, a table cell, an imported file): the value in the server's
// text form, or no value for an empty text (or a mask's separators alone); or, when the field
// cannot take the text, why, quoting the text exactly as it was typed. Numbers are read the
// Brazilian way: the comma before the fraction, points only between groups of three digits
// ("1.234.567,89", "1.500"). Pure.
struct ValorLido {
    std::optional<QByteArray> valor;
    QString recusa;  // empty when the text was accepted
};
ValorLido lerValorDigitado(const Campo& campo, const QString& texto);
// The words, in small letters, that a yes/no field reads as yes and as no.
const QStringList& palavrasDeSim();
const QStringList& palavrasDeNao();

// The refusal of an empty value for a field that must be filled.
QString vazioRecusado(const Campo& campo);

// The most a long text holds, in bytes of UTF-8.
constexpr int kMaiorTextoLongo = 65535;

// The same, for writing: a text the field cannot take raises DbError with the reason.
std::optional<QByteArray> valorDigitado(const Campo& campo, const QString& texto);

// What a control shows for a stored value given as text (dates dd/mm/yyyy, times hh:mm:ss,
// decimals with "."), through the field's mask: a time without its seconds when the mask has
// none, a decimal with the comma before its fraction, as it is typed.
QString textoExibido(const Campo& campo, const QString& guardado);

// A value in the server's text form as the field shows it, its decimals in all the places the
// column keeps; empty for no value.
QString textoDoValor(const Campo& campo, const std::optional<QByteArray>& valor);

// What the user typed through the field's mask, as the record keeps it: a time typed as hh:mm
// through a mask without seconds, equal to the stored value's hours and minutes, keeps the
// stored seconds, since the control could not show them.
QString textoDigitado(const Campo& campo, const QString& digitado, const QString& guardado);
