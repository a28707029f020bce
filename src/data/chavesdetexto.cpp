#include "chavesdetexto.h"

#include "emparalelo.h"

#include <unicode/ucol.h>
#include <QStringDecoder>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

// Rows below which one thread makes the keys faster than several start.
constexpr size_t kLinhasPorFio = 50000;

struct FecharCollator {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
using Collator = std::unique_ptr<UCollator, FecharCollator>;

// The order the records have always been sorted in: the Portuguese rules of the library that
// the toolkit's own collation uses, with accents and then case telling apart texts that are
// otherwise equal, and texts normalised first, so that a letter and its accent typed apart sort
// as the letter typed accented.
Collator collatorDeOrdem()
{
    UErrorCode erro = U_ZERO_ERROR;
    Collator collator(ucol_open("pt_BR", &erro));
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &erro);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_DEFAULT_STRENGTH, &erro);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &erro);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &erro);
    if (U_FAILURE(erro))
        throw std::runtime_error(u_errorName(erro));
    return collator;
}

// The keys of one part of the rows, one after the other, and where each starts in them.
struct Parte {
    std::vector<char> bloco;
    std::vector<size_t> inicios;
};

void fazerParte(const Coluna& coluna, const std::vector<uint32_t>& linhas, size_t de, size_t ate,
                Parte& parte)
{
    // A collator of its own: one is not to be used by two threads at once.
    const Collator collator = collatorDeOrdem();
    QStringDecoder utf8(QStringDecoder::Utf8);
    std::vector<QChar> texto;
    parte.inicios.reserve(ate - de);
    size_t usado = 0;
    for (size_t i = de; i < ate; ++i) {
        QByteArrayView bytes;
        if (!coluna.nulo(linhas[i]))
            bytes = coluna.bytes(linhas[i]);
        texto.resize(std::max<size_t>(texto.size(), size_t(bytes.size())));
        const int32_t tamanho = int32_t(utf8.appendToBuffer(texto.data(), bytes) - texto.data());
        const auto* origem = reinterpret_cast<const UChar*>(texto.data());
        // A key is seldom longer than twice its text's units and some bytes of levels.
        int32_t espaco = 2 * tamanho + 16;
        parte.bloco.resize(usado + size_t(espaco));
        int32_t chave =
            ucol_getSortKey(collator.get(), origem, tamanho,
                            reinterpret_cast<uint8_t*>(parte.bloco.data() + usado), espaco);
        if (chave > espaco) {
            parte.bloco.resize(usado + size_t(chave));
            chave = ucol_getSortKey(collator.get(), origem, tamanho,
                                    reinterpret_cast<uint8_t*>(parte.bloco.data() + usado), chave);
        }
        parte.inicios.push_back(usado);
        usado += size_t(chave);
    }
    parte.bloco.resize(usado);
}

}  // namespace

ChavesDeTexto::ChavesDeTexto(const Coluna& coluna, const std::vector<uint32_t>& linhas)
{
    const size_t n = linhas.size();
    const size_t partes = partesPara(n, kLinhasPorFio);
    std::vector<Parte> feitas(partes);
    emParalelo(partes, [&](size_t p) {
        fazerParte(coluna, linhas, n * p / partes, n * (p + 1) / partes, feitas[p]);
    });
    size_t total = 0;
    for (const Parte& parte : feitas)
        total += parte.bloco.size();
    bloco_.resize(total + 8);  // zeros past the last key, read by its prefix
    inicios_.reserve(n);
    size_t base = 0;
    for (Parte& parte : feitas) {
        std::memcpy(bloco_.data() + base, parte.bloco.data(), parte.bloco.size());
        for (const size_t inicio : parte.inicios)
            inicios_.push_back(base + inicio);
        base += parte.bloco.size();
        parte = {};
    }
    prefixos_.resize(n);
    emParalelo(partesPara(n, kLinhasPorFio), [&](size_t p) {
        const size_t partesDoPrefixo = partesPara(n, kLinhasPorFio);
        for (size_t i = n * p / partesDoPrefixo; i < n * (p + 1) / partesDoPrefixo; ++i) {
            // Bytes past a key's zero belong to the next key: they are cleared.
            const auto* chave = reinterpret_cast<const unsigned char*>(bloco_.data() + inicios_[i]);
            uint64_t prefixo = 0;
            bool acabou = false;
            for (int b = 0; b < 8; ++b) {
                acabou = acabou || chave[b] == 0;
                prefixo = (prefixo << 8) | (acabou ? 0 : chave[b]);
            }
            prefixos_[i] = prefixo;
        }
    });
}

int ChavesDeTexto::compararResto(uint32_t a, uint32_t b) const
{
    // Equal prefixes whose last byte is zero are whole keys, ended within them, and equal.
    if ((prefixos_[a] & 0xff) == 0)
        return 0;
    return std::strcmp(bloco_.data() + inicios_[a] + 8, bloco_.data() + inicios_[b] + 8);
}

int ChavesDeTexto::comparar(uint32_t a, uint32_t b) const
{
    if (prefixos_[a] != prefixos_[b])
        return prefixos_[a] < prefixos_[b] ? -1 : 1;
    return compararResto(a, b);
}
