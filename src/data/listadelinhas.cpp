/*
 * Keeps a sequence of row numbers in blocks, so that inserting or removing one shifts the rows of
 * a single block and then the starts of the blocks after it. `inicios_` holds the position of each
 * block's first row and must match `blocos_` after each change, since finding a position relies on
 * it. The block found last is remembered as a hint, tested before use.
 */
#include "listadelinhas.h"

#include <algorithm>

void ListaDeLinhas::substituir(const std::vector<uint32_t>& linhas)
{
    blocos_.clear();
    inicios_.clear();
    total_ = linhas.size();
    ultimoBloco_ = 0;
    // Were `kBloco` 4, ten rows would give blocks of 4, 4 and 2, starting at 0, 4 and 8.
    for (size_t inicio = 0; inicio < linhas.size(); inicio += kBloco) {
        const auto de = linhas.begin() + std::ptrdiff_t(inicio);
        blocos_.emplace_back(de, de + std::ptrdiff_t(std::min(kBloco, linhas.size() - inicio)));
        inicios_.push_back(inicio);
    }
}

// Needs a list with at least one block.
size_t ListaDeLinhas::blocoDe(size_t posicao) const
{
    const size_t ultimo = ultimoBloco_.load(std::memory_order_relaxed);
    if (ultimo < blocos_.size() && posicao >= inicios_[ultimo] &&
        posicao < inicios_[ultimo] + blocos_[ultimo].size())
        return ultimo;
    // The block is the one before the first that starts past `posicao`: with starts 0, 4 and 8,
    // position 5 stops at 8 and gives block 1.
    const auto depois = std::upper_bound(inicios_.begin(), inicios_.end(), posicao);
    const size_t bloco = size_t(depois - inicios_.begin()) - 1;
    ultimoBloco_.store(bloco, std::memory_order_relaxed);
    return bloco;
}

uint32_t ListaDeLinhas::operator[](size_t posicao) const
{
    const size_t bloco = blocoDe(posicao);
    return blocos_[bloco][posicao - inicios_[bloco]];
}

void ListaDeLinhas::renumerar(size_t aPartirDoBloco)
{
    inicios_.resize(blocos_.size());
    for (size_t b = aPartirDoBloco; b < blocos_.size(); ++b)
        inicios_[b] = b == 0 ? 0 : inicios_[b - 1] + blocos_[b - 1].size();
}

void ListaDeLinhas::inserir(size_t posicao, uint32_t linha)
{
    if (blocos_.empty()) {
        blocos_.emplace_back();
        inicios_.push_back(0);
    }
    // At the very end, the row joins the last block.
    const size_t bloco = posicao >= total_ ? blocos_.size() - 1 : blocoDe(posicao);
    std::vector<uint32_t>& linhas = blocos_[bloco];
    linhas.insert(linhas.begin() + std::ptrdiff_t(posicao - inicios_[bloco]), linha);
    ++total_;
    // The upper half is copied out before `blocos_` grows, which may move the blocks and leave
    // `linhas` dangling.
    if (linhas.size() >= 2 * kBloco) {
        std::vector<uint32_t> metade(linhas.begin() + std::ptrdiff_t(kBloco), linhas.end());
        linhas.resize(kBloco);
        blocos_.insert(blocos_.begin() + std::ptrdiff_t(bloco) + 1, std::move(metade));
    }
    renumerar(bloco + 1);
}

void ListaDeLinhas::remover(size_t posicao)
{
    const size_t bloco = blocoDe(posicao);
    std::vector<uint32_t>& linhas = blocos_[bloco];
    linhas.erase(linhas.begin() + std::ptrdiff_t(posicao - inicios_[bloco]));
    --total_;
    // A sole block stays even when empty; `inserir` can fill it again.
    if (linhas.empty() && blocos_.size() > 1) {
        blocos_.erase(blocos_.begin() + std::ptrdiff_t(bloco));
        ultimoBloco_ = 0;
        // The next block now has this index, so its own start is renewed too.
        renumerar(bloco);
        return;
    }
    renumerar(bloco + 1);
}

std::optional<size_t> ListaDeLinhas::posicaoDe(uint32_t linha, size_t provavel) const
{
    // With `provavel` 0, the subtraction wraps to a huge value, which the test against `total_`
    // rejects.
    for (const size_t perto : {provavel, provavel - 1})
        if (perto < total_ && (*this)[perto] == linha)
            return perto;
    for (size_t b = 0; b < blocos_.size(); ++b) {
        const auto achada = std::find(blocos_[b].begin(), blocos_[b].end(), linha);
        if (achada != blocos_[b].end())
            return inicios_[b] + size_t(achada - blocos_[b].begin());
    }
    return std::nullopt;
}
