#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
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
