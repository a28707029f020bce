#pragma once

#include "campo.h"
#include "coluna.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// What a condition of the filter asks of a field's value.
enum class Operador {
    Contem,
    NaoContem,
    IgualA,  // a text, as the server's "=" takes it
    ComecaCom,
    TerminaCom,
    Igual,  // numbers, dates and times
    Diferente,
    Maior,
    MaiorOuIgual,
    Menor,
    MenorOuIgual,
    Entre,
    EhSim,
    EhNao,
    EhUmDe,
    Vazio,
    NaoVazio,
};

// One condition: a field, what is asked of it and the values as the user typed them (two for
// Entre, any number for EhUmDe, none for the operators that need none). A date may also be
// "hoje", "este mês", "mês passado" or "este ano", counted from the day the filter is applied.
struct Condicao {
    int campo = -1;
    Operador operador = Operador::Igual;
    QStringList valores;
    bool operator==(const Condicao&) const = default;
};

// The filter of the record editor: any of its groups passes a record, and a group passes it when
// all of its conditions do. Evaluated on the records in memory exactly as the server evaluates
// the WHERE clause that `sql` writes (utf8mb4_unicode_ci texts: no regard to case or accents,
// trailing blanks ignored by "=" but not by LIKE). A condition that says "not" (não contém, ≠)
// also passes a record without a value, as an empty field contains nothing.
class FiltroDeCondicoes {
public:
    std::vector<std::vector<Condicao>> grupos;

    bool vazio() const;
    bool operator==(const FiltroDeCondicoes&) const = default;

    // The operators a field of the type offers, in the order the filter lists them.
    static std::vector<Operador> operadoresDo(TipoDeCampo tipo);
    // The operator's words ("contém", "≥"), in the language chosen.
    static QString nomeDoOperador(Operador operador);
    // How many values the operator takes: 0, 1, 2, or -1 for a list.
    static int valoresDo(Operador operador);

    // The filter in words, as the status line and a printed list's header show it:
    // "Cidade é igual a São Paulo e Valor > 1.000,00 ou …". Empty for no filter.
    QString emPalavras(const std::vector<Campo>& campos) const;

    // The WHERE clause's text, `?` for each value, and the values to bind in order, in the
    // server's text form. Raises DbError, with the user's text, for a value the field cannot
    // take, an operator its type does not offer or a field there is not.
    struct Sql {
        QString condicao;
        std::vector<QByteArray> valores;
    };
    Sql sql(const std::vector<Campo>& campos, QDate hoje) const;

    // Whether each row passes, for the fields and the columns that hold their values; rows may
    // be tested on several threads at once. Raises DbError as `sql` does.
    std::function<bool(uint32_t)> avaliador(const std::vector<Campo>& campos,
                                            const std::vector<Coluna>& colunas, QDate hoje) const;
};
