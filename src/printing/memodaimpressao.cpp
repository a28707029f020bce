/*
 * Keeps blocks of text lines as a run of parts, each either stored or made on demand by a
 * generator, and finds a block by its number across them.
 */
#include "memodaimpressao.h"

#include <algorithm>

void MemoDaImpressao::append(QStringList bloco)
{
    // Blocks given one by one share a part, so a record at a time stays one look-up.
    if (partes_.empty() || partes_.back().gerador)
        partes_.push_back({blocos(), 0, {}, {}, 0, 0});
    Parte& parte = partes_.back();
    parte.linhas += bloco.size();
    parte.dados.push_back(std::move(bloco));
    ++parte.quantos;
}

void MemoDaImpressao::appendBlocos(qsizetype quantos, Gerador gerador, qsizetype linhasPorBloco)
{
    // No empty part is added, so the starts rise strictly and bloco finds one part for each
    // number.
    if (quantos > 0)
        partes_.push_back(
            {blocos(), quantos, {}, std::move(gerador), linhasPorBloco, quantos * linhasPorBloco});
}

qsizetype MemoDaImpressao::blocos() const
{
    return partes_.empty() ? 0 : partes_.back().inicio + partes_.back().quantos;
}

QStringList MemoDaImpressao::bloco(qsizetype i) const
{
    // With parts starting at 0, 3 and 10, i = 5 stops at the one starting at 10; the part before
    // it holds the block, as its number 2.
    const auto depois = std::upper_bound(partes_.begin(), partes_.end(), i,
                                         [](qsizetype b, const Parte& p) { return b < p.inicio; });
    if (depois == partes_.begin() || i < 0 || i >= blocos())
        return {};
    const Parte& parte = *(depois - 1);
    const qsizetype dentro = i - parte.inicio;
    return parte.gerador ? parte.gerador(dentro) : parte.dados[size_t(dentro)];
}

qsizetype MemoDaImpressao::linhasEstimadas() const
{
    qsizetype linhas = 0;
    for (const Parte& parte : partes_)
        linhas += parte.linhas;
    return linhas;
}

QStringList MemoDaImpressao::todas() const
{
    QStringList linhas;
    // Runs the generators for all their blocks and holds every line at once.
    for (qsizetype i = 0; i < blocos(); ++i)
        linhas += bloco(i);
    return linhas;
}
