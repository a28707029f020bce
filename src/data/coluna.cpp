/*
 * Keeps one field's values, a row each, as integers, and turns them back into the user's or the
 * server's text. A value added or replaced goes through converter, which yields one int64_t: the
 * number itself, or the position in the blocks where a text was stored. The null bit is then set
 * and the number goes to Numeros, which widens itself when it must. Reading goes the other way:
 * the row's number is formatted by the column's form, or followed into the blocks. Null bits,
 * numbers and the row count grow together, so a row has the same index in each.
 */
#include "coluna.h"

#include <sys/mman.h>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The number of a value out of its type's range: below every date and time.
constexpr int64_t kForaDoTipo = INT32_MIN + 1;

// Blocks of text are many megabytes, filled once: large pages make the system fault them in
// 2 MiB at a time instead of 4 KiB, which is much of what reading a big table costs.
constexpr size_t kPaginaGrande = size_t(2) << 20;

// Gives at least `tamanho` bytes or throws std::bad_alloc. aligned_alloc wants a size that is a
// multiple of the alignment, so a big one is rounded up: 4 MiB and 1 byte become 6 MiB.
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

// The bytes a text's size takes before it: seven bits each.
int bytesDoTamanho(uint32_t tamanho)
{
    // A size of zero still takes one byte: 127 gives 1, 128 gives 2, 16384 gives 3. This must
    // agree with the loop in guardar that writes the size.
    int bytes = 1;
    while (tamanho >>= 7)
        ++bytes;
    return bytes;
}

}  // namespace

// ---- numbers ------------------------------------------------------------------------------

template <typename De, typename Para>
void Coluna::Numeros::passar(std::vector<De>& de, std::vector<Para>& para) const
{
    // Makes the room announced to reservar again, so that widening halfway through a load does not
    // bring back the regrowing that the reserve avoided.
    para.reserve(std::max(reservados_, de.size()));
    para.assign(de.begin(), de.end());
    // The swap gives the old memory back, which clear() would not; only the vector of the current
    // width holds numbers.
    std::vector<De>().swap(de);
}

// Widens the numbers until `valor` fits, a step at a time: 40000 in a column of one byte moves n8_
// to n16_ and then to n32_, as two bytes hold 32767 at most. The width never shrinks, even when
// the large number is later replaced.
void Coluna::Numeros::caber(int64_t valor)
{
    const auto cabe = [valor](auto exemplo) {
        using T = decltype(exemplo);
        return valor >= std::numeric_limits<T>::min() && valor <= std::numeric_limits<T>::max();
    };
    const int precisa = cabe(int8_t()) ? 1 : cabe(int16_t()) ? 2 : cabe(int32_t()) ? 4 : 8;
    while (largura_ < precisa) {
        switch (largura_) {
            case 1:
                passar(n8_, n16_);
                break;
            case 2:
                passar(n16_, n32_);
                break;
            default:
                passar(n32_, n64_);
                break;
        }
        largura_ *= 2;
    }
}

void Coluna::Numeros::acrescentar(int64_t valor)
{
    // Comes before the switch, since it may change largura_ and with it the vector in use.
    caber(valor);
    switch (largura_) {
        case 1:
            n8_.push_back(int8_t(valor));
            break;
        case 2:
            n16_.push_back(int16_t(valor));
            break;
        case 4:
            n32_.push_back(int32_t(valor));
            break;
        default:
            n64_.push_back(valor);
            break;
    }
}

// The number at `i` must exist already. A wide one written here widens all the others too.
void Coluna::Numeros::definir(size_t i, int64_t valor)
{
    caber(valor);
    switch (largura_) {
        case 1:
            n8_[i] = int8_t(valor);
            break;
        case 2:
            n16_[i] = int16_t(valor);
            break;
        case 4:
            n32_[i] = int32_t(valor);
            break;
        default:
            n64_[i] = valor;
            break;
    }
}

void Coluna::Numeros::reservar(size_t quantos)
{
    // Remembered for passar, which has to make the same room in a wider vector.
    reservados_ = quantos;
    switch (largura_) {
        case 1:
            n8_.reserve(quantos);
            break;
        case 2:
            n16_.reserve(quantos);
            break;
        case 4:
            n32_.reserve(quantos);
            break;
        default:
            n64_.reserve(quantos);
            break;
    }
}

// ---- blocks of text ---------------------------------------------------------------------

void Coluna::Blocos::Liberar::operator()(char* bloco) const
{
    // free takes back memory from malloc and aligned_alloc alike, so a block need not say which
    // made it.
    std::free(bloco);
}

// Returns where the text was put: the block's number above the low 22 bits, the offset within
// them. Offset 10 of block 3 is 3 * 4194304 + 10 = 12582922.
uint64_t Coluna::Blocos::guardar(const char* texto, uint32_t tamanho)
{
    const uint64_t ocupa = uint64_t(bytesDoTamanho(tamanho)) + tamanho;
    const uint64_t noBloco = livre_ & kMascara;
    // After a value with a block of its own, livre_ names a block not made yet; the second test
    // catches that.
    const bool cabe = !blocos_.empty() && (livre_ >> kBitsDoBloco) < blocos_.size() &&
                      noBloco + ocupa <= capacidade_;
    if (!cabe) {
        // Blocks start small, so that a register of a few records takes a few kilobytes, and
        // double up to the full size. A value larger than that gets a block of its own.
        capacidade_ =
            std::min(kTamanhoDoBloco, std::max<uint64_t>(kPrimeiroBloco, capacidade_ * 2));
        blocos_.emplace_back(novoBloco(std::max(ocupa, capacidade_)));
        livre_ = uint64_t(blocos_.size() - 1) << kBitsDoBloco;
    }
    const uint64_t posicao = livre_;
    auto* destino = reinterpret_cast<unsigned char*>(blocos_.back().get() + (posicao & kMascara));
    // The low seven bits go first, the high bit set while more follow: 300 is written as 0xAC
    // 0x02, and the text then takes 302 bytes in all.
    for (uint32_t resto = tamanho;; resto >>= 7) {
        *destino++ = (resto & 0x7F) | (resto > 0x7F ? 0x80 : 0);
        if (resto <= 0x7F)
            break;
    }
    std::memcpy(destino, texto, tamanho);
    // A value that fills or outgrows its block closes it. Adding a large `ocupa` instead could
    // carry past the 22 bits into the numbers of blocks that do not exist.
    livre_ = ocupa >= capacidade_ ? uint64_t(blocos_.size()) << kBitsDoBloco : livre_ + ocupa;
    return posicao;
}

// `posicao` must come from guardar. The view points into the block itself and lasts as long as the
// column's blocks do.
QByteArrayView Coluna::Blocos::em(uint64_t posicao) const
{
    const auto* texto = reinterpret_cast<const unsigned char*>(
        blocos_[posicao >> kBitsDoBloco].get() + (posicao & kMascara));
    uint32_t tamanho = 0;
    for (int deslocamento = 0;; deslocamento += 7) {
        const unsigned char b = *texto++;
        tamanho |= uint32_t(b & 0x7F) << deslocamento;
        if (!(b & 0x80))
            break;
    }
    return {reinterpret_cast<const char*>(texto), qsizetype(tamanho)};
}

// ---- the column --------------------------------------------------------------------------

Coluna::Coluna(const Campo& campo)
    : Coluna(campo.tipo, campo.casasDecimais,
             descricaoDoTipo(campo.tipo).armazenamento == Armazenamento::Numero &&
                 (formaDo(campo.tipo) != Forma::Decimal ||
                  (campo.tamanho > 0 && campo.tamanho <= valores::kDigitosEmUnidades)))
{
}

Coluna::Coluna(TipoDeCampo tipo, int casas, bool numerica)
    : tipo_(tipo), forma_(formaDo(tipo)), casas_(casas), numerica_(numerica)
{
}

Coluna Coluna::vazia() const
{
    return Coluna(tipo_, casas_, numerica_);
}

void Coluna::reservar(uint32_t linhas)
{
    // One word for 64 rows, rounded up: 100 rows take 2.
    nulos_.reserve((linhas + 63) / 64);
    numeros_.reservar(linhas);
}

bool Coluna::converter(uint32_t linha, const char* texto, unsigned long tamanho, int64_t& guardado)
{
    guardado = 0;
    // The text of the row's earlier value goes first, so that the map holds only rows whose
    // present value is out of the type.
    if (!foraDoTipo_.empty())
        foraDoTipo_.erase(linha);
    if (!texto)
        return false;
    const QByteArrayView valor(texto, qsizetype(tamanho));
    if (!numerica_) {
        guardado =
            int64_t(blocos_.guardar(texto, uint32_t(std::min<unsigned long>(tamanho, UINT32_MAX))));
        return true;
    }
    switch (forma_) {
        case Forma::Inteiro:
            std::from_chars(texto, texto + tamanho, guardado);
            return true;
        case Forma::Decimal: {
            const auto unidades = valores::unidadesDoDecimal(valor, casas_);
            guardado = unidades.value_or(0);
            return unidades.has_value();
        }
        case Forma::Data:
        case Forma::Hora: {
            const auto lido =
                forma_ == Forma::Data ? valores::dataIso(valor) : valores::horaIso(valor);
            if (lido) {
                guardado = *lido;
                return true;
            }
            // A zero date ("0000-00-00") or another value the server keeps outside the
            // calendar: shown as nothing, but compared and written back as it is.
            guardado = kForaDoTipo;
            foraDoTipo_.insert_or_assign(linha, valor.toByteArray());
            return true;
        }
        case Forma::Texto:
            break;
    }
    return false;
}

// A set bit means no value. Row 70 is bit 6 of word 1, and that word must exist already.
void Coluna::marcarNulo(uint32_t linha, bool nulo)
{
    const uint64_t bit = uint64_t(1) << (linha & 63);
    if (nulo)
        nulos_[linha >> 6] |= bit;
    else
        nulos_[linha >> 6] &= ~bit;
}

void Coluna::acrescentar(const char* texto, unsigned long tamanho)
{
    // The hot path of reading a table: each value is converted once and appended.
    int64_t guardado = 0;
    const bool temValor = converter(linhas_, texto, tamanho, guardado);
    // Every 64th row opens a new word, before marcarNulo writes to it.
    if ((linhas_ & 63) == 0)
        nulos_.push_back(0);
    marcarNulo(linhas_, !temValor);
    // A row without a value gets its 0 too; otherwise the later rows would be read one place off.
    numeros_.acrescentar(guardado);
    // Last, because the steps above use linhas_ as the index of the row being added.
    ++linhas_;
}

void Coluna::acrescentar(const BoundValue& valor)
{
    acrescentar(valor ? valor->constData() : nullptr,
                valor ? static_cast<unsigned long>(valor->size()) : 0);
}

// The row must exist already. A new text is not written over the old one: it is stored apart and
// only the row's position changes.
void Coluna::substituir(uint32_t linha, const char* texto, unsigned long tamanho)
{
    int64_t guardado = 0;
    const bool temValor = converter(linha, texto, tamanho, guardado);
    marcarNulo(linha, !temValor);
    numeros_.definir(linha, guardado);
}

void Coluna::substituir(uint32_t linha, const BoundValue& valor)
{
    substituir(linha, valor ? valor->constData() : nullptr,
               valor ? static_cast<unsigned long>(valor->size()) : 0);
}

// Ask nulo first: a row without a value holds 0, which is also the position of the first text
// stored, not a mark for none.
QByteArrayView Coluna::bytes(uint32_t linha) const
{
    return blocos_.em(uint64_t(numeros_[linha]));
}

const QByteArray* Coluna::foraDoTipo(uint32_t linha) const
{
    // The number is compared first, which spares a search of the map for rows within their type.
    if (foraDoTipo_.empty() || numeros_[linha] != kForaDoTipo)
        return nullptr;
    const auto achado = foraDoTipo_.find(linha);
    return achado == foraDoTipo_.end() ? nullptr : &achado->second;
}

QString Coluna::texto(uint32_t linha) const
{
    // Both cases show as nothing; nulo tells them apart.
    if (nulo(linha) || foraDoTipo(linha))
        return {};
    if (!numerica_)
        return QString::fromUtf8(bytes(linha));
    switch (forma_) {
        case Forma::Data:
            return valores::textoDaData(int32_t(numero(linha)));
        case Forma::Hora:
            return valores::textoDaHora(int32_t(numero(linha)));
        case Forma::Decimal:
            return QString::fromLatin1(valores::decimalDasUnidades(numero(linha), casas_));
        case Forma::Inteiro:
        case Forma::Texto:
            break;
    }
    return QString::number(numero(linha));
}

QByteArray Coluna::textoDoServidor(uint32_t linha) const
{
    if (!numerica_)
        return bytes(linha).toByteArray();
    // Comes before the formatting, as the number kept for such a row is no real day or time.
    if (const QByteArray* texto = foraDoTipo(linha))
        return *texto;
    switch (forma_) {
        case Forma::Data:
            return valores::textoIsoDaData(int32_t(numero(linha)));
        case Forma::Hora:
            return valores::textoIsoDaHora(int32_t(numero(linha)));
        case Forma::Decimal:
            return valores::decimalDasUnidades(numero(linha), casas_);
        case Forma::Inteiro:
        case Forma::Texto:
            break;
    }
    return QByteArray::number(qlonglong(numero(linha)));
}

BoundValue Coluna::valor(uint32_t linha) const
{
    // The null is settled here because textoDoServidor does not look at it and would write the 0
    // kept for the row as a value.
    return nulo(linha) ? std::nullopt : BoundValue(textoDoServidor(linha));
}
