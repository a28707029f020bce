/*
 * Prepares a MySQL handle before it connects and, when the connection fails, turns the error left
 * on the handle into a text for the user. protegerLigacao chooses between TLS and a short list of
 * authentication methods and returns that choice; motivoDaFalhaDeLigacao takes it as `tls` and
 * must run before another call on the handle replaces the error.
 */
#include "segurancadaligacao.h"

#include "codigosdoservidor.h"

#include <mysql.h>
#include <QCoreApplication>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(SegurancaDaLigacao)
};

}  // namespace

bool protegerLigacao(MYSQL* mysql, const ConnectionSettings& settings, const QString& host)
{
    const bool tls = tlsExigido(settings, host);
    if (tls) {
        // The library takes this option through a pointer and reads it during the call, so a local
        // is enough.
        const my_bool on = 1;
        mysql_options(mysql, MYSQL_OPT_SSL_ENFORCE, &on);
        // Encryption alone would accept whoever answers; this ties the link to a certificate that
        // verifies.
        mysql_options(mysql, MYSQL_OPT_SSL_VERIFY_SERVER_CERT, &on);
        // The library keeps a copy of every text option.
        if (!settings.caFile.isEmpty())
            mysql_options(mysql, MYSQL_OPT_SSL_CA, settings.caFile.toUtf8().constData());
    } else {
        // The client refuses a method that is not listed here, such as mysql_clear_password, even
        // when the server switches to it halfway through the login.
        mysql_optionsv(mysql, MARIADB_OPT_RESTRICTED_AUTH,
                       "mysql_native_password,client_ed25519,caching_sha2_password,"
                       "sha256_password,auth_gssapi_client");
    }
    return tls;
}

QString motivoDaFalhaDeLigacao(MYSQL* mysql, const QString& host, bool tls)
{
    // Said both ways: a configured server that refuses at the start ends the program before
    // its windows can be reached.
    const QString arquivo = Configuracao::arquivo();
    const QByteArray mensagem = mysql_error(mysql);
    // One error number covers both TLS failures, so the message text tells them apart. This
    // narrower test must come first, or a server without TLS would be reported as a certificate
    // problem.
    if (tls && mysql_errno(mysql) == codigo::kFalhaDeTls &&
        (mensagem.contains("doesn't support") || mensagem.contains("does not support")))
        return Textos::tr(
                   "O servidor %1 não aceita conexão segura (TLS). Peça ao administrador "
                   "que ative o TLS nele; se a rede for de confiança, desmarque \"Conexão "
                   "segura (TLS)\" para este servidor em Ajuda → Uso em Rede, ou escreva "
                   "sem_tls=%1 na seção [banco] do arquivo de configurações %2.")
            .arg(host, arquivo);
    if (tls && mysql_errno(mysql) == codigo::kFalhaDeTls)
        return Textos::tr(
                   "A conexão segura (TLS) falhou: o certificado do servidor %1 não foi "
                   "confirmado. Informe o certificado da autoridade (CA) que o assinou em "
                   "Ajuda → Uso em Rede, ou em ca= na seção [banco] do arquivo de "
                   "configurações %2.")
            .arg(host, arquivo);
    if (mysql_errno(mysql) == codigo::kMetodoRecusado)
        return Textos::tr(
                   "O servidor %1 pediu a senha sem criptografia, o que só se faz numa "
                   "conexão segura: a senha não foi enviada. Marque \"Conexão segura "
                   "(TLS)\" para este servidor em Ajuda → Uso em Rede, ou escreva tls=1 na "
                   "seção [banco] do arquivo de configurações %2 (e tire o servidor de "
                   "sem_tls, se estiver lá).")
            .arg(host, arquivo);
    return Textos::tr("Não foi possível conectar ao banco de dados.");
}
