/*
 * Decides whether an installer may be run, in two stages that share the public key decoded by the
 * constructor. The first parses the signature file, proves that its trusted comment is genuine,
 * tests the comment's fields and hands back the file's signature with its signed size. The
 * installer's bytes then go through a Resumo in pieces, and the second stage checks the resulting
 * hash against that signature. Every refusal is an ErroDeAtualizacao carrying a translated text.
 */
#include "verificador.h"

#include <sodium.h>
#include <QCoreApplication>
#include <QList>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Verificador)
};

constexpr int kTamanhoDoId = 8;
constexpr char kAlgoritmo[] = "ED";  // signatures of the file's BLAKE2b-512 hash

// Never returns, so code after a failed check can rely on what was checked without an else.
[[noreturn]] void recusar(const QString& motivo)
{
    throw ErroDeAtualizacao(motivo);
}

// Decodes strictly: with no ignored characters and no end pointer, libsodium fails on anything
// left unparsed, even a space. Failure gives an empty array, which callers catch by testing the
// length.
QByteArray base64(const QByteArray& texto)
{
    // Decoded bytes never outnumber the base64 characters, so the text's length is room enough.
    QByteArray bytes(texto.size(), Qt::Uninitialized);
    size_t tamanho = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), size_t(bytes.size()),
                          texto.constData(), size_t(texto.size()), nullptr, &tamanho, nullptr,
                          sodium_base64_VARIANT_ORIGINAL) != 0)
        return {};
    bytes.truncate(qsizetype(tamanho));
    return bytes;
}

bool assinaturaValida(const QByteArray& assinatura, const QByteArray& mensagem,
                      const QByteArray& chave)
{
    // The length goes first because libsodium reads crypto_sign_BYTES from the pointer whatever
    // the array holds.
    return assinatura.size() == crypto_sign_BYTES &&
           crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(assinatura.constData()),
               reinterpret_cast<const unsigned char*>(mensagem.constData()),
               static_cast<unsigned long long>(mensagem.size()),
               reinterpret_cast<const unsigned char*>(chave.constData())) == 0;
}

}  // namespace

VerificadorDeInstalador::VerificadorDeInstalador(const QByteArray& chavePublica)
{
    // Only a negative result is failure; 1 means an earlier call had already initialised the
    // library.
    if (sodium_init() < 0)
        recusar(Textos::tr("A biblioteca de criptografia não pôde ser iniciada."));
    const QByteArray chave = base64(chavePublica.trimmed());
    // Two bytes of algorithm, eight of id and 32 of key make 42. Anything else leaves chave_
    // empty, which conferirAssinatura refuses later, so construction itself succeeds.
    if (chave.size() == 2 + kTamanhoDoId + crypto_sign_PUBLICKEYBYTES && chave.startsWith("Ed")) {
        idDaChave_ = chave.mid(2, kTamanhoDoId);
        chave_ = chave.mid(2 + kTamanhoDoId);
    }
}

VerificadorDeInstalador::Assinatura VerificadorDeInstalador::conferirAssinatura(
    const QByteArray& arquivo, const QByteArray& versaoServida, const QDate& compilacao) const
{
    if (chave_.isEmpty())
        recusar(Textos::tr(
            "Esta versão do programa não tem a chave da Orvalen para conferir atualizações."));
    if (arquivo.size() > kMaiorAssinatura)
        recusar(Textos::tr("A assinatura da atualização é grande demais."));
    QList<QByteArray> linhas = arquivo.split('\n');
    // A final newline makes split() return a fifth, empty item after the four lines.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QByteArray& linha : linhas)
        if (linha.endsWith('\r'))
            linha.chop(1);
    const QByteArray prefixoLivre = "untrusted comment: ";
    const QByteArray prefixoConfiavel = "trusted comment: ";
    if (linhas.size() != 4 || !linhas[0].startsWith(prefixoLivre) ||
        !linhas[2].startsWith(prefixoConfiavel))
        recusar(Textos::tr("A assinatura da atualização está malformada."));

    const QByteArray assinatura = base64(linhas[1]);
    if (assinatura.size() != 2 + kTamanhoDoId + crypto_sign_BYTES)
        recusar(Textos::tr("A assinatura da atualização está malformada."));
    // Case matters: the key is tagged "Ed", but a signature must be tagged "ED", so one made over
    // the file itself instead of its hash is refused.
    if (!assinatura.startsWith(kAlgoritmo))
        recusar(Textos::tr("A assinatura da atualização usa um formato que não é aceito."));
    if (assinatura.mid(2, kTamanhoDoId) != idDaChave_)
        recusar(Textos::tr("A atualização não foi assinada com a chave da Orvalen."));
    const QByteArray doArquivo = assinatura.mid(2 + kTamanhoDoId);

    const QByteArray comentario = linhas[2].mid(prefixoConfiavel.size());
    // The second signature covers the first one's 64 raw bytes followed by the comment without its
    // prefix, which ties the comment to this file signature. It must pass before any field below
    // is believed.
    if (!assinaturaValida(base64(linhas[3]), doArquivo + comentario, chave_))
        recusar(Textos::tr("A assinatura da atualização não confere."));

    // file=setup.exe;version=<text>;size=<bytes>
    QByteArray arquivoAssinado;
    QByteArray versao;
    QByteArray tamanho;
    // "size=1024" splits at index 4 into "size" and "1024". Unknown fields and those without "="
    // are skipped, and a repeated field keeps its last value.
    for (const QByteArray& campo : comentario.split(';')) {
        const qsizetype igual = campo.indexOf('=');
        const QByteArray nome = campo.left(igual);
        const QByteArray valor = campo.mid(igual + 1);
        if (igual > 0 && nome == "file")
            arquivoAssinado = valor;
        else if (igual > 0 && nome == "version")
            versao = valor;
        else if (igual > 0 && nome == "size")
            tamanho = valor;
    }
    bool tamanhoLido = false;
    const qint64 bytes = tamanho.toLongLong(&tamanhoLido);
    if (arquivoAssinado != "setup.exe" || !tamanhoLido || bytes <= 0)
        recusar(Textos::tr("A assinatura da atualização não descreve o instalador."));
    if (versao != versaoServida)
        recusar(Textos::tr("A assinatura é de outra versão que a anunciada pelo servidor."));
    const QDate dataDaVersao =
        QDate::fromString(QString::fromLatin1(versao), QStringLiteral("dd/MM/yyyy"));
    // Equality is refused too: a build of 15/03/2025 accepts 16/03/2025 but not 15/03/2025.
    if (!dataDaVersao.isValid() || dataDaVersao <= compilacao)
        recusar(Textos::tr("A atualização oferecida não é mais nova que esta versão."));
    return {doArquivo, bytes};
}

VerificadorDeInstalador::Resumo::Resumo()
{
    // The header keeps the state as plain bytes, without needing sodium.h; this stops the build if
    // libsodium's state outgrows them.
    static_assert(sizeof(estado_) >= sizeof(crypto_generichash_state));
    crypto_generichash_init(reinterpret_cast<crypto_generichash_state*>(estado_), nullptr, 0,
                            crypto_generichash_BYTES_MAX);
}

void VerificadorDeInstalador::Resumo::acrescentar(const char* dados, qint64 tamanho)
{
    crypto_generichash_update(reinterpret_cast<crypto_generichash_state*>(estado_),
                              reinterpret_cast<const unsigned char*>(dados),
                              static_cast<unsigned long long>(tamanho));
}

// Finishes the state, so call it once, after the last acrescentar; another file needs a new
// Resumo.
QByteArray VerificadorDeInstalador::Resumo::final()
{
    QByteArray resumo(crypto_generichash_BYTES_MAX, Qt::Uninitialized);
    crypto_generichash_final(reinterpret_cast<crypto_generichash_state*>(estado_),
                             reinterpret_cast<unsigned char*>(resumo.data()),
                             size_t(resumo.size()));
    return resumo;
}

// Expects an Assinatura from conferirAssinatura, which has already established that chave_ is
// loaded. The signed size is not compared here.
void VerificadorDeInstalador::conferirArquivo(const Assinatura& assinatura,
                                              const QByteArray& resumo) const
{
    if (!assinaturaValida(assinatura.assinatura, resumo, chave_))
        recusar(Textos::tr("O instalador baixado não confere com a assinatura da Orvalen."));
}
