#pragma once

#include "coluna.h"

#include <cstdint>
#include <vector>

// One key of a sort: a field, and whether it goes from the largest value down.
struct ChaveDeOrdem {
    int campo;
    bool decrescente = false;
};

// Puts `linhas` in the order of the keys, each field of `colunas` compared as its type is:
// texts by Portuguese collation, case-sensitive; numbers, dates and times by value; records
// without a value first. Records with equal keys keep the order they had.
void ordenar(std::vector<uint32_t>& linhas, const std::vector<Coluna>& colunas,
             const std::vector<ChaveDeOrdem>& chaves);
