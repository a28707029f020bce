#pragma once

#include "folhaemtexto.h"

#include <QBuffer>
#include <QIODevice>
#include <QString>
#include <atomic>
#include <memory>

class QuaZip;
class QuaZipFile;

// A zip file held in memory, whose parts are read one at a time, each as a stream that stops
// (and is refused) past `Limites::porEntrada` bytes unpacked, whatever size the zip claims for
// it: a part is never unpacked whole into memory.
class ZipNaMemoria {
    Q_DECLARE_TR_FUNCTIONS(ZipNaMemoria)
public:
    // Raises PlanilhaRecusada when `bytes` are no zip, or one cut short or damaged; `nome` is the
    // file's, for the message.
    ZipNaMemoria(const QByteArray& bytes, const QString& nome, const Limites& limites);
    ~ZipNaMemoria();

    bool tem(const QString& parte) const;
    // The size the zip gives for a part, unpacked (0 when it has none).
    qint64 tamanho(const QString& parte) const;

    // A part, read as it unpacks; `lido`, when given, follows the bytes unpacked. The stream ends
    // with an error when the part is damaged or passes the limit (see refusar). Only one part is
    // read at a time.
    std::unique_ptr<QIODevice> abrir(const QString& parte, std::atomic<qint64>* lido = nullptr);
    // Raises what to tell the user when reading `entrada` (from abrir) stopped short: the part
    // was too large, or the file is damaged.
    [[noreturn]] void refusar(const QIODevice& entrada) const;

private:
    [[noreturn]] void grandeDemais() const;

    QBuffer buffer_;
    std::unique_ptr<QuaZip> zip_;
    QString nome_;
    Limites limites_;
};
