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

Coluna::Coluna(TipoDeCampo tipo)
    : tipo_(tipo), forma_(formaDo(tipo)), armazenamento_(descricaoDoTipo(tipo).armazenamento)
{
}

void Coluna::reservar(uint32_t linhas)
{
    nulos_.reserve(linhas);
    switch (armazenamento_) {
        case Armazenamento::Numero32:
            numeros_.reserve(linhas);
            break;
        case Armazenamento::Numero64:
            grandes_.reserve(linhas);
            break;
        case Armazenamento::Bytes:
            posicoes_.reserve(linhas);
            tamanhos_.reserve(linhas);
            break;
    }
}

Coluna::Valor Coluna::converter(const char* texto, unsigned long tamanho)
{
    Valor v;
    if (!texto)
        return v;
    v.nulo = false;
    if (armazenamento_ == Armazenamento::Bytes) {
        v.tamanho = uint32_t(std::min<unsigned long>(tamanho, UINT32_MAX));
        v.posicao = blocos_.guardar(texto, v.tamanho);
        return v;
    }
    if (forma_ == Forma::Inteiro) {
        std::from_chars(texto, texto + tamanho, v.numero);
        return v;
    }
    // A zero date ("0000-00-00") holds no date.
    const QByteArrayView valor(texto, qsizetype(tamanho));
    const auto lido = forma_ == Forma::Data ? valores::dataIso(valor) : valores::horaIso(valor);
    v.nulo = !lido;
    v.numero = lido.value_or(0);
    return v;
}

void Coluna::acrescentar(const char* texto, unsigned long tamanho)
{
    // The hot path of reading a table: each value is converted once and appended.
    const Valor v = converter(texto, tamanho);
    nulos_.push_back(v.nulo);
    switch (armazenamento_) {
        case Armazenamento::Numero32:
            numeros_.push_back(int32_t(v.numero));
            break;
        case Armazenamento::Numero64:
            grandes_.push_back(v.numero);
            break;
        case Armazenamento::Bytes:
            posicoes_.push_back(v.posicao);
            tamanhos_.push_back(v.tamanho);
            break;
    }
}

void Coluna::acrescentar(const BoundValue& valor)
{
    acrescentar(valor ? valor->constData() : nullptr,
                valor ? static_cast<unsigned long>(valor->size()) : 0);
}

void Coluna::substituir(uint32_t linha, const char* texto, unsigned long tamanho)
{
    const Valor v = converter(texto, tamanho);
    nulos_[linha] = v.nulo;
    switch (armazenamento_) {
        case Armazenamento::Numero32:
            numeros_[linha] = int32_t(v.numero);
            break;
        case Armazenamento::Numero64:
            grandes_[linha] = v.numero;
            break;
        case Armazenamento::Bytes:
            posicoes_[linha] = v.posicao;
            tamanhos_[linha] = v.tamanho;
            break;
    }
}

void Coluna::substituir(uint32_t linha, const BoundValue& valor)
{
    substituir(linha, valor ? valor->constData() : nullptr,
               valor ? static_cast<unsigned long>(valor->size()) : 0);
}

int64_t Coluna::numero(uint32_t linha) const
{
    return armazenamento_ == Armazenamento::Numero64 ? grandes_[linha] : numeros_[linha];
}

QByteArrayView Coluna::bytes(uint32_t linha) const
{
    return {blocos_.em(posicoes_[linha]), qsizetype(tamanhos_[linha])};
}

QString Coluna::texto(uint32_t linha) const
{
    if (nulo(linha))
        return {};
    if (armazenamento_ == Armazenamento::Bytes)
        return QString::fromUtf8(bytes(linha));
    switch (forma_) {
        case Forma::Data:
            return valores::textoDaData(int32_t(numero(linha)));
        case Forma::Hora:
            return valores::textoDaHora(int32_t(numero(linha)));
        case Forma::Inteiro:
        case Forma::Decimal:
        case Forma::Texto:
            break;
    }
    return QString::number(numero(linha));
}

QByteArray Coluna::textoDoServidor(uint32_t linha) const
{
    if (armazenamento_ == Armazenamento::Bytes)
        return bytes(linha).toByteArray();
    switch (forma_) {
        case Forma::Data:
            return valores::textoIsoDaData(int32_t(numero(linha)));
        case Forma::Hora:
            return valores::textoIsoDaHora(int32_t(numero(linha)));
        case Forma::Inteiro:
        case Forma::Decimal:
        case Forma::Texto:
            break;
    }
    return QByteArray::number(qlonglong(numero(linha)));
}

BoundValue Coluna::valor(uint32_t linha) const
{
    return nulo(linha) ? std::nullopt : BoundValue(textoDoServidor(linha));
}
