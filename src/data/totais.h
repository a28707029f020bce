#pragma once

#include "campo.h"
#include "coluna.h"

#include <QByteArray>
#include <functional>
#include <vector>

// The totals of the records shown: how many there are and, for each field of numbers or money,
// the sum, the smallest and the largest of its values and how many hold one, exactly as the
// server's SUM, MIN, MAX and COUNT give them, in the server's text form.
struct TotalDoCampo {
    int campo = -1;
    qint64 valores = 0;  // records with a value
    QByteArray soma;     // "0" when none has a value, as COALESCE(SUM(…), 0)
    QByteArray minimo;   // empty when none has a value
    QByteArray maximo;
    // The average of the values, rounded (half away from zero) to `casas` places, as
    // ROUND(AVG(…), casas); empty when none has a value.
    QByteArray media(int casas) const;
};

struct Totais {
    qint64 registros = 0;
    std::vector<TotalDoCampo> campos;
    // The total of the field at `campo`; none when the field has no total.
    const TotalDoCampo* doCampo(int campo) const;
};

// A sum in units of the last of `casas` places as a decimal in the canonical form; a million
// values of 18 digits fit in it many times over.
QByteArray textoDasUnidades(__int128 unidades, int casas);

// Whether a field of the type has totals: whole numbers, decimals, money and percentages (a key
// has none).
bool temTotal(TipoDeCampo tipo);

// The totals of `registros` rows, read by `linha(posicao)`, of the fields given and the columns
// that hold their values. A decimal wider than memory keeps as a number has no total.
Totais somar(const std::vector<Campo>& campos, const std::vector<Coluna>& colunas, size_t registros,
             const std::function<uint32_t(size_t posicao)>& linha);
