#pragma once

#include "nomes.h"

#include <QString>
#include <QStringList>

// Where the database is and how long to wait for it. The database name is fixed: every
// cadastro is a table of `tabelora`.
struct ConnectionSettings {
    // Empty: the client library's default (the local server's socket). Several names separated
    // by commas are tried in order, as the nodes of a cluster; each may name its own port
    // ("name:3307", "[::1]:3307"), and one that does not takes `port`.
    QString host;
    unsigned port = 3306;
    QString socket;  // empty: the client library's default
    QString user = QStringLiteral("root");
    QString password;
    QString database = nomeDoBanco();
    // Seconds. A server that stops answering must not freeze the windows for ever.
    unsigned connectTimeout = 10;
    unsigned readTimeout = 60;
    unsigned writeTimeout = 60;
    // An encrypted link (TLS) whose server certificate is verified, against this CA file or,
    // when it is empty, the system's store; a certificate that does not verify fails the
    // connection. Every server that is not on this computer is reached so, unless the user
    // turned TLS off for that host, naming it in `semTls`; one on this computer (its socket, a
    // loopback address) only when `tls` asks for it, which asks it of every host. Without TLS,
    // no method that sends the password as typed is used (see tlsExigido).
    bool tls = false;
    QStringList semTls;
    QString caFile;
};

// The host (a name or address, without its port) is this computer: none (the client library's
// local socket), "localhost" (which the library also takes through the socket) or a loopback
// address. The name is not looked up.
bool nesteComputador(const QString& host);
// Whether the link to `host` must be encrypted, by the rule told at ConnectionSettings::tls.
bool tlsExigido(const ConnectionSettings& settings, const QString& host);

// The publisher's web server (advertising page, version text, installer) and web site.
struct PublisherSettings {
    QString server = QStringLiteral("http://www.orvalen.example");
    QString site = QStringLiteral("http://www.orvalen.example");
    // The support page; by default the site's "/suporte".
    QString support = QStringLiteral("http://www.orvalen.example/suporte");
};

struct Configuracao {
    ConnectionSettings banco;
    PublisherSettings editora;
    // The user said something about the database: any key of the settings file's [banco]
    // group, or any TABELORA_DB_* variable. Otherwise the program may bring a database of its
    // own.
    bool bancoConfigurado = false;
    // The password was put in the desktop's secret store, not in the settings file.
    bool senhaNoCofre = false;
    // The settings file holds a password and was readable by others than its owner.
    bool senhaExposta = false;

    // Reads the settings file (organisation Orvalen, application Tabelora: plain "key=value"
    // lines under "[group]" headers, each value taken whole, as typed), then lets the
    // TABELORA_* environment variables override it; what neither sets keeps its default.
    static Configuracao carregar();
    // Takes TABELORA_DB_PASSWORD out of the environment once it was read, so that no program
    // the program starts (the advertising panel's browser processes, the private server) gets
    // it; its text is wiped from this process's own copy too.
    static void retirarSenhaDoAmbiente();
    // The settings file's full path, for the user to be told where to write.
    static QString arquivo();
    // Writes which server to use (host list, port, user, TLS, the hosts without it and the CA
    // file) to the settings
    // file, with the password only when `senhaNoArquivo`. The file is then readable by its owner
    // alone; a password kept elsewhere is removed from it.
    static void salvarServidor(const ConnectionSettings& banco, bool senhaNoArquivo);
    // A choice the user made in a window (a view, a language), kept for the next start under
    // [preferencias]; empty when none was made. Writing raises DbError when the file cannot be
    // written.
    static QString preferencia(const QString& chave);
    static void salvarPreferencia(const QString& chave, const QString& valor);
    // Removes every database key: with nothing configured, the program's own database is used.
    static void esquecerServidor();
    // Makes a settings file that holds a password readable by its owner alone; every writing of
    // the file does so too.
    static void reservarArquivo();
};

// The address of a path on a base address, with exactly one slash between them.
QString enderecoEm(const QString& base, const QString& path);
