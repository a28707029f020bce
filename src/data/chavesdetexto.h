#pragma once

#include "coluna.h"

#include <cstdint>
#include <vector>

// The collation keys of a text column's values, in Portuguese and case-sensitive, all in one
// block: comparing two touches one cache line for most pairs, where a key per allocation costs a
// miss each. Each key's first 8 bytes are also kept as one number, compared first; the rest of
// the key is read only when those are equal. A value without any has the key of an empty text.
class ChavesDeTexto {
public:
    // The keys of the rows `linhas`, by position in it; made by the processors in parts.
    ChavesDeTexto(const Coluna& coluna, const std::vector<uint32_t>& linhas);

    // The first 8 bytes of the key at `posicao`, the first the highest; zeros past its end.
    uint64_t prefixo(uint32_t posicao) const { return prefixos_[posicao]; }
    // Below zero, zero or above as the key at `a` sorts before, with or after that at `b`.
    int comparar(uint32_t a, uint32_t b) const;
    // The same for two keys whose prefixes are equal.
    int compararResto(uint32_t a, uint32_t b) const;

private:
    std::vector<char> bloco_;  // each key ends with a zero byte, the only one it holds
    std::vector<size_t> inicios_;
    std::vector<uint64_t> prefixos_;
};
