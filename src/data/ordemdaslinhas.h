#pragma once

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

// Every live row in the sort order, filtered or not. A row put in or taken out is only noted,
// and applied when the whole order is next read, which walks every row anyway (to filter or
// sort): putting a record in or out costs no more on a million rows than on ten.
class OrdemDasLinhas {
public:
    // The rows in their order, in place of those there were.
    void substituir(std::vector<uint32_t> linhas);
    // The rows, with everything put in or taken out since applied.
    const std::vector<uint32_t>& linhas();
    size_t size() const { return vivas_; }

    // Puts `linha` just before `seguinte` (nothing: at the end), as a new record stands before
    // the one that was current.
    void inserirAntes(uint32_t linha, std::optional<uint32_t> seguinte);
    void remover(uint32_t linha);

private:
    void aplicar();

    std::vector<uint32_t> linhas_;
    // Put in since: the row each went before (kNoFim: the end), and the row, in the order
    // they were put.
    static constexpr uint32_t kNoFim = UINT32_MAX;
    std::vector<std::pair<uint32_t, uint32_t>> inseridas_;
    std::unordered_set<uint32_t> removidas_;
    size_t vivas_ = 0;
};
