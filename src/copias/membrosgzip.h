#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

class QIODevice;

// A gzip file may hold several members one after another, each compressed on its own; every
// gzip tool reads them as one stream (zcat joins them). A copy file is such a file, so that its
// blocks are compressed at once on several processors and any of them can be read without the
// ones before it.

// `dados` compressed into one member.
QByteArray membroComprimido(QByteArrayView dados, int nivel = 6);

// A member that stores `dados` (at most 65,535 bytes) as they are: its size follows from
// theirs, so a reader finds it at a known distance from the end of the file.
QByteArray membroGuardado(QByteArrayView dados);
constexpr qsizetype tamanhoDoMembroGuardado(qsizetype dados)
{
    return 10 + 5 + dados + 8;  // header, the stored block's own header, the data, CRC and size
}
// The data of a member as membroGuardado makes it; nothing when `membro` is not one whole, or
// its data no longer match its CRC.
std::optional<QByteArray> dadosDoMembroGuardado(QByteArrayView membro);

// Reads the members that lie between two positions of a file, one after another, giving what
// they hold in pieces. A member cut short, or whose data do not match its CRC, is refused.
class LeitorGzip {
public:
    LeitorGzip(QIODevice& arquivo, qint64 inicio, qint64 fim);
    ~LeitorGzip();
    LeitorGzip(const LeitorGzip&) = delete;
    LeitorGzip& operator=(const LeitorGzip&) = delete;

    // The next piece of what the members hold; empty once they are all read. False in `inteiro`
    // (and an empty piece) when the bytes are not whole gzip members.
    QByteArray proximo(bool& inteiro);
    // How many of the file's bytes have been read so far.
    qint64 lidos() const { return lidos_; }

private:
    struct Estado;
    QIODevice& arquivo_;
    qint64 fim_;
    qint64 lidos_ = 0;
    QByteArray entrada_;
    qsizetype usados_ = 0;
    Estado* estado_;
    bool noMeioDeUmMembro_ = false;
};
