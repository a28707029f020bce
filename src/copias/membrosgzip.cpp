/*
 * Writes and reads gzip members. One writer deflates through zlib; the other lays a stored member
 * out by hand, and its parser takes that apart again by fixed offsets, checking lengths and CRC.
 * The reader inflates a range of a file piece by piece, keeping the zlib stream, the unused input
 * and a mid-member flag from one call to the next. Its caller therefore loops until a piece comes
 * back empty, looking at `inteiro` each time to tell the end from damage.
 */
#include "membrosgzip.h"

#include <zlib.h>
#include <QIODevice>
#include <QtEndian>
#include <limits>

namespace {

// zlib's window size, plus 16: a gzip header and trailer around the deflate data.
constexpr int kJanelaGzip = 15 + 16;
constexpr char kCabecalho[] = {'\x1f', '\x8b', 8, 0, 0, 0, 0, 0, 0, 3};  // no name, no time; Unix
constexpr qsizetype kPedacoLido = 1 << 20;
constexpr qsizetype kPedacoDado = 1 << 20;

quint32 crc(QByteArrayView dados)
{
    return quint32(crc32_z(0, reinterpret_cast<const Bytef*>(dados.data()), size_t(dados.size())));
}

}  // namespace

struct LeitorGzip::Estado {
    z_stream z{};
};

QByteArray membroComprimido(QByteArrayView dados, int nivel)
{
    z_stream z{};
    if (deflateInit2(&z, nivel, Z_DEFLATED, kJanelaGzip, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    QByteArray saida(qsizetype(deflateBound(&z, uLong(dados.size()))), Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
    // zlib counts in uInt, so `dados` and the bound computed from it must each fit in one.
    z.avail_in = uInt(dados.size());
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    // The bound holds the whole member, so one call ends it.
    const int resultado = deflate(&z, Z_FINISH);
    saida.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    if (resultado != Z_STREAM_END)
        throw std::bad_alloc();
    return saida;
}

QByteArray membroGuardado(QByteArrayView dados)
{
    // The stored block's length field has 16 bits, which sets the limit. Five bytes of data give a
    // member of 10 + 5 + 5 + 8 = 28 bytes.
    Q_ASSERT(dados.size() <= std::numeric_limits<quint16>::max());
    QByteArray membro;
    membro.reserve(tamanhoDoMembroGuardado(dados.size()));
    membro.append(kCabecalho, sizeof kCabecalho);
    const auto tamanho = quint16(dados.size());
    membro.append('\x01');  // the last block, stored
    const auto acrescentar16 = [&](quint16 n) {
        // Low byte first, as deflate wants: 300 (0x012C) goes out as 2C 01, and its complement as
        // D3 FE.
        membro.append(char(n & 0xff));
        membro.append(char(n >> 8));
    };
    acrescentar16(tamanho);
    acrescentar16(quint16(~tamanho));
    membro.append(dados);
    char final[8];
    qToLittleEndian(crc(dados), final);
    qToLittleEndian(quint32(dados.size()), final + 4);
    membro.append(final, sizeof final);
    return membro;
}

std::optional<QByteArray> dadosDoMembroGuardado(QByteArrayView membro)
{
    // The size is tested first: with at least 23 bytes, the header, the block type and both
    // lengths can be read without leaving `membro`.
    if (membro.size() < tamanhoDoMembroGuardado(0) ||
        QByteArrayView(kCabecalho, sizeof kCabecalho) != membro.first(sizeof kCabecalho) ||
        membro[10] != '\x01')
        return std::nullopt;
    const auto tamanho = qFromLittleEndian<quint16>(membro.data() + 11);
    const auto complemento = qFromLittleEndian<quint16>(membro.data() + 13);
    // The size must match exactly, which also keeps the slice and the trailer read below inside
    // `membro`.
    if (quint16(~tamanho) != complemento || membro.size() != tamanhoDoMembroGuardado(tamanho))
        return std::nullopt;
    const QByteArrayView dados = membro.sliced(15, tamanho);
    const char* final = membro.data() + 15 + tamanho;
    if (qFromLittleEndian<quint32>(final) != crc(dados) ||
        qFromLittleEndian<quint32>(final + 4) != tamanho)
        return std::nullopt;
    return dados.toByteArray();
}

LeitorGzip::LeitorGzip(QIODevice& arquivo, qint64 inicio, qint64 fim)
    : arquivo_(arquivo), fim_(fim), estado_(new Estado)
{
    arquivo_.seek(inicio);
    if (inflateInit2(&estado_->z, kJanelaGzip) != Z_OK) {
        // The destructor does not run for an object whose constructor throws, so the state is
        // freed here.
        delete estado_;
        throw std::bad_alloc();
    }
}

LeitorGzip::~LeitorGzip()
{
    inflateEnd(&estado_->z);
    delete estado_;
}

QByteArray LeitorGzip::proximo(bool& inteiro)
{
    inteiro = true;
    z_stream& z = estado_->z;
    QByteArray saida(kPedacoDado, Qt::Uninitialized);
    z.next_out = reinterpret_cast<Bytef*>(saida.data());
    z.avail_out = uInt(saida.size());
    while (z.avail_out > 0) {
        if (usados_ == entrada_.size()) {
            // What is left is measured from the file's own position, so nothing else may move
            // `arquivo_` between calls. The read stops at `fim_` and never takes bytes of what
            // follows.
            const qint64 falta = fim_ - arquivo_.pos();
            if (falta <= 0)
                break;
            entrada_ = arquivo_.read(std::min(falta, qint64(kPedacoLido)));
            usados_ = 0;
            if (entrada_.isEmpty())
                break;
        }
        z.next_in = reinterpret_cast<Bytef*>(entrada_.data() + usados_);
        z.avail_in = uInt(entrada_.size() - usados_);
        const uInt antes = z.avail_in;
        const int resultado = inflate(&z, Z_NO_FLUSH);
        // Input that did not fit in this piece stays in `entrada_` for the next call.
        usados_ += qsizetype(antes - z.avail_in);
        lidos_ += qint64(antes - z.avail_in);
        noMeioDeUmMembro_ = true;
        if (resultado == Z_STREAM_END) {
            // The next member, if any, starts right after.
            inflateReset(&z);
            noMeioDeUmMembro_ = false;
        } else if (resultado != Z_OK && resultado != Z_BUF_ERROR) {
            // A CRC or length that does not match the trailer also ends here, as a zlib data
            // error.
            inteiro = false;
            return {};
        }
    }
    saida.resize(saida.size() - qsizetype(z.avail_out));
    // A member cut short first gives what could be inflated; the next call adds nothing, finds the
    // flag still set and refuses it.
    if (saida.isEmpty() && noMeioDeUmMembro_)
        inteiro = false;  // the bytes ended inside a member
    return saida;
}
