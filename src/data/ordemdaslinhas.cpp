#include "ordemdaslinhas.h"

#include <unordered_map>

void OrdemDasLinhas::substituir(std::vector<uint32_t> linhas)
{
    linhas_ = std::move(linhas);
    inseridas_.clear();
    removidas_.clear();
    vivas_ = linhas_.size();
}

const std::vector<uint32_t>& OrdemDasLinhas::linhas()
{
    if (!inseridas_.empty() || !removidas_.empty())
        aplicar();
    return linhas_;
}

void OrdemDasLinhas::inserirAntes(uint32_t linha, std::optional<uint32_t> seguinte)
{
    inseridas_.emplace_back(seguinte.value_or(kNoFim), linha);
    ++vivas_;
}

void OrdemDasLinhas::remover(uint32_t linha)
{
    removidas_.insert(linha);
    --vivas_;
}

void OrdemDasLinhas::aplicar()
{
    // The rows put before each row, in the order they were put: the first put stands first.
    std::unordered_map<uint32_t, std::vector<uint32_t>> antesDe;
    for (const auto& [seguinte, linha] : inseridas_)
        antesDe[seguinte].push_back(linha);
    std::vector<uint32_t> saida;
    saida.reserve(vivas_);
    // A row goes out after every row put before it, and before those, without recursion: a
    // long run of new records each put before the last would be as deep.
    std::vector<std::pair<uint32_t, size_t>> pilha;
    const auto emitir = [&](uint32_t raiz, bool propria) {
        pilha.assign(1, {raiz, 0});
        while (!pilha.empty()) {
            const uint32_t linha = pilha.back().first;
            const size_t proxima = pilha.back().second;
            const auto antes = antesDe.find(linha);
            if (antes != antesDe.end() && proxima < antes->second.size()) {
                ++pilha.back().second;
                pilha.emplace_back(antes->second[proxima], 0);
                continue;
            }
            pilha.pop_back();
            if ((propria || !pilha.empty()) && !removidas_.count(linha))
                saida.push_back(linha);
        }
    };
    for (const uint32_t linha : linhas_)
        emitir(linha, true);
    emitir(kNoFim, false);
    linhas_ = std::move(saida);
    inseridas_.clear();
    removidas_.clear();
}
