#pragma once

#include "configuracao.h"

#include <QString>

struct st_mysql;

// How a link to a server is kept safe before it is made, and what the user is told of one that
// could not be made: over TLS, with the server's certificate verified, where the settings ask for
// it (tlsExigido); without TLS, no authentication method that sends the password as typed, which
// whatever answers may ask for, at the start or by switching methods.

// Sets the options of a link to `host`; true when the link is to be over TLS.
bool protegerLigacao(st_mysql* mysql, const ConnectionSettings& settings, const QString& host);

// What the user is told of the failure of the link on `mysql` to `host` (as the user reads it):
// a link refused for its safety says what to change.
QString motivoDaFalhaDeLigacao(st_mysql* mysql, const QString& host, bool tls);
