/*
 * Sorts row numbers by one or more column keys. Each key's values are first read into arrays
 * indexed by a row's position in `linhas`; then a list of positions is sorted, and only at the end
 * is `linhas` rebuilt from it. A single key has faster paths when it is a text or needs no
 * separate null flags; the other cases share a comparator that tries the keys in turn. No
 * comparator breaks ties, so rows with equal keys keep their order only as long as
 * `ordenarEmParalelo` is stable.
 */
#include "ordenacao.h"

#include "chavesdetexto.h"
#include "emparalelo.h"
#include "valores.h"

#include <numeric>
#include <optional>

namespace {

// The keys of one field, read once into arrays by position, so that comparing touches only
// them.
struct Chaves {
    // Indexed by position in `linhas`, not by row number; left empty when `numeros` alone marks
    // the missing values.
    std::vector<uint8_t> nulos;
    std::vector<int64_t> numeros;
    std::optional<ChavesDeTexto> textos;
    bool decimal = false;  // compared exactly in the column's own text
};

Chaves lerChaves(const Coluna& coluna, const std::vector<uint32_t>& linhas)
{
    Chaves chave;
    const size_t n = linhas.size();
    // Values of 32 bits leave room below them for "no value", which then sorts first without
    // a test of its own.
    const bool numerica = coluna.numerica();
    const bool nuloComoMinimo = numerica && coluna.numerosDe32Bits();
    if (!nuloComoMinimo) {
        chave.nulos.resize(n);
        for (size_t i = 0; i < n; ++i)
            chave.nulos[i] = coluna.nulo(linhas[i]);
    }
    if (numerica) {
        chave.numeros.resize(n);
        // INT64_MIN is below every 32-bit value, so there it sorts as "no value" by itself. For
        // wider numbers it only fills the slot, as `nulos` is tested first.
        for (size_t i = 0; i < n; ++i)
            chave.numeros[i] = coluna.nulo(linhas[i]) ? INT64_MIN : coluna.numero(linhas[i]);
    } else if (coluna.forma() == Forma::Decimal) {
        chave.decimal = true;
    } else {
        chave.textos.emplace(coluna, linhas);
    }
    return chave;
}

}  // namespace

void ordenar(std::vector<uint32_t>& linhas, const std::vector<Coluna>& colunas,
             const std::vector<ChaveDeOrdem>& chaves)
{
    if (chaves.empty())
        return;
    const size_t n = linhas.size();
    std::vector<Chaves> lidas;
    for (const ChaveDeOrdem& chave : chaves)
        lidas.push_back(lerChaves(colunas[size_t(chave.campo)], linhas));

    std::vector<uint32_t> posicoes(n);
    std::iota(posicoes.begin(), posicoes.end(), 0u);
    const auto ordenarPor = [&](auto menor) {
        ordenarEmParalelo(posicoes.begin(), posicoes.end(), menor);
    };
    const Chaves& primeira = lidas[0];
    const bool decrescente = chaves[0].decrescente;
    if (chaves.size() == 1 && primeira.nulos.empty()) {
        // The common case, one date, time or integer: a plain comparison of numbers.
        const std::vector<int64_t>& v = primeira.numeros;
        if (decrescente)
            ordenarPor([&](uint32_t a, uint32_t b) { return v[a] > v[b]; });
        else
            ordenarPor([&](uint32_t a, uint32_t b) { return v[a] < v[b]; });
    } else if (chaves.size() == 1 && primeira.textos) {
        // One text: the records without a value go to their end first, then the keys alone
        // are compared, the first 8 bytes of each kept next to its position.
        const auto semValor = [&](uint32_t p) { return primeira.nulos[p] != 0; };
        // With positions 0 to 4 and no value at 1 and 3, ascending gives 1 3 0 2 4 and `inicio` at
        // index 2; descending gives 0 2 4 1 3 and `inicio` at 3. The partition must be stable,
        // since the rows without a value are not sorted again.
        const auto inicio = decrescente
                                ? std::stable_partition(posicoes.begin(), posicoes.end(),
                                                        [&](uint32_t p) { return !semValor(p); })
                                : std::stable_partition(posicoes.begin(), posicoes.end(), semValor);
        const auto comValor = decrescente ? posicoes.begin() : inicio;
        const auto fimComValor = decrescente ? inicio : posicoes.end();
        const ChavesDeTexto& t = *primeira.textos;
        struct Item {
            uint64_t prefixo;
            uint32_t posicao;
        };
        std::vector<Item> itens;
        itens.reserve(size_t(fimComValor - comValor));
        for (auto p = comValor; p != fimComValor; ++p)
            itens.push_back({t.prefixo(*p), *p});
        const auto menor = [&t](const Item& a, const Item& b) {
            return a.prefixo != b.prefixo ? a.prefixo < b.prefixo
                                          : t.compararResto(a.posicao, b.posicao) < 0;
        };
        // Swapping the arguments keeps equal texts in their order; reversing an ascending result
        // would turn them around.
        if (decrescente)
            ordenarEmParalelo(itens.begin(), itens.end(),
                              [&](const Item& a, const Item& b) { return menor(b, a); });
        else
            ordenarEmParalelo(itens.begin(), itens.end(), menor);
        std::transform(itens.begin(), itens.end(), comValor,
                       [](const Item& item) { return item.posicao; });
    } else {
        ordenarPor([&](uint32_t a, uint32_t b) {
            for (size_t k = 0; k < chaves.size(); ++k) {
                const Chaves& chave = lidas[k];
                int c = 0;
                // With only `a` missing, 0 - 1 = -1 puts it first; with both missing `c` is 0 and
                // the next key decides.
                if (!chave.nulos.empty() && (chave.nulos[a] || chave.nulos[b]))
                    c = int(chave.nulos[b]) - int(chave.nulos[a]);  // no value comes first
                else if (!chave.numeros.empty())
                    c = chave.numeros[a] < chave.numeros[b] ? -1
                                                            : chave.numeros[a] > chave.numeros[b];
                else if (chave.textos)
                    c = chave.textos->comparar(a, b);
                else {
                    // Decimals are read from the column at each comparison, through `linhas`,
                    // which must therefore stay unchanged until the sort ends.
                    const Coluna& coluna = colunas[size_t(chaves[k].campo)];
                    c = valores::compararDecimais(coluna.bytes(linhas[a]), coluna.bytes(linhas[b]));
                }
                if (c != 0)
                    return chaves[k].decrescente ? c > 0 : c < 0;
            }
            return false;
        });
    }
    // `posicoes[i]` is the old position of the row that now stands at i: rows 7 4 9 with positions
    // 1 0 2 become 4 7 9.
    std::vector<uint32_t> ordenadas(n);
    for (size_t i = 0; i < n; ++i)
        ordenadas[i] = linhas[posicoes[i]];
    linhas = std::move(ordenadas);
}
