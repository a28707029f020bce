#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

// How many parts `itens` split into to be worked on by the processors, each part of at least
// `porParte` items: below that, one thread does it faster than several start.
inline size_t partesPara(size_t itens, size_t porParte)
{
    return std::clamp<size_t>(itens / porParte, 1,
                              std::max(1u, std::thread::hardware_concurrency()));
}

// Runs `parte(0)`, …, `parte(partes - 1)` at once, the first on the caller's thread and each
// other on a thread of its own; returns once all have ended.
inline void emParalelo(size_t partes, const std::function<void(size_t parte)>& parte)
{
    std::vector<std::thread> fios;
    for (size_t p = 1; p < partes; ++p)
        fios.emplace_back(parte, p);
    parte(0);
    for (std::thread& fio : fios)
        fio.join();
}

// Sorts [inicio, fim) as std::stable_sort does, by the processors: parts of at least
// `porParte` items are sorted at once, then merged two by two, each merge taking the earlier
// part's item first on a tie, so that equal items keep the order they had.
template <typename Iterador, typename Menor>
void ordenarEmParalelo(Iterador inicio, Iterador fim, Menor menor, size_t porParte = 32768)
{
    const size_t n = size_t(fim - inicio);
    const size_t partes = partesPara(n, porParte);
    std::vector<size_t> limites(partes + 1);
    for (size_t p = 0; p <= partes; ++p)
        limites[p] = n * p / partes;
    emParalelo(partes, [&](size_t p) {
        std::stable_sort(inicio + limites[p], inicio + limites[p + 1], menor);
    });
    std::vector<typename std::iterator_traits<Iterador>::value_type> juntos(partes > 1 ? n : 0);
    while (limites.size() > 2) {
        const size_t pares = (limites.size() - 1) / 2;
        emParalelo(pares, [&](size_t k) {
            std::merge(inicio + limites[2 * k], inicio + limites[2 * k + 1],
                       inicio + limites[2 * k + 1], inicio + limites[2 * k + 2],
                       juntos.begin() + limites[2 * k], menor);
        });
        // A part left without a pair stays where it is, to be merged in the next round.
        const size_t ate = limites[2 * pares];
        std::move(juntos.begin(), juntos.begin() + ate, inicio);
        std::vector<size_t> novos;
        for (size_t i = 0; i < limites.size(); i += 2)
            novos.push_back(limites[i]);
        if (novos.back() != n)
            novos.push_back(n);
        limites = std::move(novos);
    }
}
