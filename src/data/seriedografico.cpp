/*
 * Turns a grouped summary into chart slices: one value per group, sorted from the largest down,
 * with the tail added up into a last slice. A negative `somado` takes the groups' counts.
 */
#include "seriedografico.h"

#include <QCoreApplication>
#include <algorithm>

std::vector<FatiaDoGrafico> serieDoGrafico(const Agrupamento& resumo, int somado, int maiores)
{
    std::vector<FatiaDoGrafico> fatias;
    for (const Agrupamento::Grupo& g : resumo.grupos)
        fatias.push_back(
            {g.rotulo, somado < 0 ? double(g.registros) : g.somas.at(size_t(somado)).toDouble()});
    // Equal values keep the summary's order, so that the chart does not shuffle them.
    std::stable_sort(
        fatias.begin(), fatias.end(),
        [](const FatiaDoGrafico& a, const FatiaDoGrafico& b) { return a.valor > b.valor; });
    // With `maiores` at 20, 21 groups stay as they are, since "outros" would replace just one; 22
    // become 20 plus "outros" with the last two.
    if (fatias.size() > size_t(maiores) + 1) {
        FatiaDoGrafico outros{QCoreApplication::translate("Agrupamento", "outros"), 0};
        for (size_t i = size_t(maiores); i < fatias.size(); ++i)
            outros.valor += fatias[i].valor;
        fatias.resize(size_t(maiores));
        fatias.push_back(outros);
    }
    return fatias;
}
