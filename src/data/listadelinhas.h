#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

// The rows a view shows, in order, reached by their position. They are kept in blocks of a few
// thousand, so that putting a row in or taking one out anywhere moves a block, not the whole
// list: on a million rows it costs what it costs on ten thousand.
class ListaDeLinhas {
public:
    ListaDeLinhas() = default;
    ListaDeLinhas(const ListaDeLinhas&) = delete;
    ListaDeLinhas& operator=(const ListaDeLinhas&) = delete;

    // The rows, in their order, in place of those there were.
    void substituir(const std::vector<uint32_t>& linhas);

    size_t size() const { return total_; }
    bool empty() const { return total_ == 0; }
    // Reading position after position is the common case: it stays in the block it is in.
    // Positions may be read from several threads at once.
    uint32_t operator[](size_t posicao) const;

    void inserir(size_t posicao, uint32_t linha);
    void remover(size_t posicao);
    // Where `linha` stands; looked for first at `provavel` and the position before it (where it
    // is after a row before it left). Nothing when it is not there.
    std::optional<size_t> posicaoDe(uint32_t linha, size_t provavel = 0) const;

private:
    static constexpr size_t kBloco = 4096;  // a block is split when it reaches twice this

    size_t blocoDe(size_t posicao) const;
    void renumerar(size_t aPartirDoBloco);

    std::vector<std::vector<uint32_t>> blocos_;
    std::vector<size_t> inicios_;  // the position of each block's first row
    size_t total_ = 0;
    mutable std::atomic<size_t> ultimoBloco_ = 0;
};
