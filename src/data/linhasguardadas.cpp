#include "linhasguardadas.h"

#include <algorithm>

// A value's size is written as the size plus one (0: NULL) in groups of seven bits, the lowest
// first, each but the last with its top bit set.

namespace {

// Blocks are taken whole and filled, never grown: a block grown as rows come would be copied
// at each step where it cannot grow in place, and what it left behind would stay with the
// allocator, on each thread that checks a part of the file.
constexpr qsizetype kBytesPorBloco = qsizetype(256) << 10;
constexpr qsizetype kMaiorTamanho = 10;  // the bytes of a size of 64 bits
constexpr size_t kLinhasPorBloco = 4096;

}  // namespace

void LinhasGuardadas::acrescentar(const std::vector<std::optional<QByteArray>>& valores, int origem)
{
    qsizetype daLinha = 0;
    for (const std::optional<QByteArray>& valor : valores)
        daLinha += kMaiorTamanho + (valor ? valor->size() : 0);
    if (blocos_.empty() ||
        blocos_.back().valores.size() + daLinha > blocos_.back().valores.capacity() ||
        blocos_.back().origens.size() == blocos_.back().origens.capacity()) {
        blocos_.emplace_back();
        blocos_.back().valores.reserve(std::max(kBytesPorBloco, daLinha));
        blocos_.back().origens.reserve(kLinhasPorBloco);
    }
    Bloco& bloco = blocos_.back();
    for (const std::optional<QByteArray>& valor : valores) {
        quint64 tamanho = valor ? quint64(valor->size()) + 1 : 0;
        while (tamanho >= 0x80) {
            bloco.valores += char(0x80 | (tamanho & 0x7F));
            tamanho >>= 7;
        }
        bloco.valores += char(tamanho);
        if (valor)
            bloco.valores += *valor;
    }
    bloco.origens.push_back(origem);
    ++quantas_;
}

void LinhasGuardadas::juntar(LinhasGuardadas&& seguintes)
{
    for (Bloco& bloco : seguintes.blocos_)
        if (!bloco.origens.empty())
            blocos_.push_back(std::move(bloco));
    quantas_ += std::exchange(seguintes.quantas_, 0);
    seguintes.blocos_.clear();
}

int LinhasGuardadas::origem(int linha) const
{
    for (const Bloco& bloco : blocos_) {
        if (size_t(linha) < bloco.origens.size())
            return bloco.origens[size_t(linha)];
        linha -= int(bloco.origens.size());
    }
    return 0;
}

std::optional<QByteArrayView> LinhasGuardadas::Leitura::proximo()
{
    while (posicao_ >= linhas_.blocos_[bloco_].valores.size()) {
        ++bloco_;
        posicao_ = 0;
    }
    const QByteArray& valores = linhas_.blocos_[bloco_].valores;
    quint64 tamanho = 0;
    for (int deslocamento = 0;; deslocamento += 7) {
        const auto byte = uchar(valores[posicao_++]);
        tamanho |= quint64(byte & 0x7F) << deslocamento;
        if (byte < 0x80)
            break;
    }
    if (tamanho == 0)
        return std::nullopt;
    const QByteArrayView valor(valores.constData() + posicao_, qsizetype(tamanho - 1));
    posicao_ += qsizetype(tamanho - 1);
    return valor;
}
