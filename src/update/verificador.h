#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <stdexcept>

// Why an update was refused, in the user's words.
class ErroDeAtualizacao : public std::runtime_error {
public:
    explicit ErroDeAtualizacao(const QString& motivo) : std::runtime_error(motivo.toStdString()) {}
    QString motivo() const { return QString::fromStdString(what()); }
};

// Checks that an installer comes from the publisher: a minisign signature (Ed25519 over the
// BLAKE2b-512 hash of the file) made with the publisher's key, whose trusted comment reads
// "file=setup.exe;version=<version text>;size=<bytes>".
class VerificadorDeInstalador {
public:
    // `chavePublica`: the publisher's minisign public key, in base64 as minisign writes it.
    explicit VerificadorDeInstalador(const QByteArray& chavePublica);

    static constexpr qsizetype kMaiorAssinatura = 4096;

    struct Assinatura {
        QByteArray assinatura;  // Ed25519 signature of the file's hash
        qint64 tamanho = 0;     // the file's size in bytes, as signed
    };

    // Reads the signature file and checks everything that can be checked before the installer
    // arrives: its form, the algorithm, the key, the signature over the trusted comment, and
    // that the comment names setup.exe, the version the server just served, a version later
    // than `compilacao`, and a size. Raises ErroDeAtualizacao otherwise.
    Assinatura conferirAssinatura(const QByteArray& arquivo, const QByteArray& versaoServida,
                                  const QDate& compilacao) const;

    // The hash of the installer, fed as it arrives.
    class Resumo {
    public:
        Resumo();
        void acrescentar(const char* dados, qint64 tamanho);
        QByteArray final();

    private:
        alignas(64) unsigned char estado_[384];
    };

    // Raises ErroDeAtualizacao unless `resumo` is the hash that the signature covers.
    void conferirArquivo(const Assinatura& assinatura, const QByteArray& resumo) const;

private:
    QByteArray idDaChave_;
    QByteArray chave_;
};

// The publisher's key that this build trusts.
QByteArray chaveDaEditora();
