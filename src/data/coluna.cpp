#include "coluna.h"

#include "valores.h"

#include <sys/mman.h>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace {

// Blocks of text are many megabytes, filled once: large pages make the system fault them in
// 2 MiB at a time instead of 4 KiB, which is much of what reading a big table costs.
constexpr size_t kPaginaGrande = size_t(2) << 20;

char* novoBloco(size_t tamanho)
{
    if (tamanho < kPaginaGrande) {
        char* bloco = static_cast<char*>(std::malloc(tamanho));
        if (!bloco)
            throw std::bad_alloc();
        return bloco;
    }
    const size_t arredondado = (tamanho + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
    char* bloco = static_cast<char*>(std::aligned_alloc(kPaginaGrande, arredondado));
    if (!bloco)
        throw std::bad_alloc();
    madvise(bloco, arredondado, MADV_HUGEPAGE);  // only advice: without it, plain pages
    return bloco;  // not zeroed: every byte is written before it is read
}

}  // namespace

void Coluna::Blocos::Liberar::operator()(char* bloco) const
{
    std::free(bloco);
}

uint64_t Coluna::Blocos::guardar(const char* texto, uint32_t tamanho)
{
    const uint64_t noBloco = livre_ & kMascara;
    const bool cabe = !blocos_.empty() && (livre_ >> kBitsDoBloco) < blocos_.size() &&
                      noBloco + tamanho <= capacidade_;
    if (!cabe) {
        // Blocks start small, so that a register of a few records takes a few kilobytes, and
        // double up to the full size. A value larger than that gets a block of its own.
        capacidade_ =
            std::min(kTamanhoDoBloco, std::max<uint64_t>(kPrimeiroBloco, capacidade_ * 2));
        const uint64_t tamanhoDoBloco = std::max<uint64_t>(tamanho, capacidade_);
        blocos_.emplace_back(novoBloco(tamanhoDoBloco));
        livre_ = uint64_t(blocos_.size() - 1) << kBitsDoBloco;
    }
    const uint64_t posicao = livre_;
    std::memcpy(blocos_.back().get() + (posicao & kMascara), texto, tamanho);
    livre_ = tamanho >= capacidade_ ? uint64_t(blocos_.size()) << kBitsDoBloco : livre_ + tamanho;
    return posicao;
}

Coluna::Coluna(TipoDeCampo tipo) : tipo_(tipo) {}

bool Coluna::guardaTexto() const
{
    return tipo_ == TipoDeCampo::Texto || tipo_ == TipoDeCampo::Decimal ||
           tipo_ == TipoDeCampo::Outro;
}

void Coluna::reservar(uint32_t linhas)
{
    nulos_.reserve(linhas);
    if (tipo_ == TipoDeCampo::Grande)
        grandes_.reserve(linhas);
    else if (guardaTexto()) {
        posicoes_.reserve(linhas);
        tamanhos_.reserve(linhas);
    } else
        numeros_.reserve(linhas);
}

Coluna::Valor Coluna::converter(const char* texto, unsigned long tamanho)
{
    Valor v;
    if (!texto)
        return v;
    v.nulo = false;
    switch (tipo_) {
        case TipoDeCampo::Inteiro:
        case TipoDeCampo::Grande:
            std::from_chars(texto, texto + tamanho, v.numero);
            return v;
        case TipoDeCampo::Data:
        case TipoDeCampo::Hora: {
            // A zero date ("0000-00-00") holds no date.
            const QByteArrayView valor(texto, qsizetype(tamanho));
            const auto lido =
                tipo_ == TipoDeCampo::Data ? valores::dataIso(valor) : valores::horaIso(valor);
            v.nulo = !lido;
            v.numero = lido.value_or(0);
            return v;
        }
        case TipoDeCampo::Texto:
        case TipoDeCampo::Decimal:
        case TipoDeCampo::Outro:
            break;
    }
    v.tamanho = uint32_t(std::min<unsigned long>(tamanho, UINT32_MAX));
    v.posicao = blocos_.guardar(texto, v.tamanho);
    return v;
}

void Coluna::acrescentar(const char* texto, unsigned long tamanho)
{
    // The hot path of reading a table: each value is converted once and appended.
    const Valor v = converter(texto, tamanho);
    nulos_.push_back(v.nulo);
    if (tipo_ == TipoDeCampo::Grande)
        grandes_.push_back(v.numero);
    else if (guardaTexto()) {
        posicoes_.push_back(v.posicao);
        tamanhos_.push_back(v.tamanho);
    } else
        numeros_.push_back(int32_t(v.numero));
}

void Coluna::substituir(uint32_t linha, const char* texto, unsigned long tamanho)
{
    const Valor v = converter(texto, tamanho);
    nulos_[linha] = v.nulo;
    if (tipo_ == TipoDeCampo::Grande)
        grandes_[linha] = v.numero;
    else if (guardaTexto()) {
        posicoes_[linha] = v.posicao;
        tamanhos_[linha] = v.tamanho;
    } else
        numeros_[linha] = int32_t(v.numero);
}

int64_t Coluna::numero(uint32_t linha) const
{
    return tipo_ == TipoDeCampo::Grande ? grandes_[linha] : numeros_[linha];
}

QByteArrayView Coluna::bytes(uint32_t linha) const
{
    return {blocos_.em(posicoes_[linha]), qsizetype(tamanhos_[linha])};
}

QString Coluna::texto(uint32_t linha) const
{
    if (nulo(linha))
        return {};
    switch (tipo_) {
        case TipoDeCampo::Data:
            return valores::textoDaData(numeros_[linha]);
        case TipoDeCampo::Hora:
            return valores::textoDaHora(numeros_[linha]);
        case TipoDeCampo::Inteiro:
        case TipoDeCampo::Grande:
            return QString::number(numero(linha));
        case TipoDeCampo::Texto:
        case TipoDeCampo::Decimal:
        case TipoDeCampo::Outro:
            break;
    }
    return QString::fromUtf8(bytes(linha));
}

QByteArray Coluna::textoDoServidor(uint32_t linha) const
{
    switch (tipo_) {
        case TipoDeCampo::Data:
            return valores::textoIsoDaData(numeros_[linha]);
        case TipoDeCampo::Hora:
            return valores::textoIsoDaHora(numeros_[linha]);
        case TipoDeCampo::Inteiro:
        case TipoDeCampo::Grande:
            return QByteArray::number(qlonglong(numero(linha)));
        case TipoDeCampo::Texto:
        case TipoDeCampo::Decimal:
        case TipoDeCampo::Outro:
            break;
    }
    return bytes(linha).toByteArray();
}
