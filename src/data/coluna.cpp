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
                      noBloco + tamanho <= kTamanhoDoBloco;
    if (!cabe) {
        // A value larger than a block gets a block of its own.
        blocos_.emplace_back(novoBloco(std::max<uint64_t>(tamanho, kTamanhoDoBloco)));
        livre_ = uint64_t(blocos_.size() - 1) << kBitsDoBloco;
    }
    const uint64_t posicao = livre_;
    std::memcpy(blocos_.back().get() + (posicao & kMascara), texto, tamanho);
    livre_ =
        tamanho >= kTamanhoDoBloco ? uint64_t(blocos_.size()) << kBitsDoBloco : livre_ + tamanho;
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

void Coluna::acrescentar(const char* texto, unsigned long tamanho)
{
    // The hot path of reading a table: each value is converted and stored in one step.
    const bool nulo = texto == nullptr;
    const QByteArrayView valor(texto, nulo ? 0 : qsizetype(tamanho));
    switch (tipo_) {
        case TipoDeCampo::Inteiro: {
            int32_t numero = 0;
            if (!nulo)
                std::from_chars(texto, texto + tamanho, numero);
            numeros_.push_back(numero);
            nulos_.push_back(nulo);
            return;
        }
        case TipoDeCampo::Grande: {
            int64_t numero = 0;
            if (!nulo)
                std::from_chars(texto, texto + tamanho, numero);
            grandes_.push_back(numero);
            nulos_.push_back(nulo);
            return;
        }
        case TipoDeCampo::Data:
        case TipoDeCampo::Hora: {
            // A zero date ("0000-00-00") holds no date.
            const auto lido = nulo ? std::nullopt
                                   : (tipo_ == TipoDeCampo::Data ? valores::dataIso(valor)
                                                                 : valores::horaIso(valor));
            numeros_.push_back(lido.value_or(0));
            nulos_.push_back(!lido);
            return;
        }
        case TipoDeCampo::Texto:
        case TipoDeCampo::Decimal:
        case TipoDeCampo::Outro:
            break;
    }
    const uint32_t medida = uint32_t(std::min<unsigned long>(tamanho, UINT32_MAX));
    posicoes_.push_back(nulo ? 0 : blocos_.guardar(texto, medida));
    tamanhos_.push_back(nulo ? 0 : medida);
    nulos_.push_back(nulo);
}

void Coluna::substituir(uint32_t linha, const char* texto, unsigned long tamanho)
{
    gravar(linha, texto, tamanho);
}

void Coluna::gravar(uint32_t linha, const char* texto, unsigned long tamanho)
{
    nulos_[linha] = texto == nullptr;
    if (!texto)
        return;
    const QByteArrayView valor(texto, qsizetype(tamanho));
    switch (tipo_) {
        case TipoDeCampo::Inteiro: {
            std::from_chars(texto, texto + tamanho, numeros_[linha]);
            break;
        }
        case TipoDeCampo::Grande: {
            std::from_chars(texto, texto + tamanho, grandes_[linha]);
            break;
        }
        case TipoDeCampo::Data: {
            // A zero date ("0000-00-00") holds no date.
            const auto data = valores::dataIso(valor);
            nulos_[linha] = !data;
            numeros_[linha] = data.value_or(0);
            break;
        }
        case TipoDeCampo::Hora: {
            const auto hora = valores::horaIso(valor);
            nulos_[linha] = !hora;
            numeros_[linha] = hora.value_or(0);
            break;
        }
        case TipoDeCampo::Texto:
        case TipoDeCampo::Decimal:
        case TipoDeCampo::Outro:
            if (tamanho > UINT32_MAX)
                tamanho = UINT32_MAX;
            posicoes_[linha] = blocos_.guardar(texto, uint32_t(tamanho));
            tamanhos_[linha] = uint32_t(tamanho);
            break;
    }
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
