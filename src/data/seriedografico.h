#pragma once

#include "agrupamento.h"

#include <QString>
#include <vector>

// What a chart of a summary shows: a value per group, the largest first, the twenty largest
// and "outros" for the rest together. The value is the group's count, or the sum of the
// field `somado` (a position in the summary's `somados`).
struct FatiaDoGrafico {
    QString rotulo;
    double valor = 0;
    bool operator==(const FatiaDoGrafico&) const = default;
};
std::vector<FatiaDoGrafico> serieDoGrafico(const Agrupamento& resumo, int somado = -1,
                                           int maiores = 20);
