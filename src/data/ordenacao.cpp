#include "ordenacao.h"

#include "emparalelo.h"
#include "valores.h"

#include <QCollator>
#include <QStringDecoder>
#include <numeric>

namespace {

// Rows below which one thread computes the collation keys faster than several start.
constexpr size_t kLinhasPorFio = 50000;

// The keys of one field, read once into arrays by position, so that comparing touches only
// them.
struct Chaves {
    std::vector<uint8_t> nulos;
    std::vector<int64_t> numeros;
    std::vector<QCollatorSortKey> textos;
    bool decimal = false;  // compared exactly in the column's own text
};

QCollator collatorDeOrdem()
{
    QCollator collator(QLocale(QLocale::Portuguese, QLocale::Brazil));
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return collator;
}

// The collation keys of the texts, computed by the processors in parts: each thread has a
// collator of its own and decodes each text into one buffer that the next reuses.
std::vector<QCollatorSortKey> chavesDeTexto(const Coluna& coluna,
                                            const std::vector<uint32_t>& linhas)
{
    const size_t n = linhas.size();
    const size_t partes = partesPara(n, kLinhasPorFio);
    std::vector<std::vector<QCollatorSortKey>> feitas(partes);
    emParalelo(partes, [&](size_t parte) {
        const QCollator collator = collatorDeOrdem();
        QStringDecoder utf8(QStringDecoder::Utf8);
        std::vector<QChar> decodificado;
        const size_t fim = n * (parte + 1) / partes;
        std::vector<QCollatorSortKey>& chaves = feitas[parte];
        chaves.reserve(fim - n * parte / partes);
        for (size_t i = n * parte / partes; i < fim; ++i) {
            const uint32_t linha = linhas[i];
            if (coluna.nulo(linha)) {
                chaves.push_back(collator.sortKey(QString()));
                continue;
            }
            const QByteArrayView bytes = coluna.bytes(linha);
            decodificado.resize(std::max<size_t>(decodificado.size(), size_t(bytes.size())));
            const QChar* ate = utf8.appendToBuffer(decodificado.data(), bytes);
            chaves.push_back(collator.sortKey(
                QString::fromRawData(decodificado.data(), ate - decodificado.data())));
        }
    });
    std::vector<QCollatorSortKey> chaves = std::move(feitas[0]);
    for (size_t parte = 1; parte < partes; ++parte)
        std::move(feitas[parte].begin(), feitas[parte].end(), std::back_inserter(chaves));
    return chaves;
}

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
        for (size_t i = 0; i < n; ++i)
            chave.numeros[i] = coluna.nulo(linhas[i]) ? INT64_MIN : coluna.numero(linhas[i]);
    } else if (coluna.forma() == Forma::Decimal) {
        chave.decimal = true;
    } else {
        chave.textos = chavesDeTexto(coluna, linhas);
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
        std::stable_sort(posicoes.begin(), posicoes.end(), menor);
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
    } else if (chaves.size() == 1 && !primeira.textos.empty()) {
        // One text: the records without a value go to their end first, then the keys alone
        // are compared.
        const auto semValor = [&](uint32_t p) { return primeira.nulos[p] != 0; };
        const auto inicio = decrescente
                                ? std::stable_partition(posicoes.begin(), posicoes.end(),
                                                        [&](uint32_t p) { return !semValor(p); })
                                : std::stable_partition(posicoes.begin(), posicoes.end(), semValor);
        const auto comValor = decrescente ? posicoes.begin() : inicio;
        const auto fimComValor = decrescente ? inicio : posicoes.end();
        const std::vector<QCollatorSortKey>& t = primeira.textos;
        if (decrescente)
            std::stable_sort(comValor, fimComValor,
                             [&](uint32_t a, uint32_t b) { return t[b].compare(t[a]) < 0; });
        else
            std::stable_sort(comValor, fimComValor,
                             [&](uint32_t a, uint32_t b) { return t[a].compare(t[b]) < 0; });
    } else {
        ordenarPor([&](uint32_t a, uint32_t b) {
            for (size_t k = 0; k < chaves.size(); ++k) {
                const Chaves& chave = lidas[k];
                int c = 0;
                if (!chave.nulos.empty() && (chave.nulos[a] || chave.nulos[b]))
                    c = int(chave.nulos[b]) - int(chave.nulos[a]);  // no value comes first
                else if (!chave.numeros.empty())
                    c = chave.numeros[a] < chave.numeros[b] ? -1
                                                            : chave.numeros[a] > chave.numeros[b];
                else if (!chave.textos.empty())
                    c = chave.textos[a].compare(chave.textos[b]);
                else {
                    const Coluna& coluna = colunas[size_t(chaves[k].campo)];
                    c = valores::compararDecimais(coluna.bytes(linhas[a]), coluna.bytes(linhas[b]));
                }
                if (c != 0)
                    return chaves[k].decrescente ? c > 0 : c < 0;
            }
            return false;
        });
    }
    std::vector<uint32_t> ordenadas(n);
    for (size_t i = 0; i < n; ++i)
        ordenadas[i] = linhas[posicoes[i]];
    linhas = std::move(ordenadas);
}
