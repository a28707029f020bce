#pragma once

#include "configuracao.h"

#include <QString>

// What a test of the connection found on the server.
struct ResultadoDoTeste {
    QString versao;
    bool temBanco = false;  // the database `tabelora` exists
    bool podeCriarTabelas = false;
};

// Connects with `settings` (to the server, not yet to the database) and asks the server what a
// user of the program needs. A failure raises DbError whose user text says in plain words what
// went wrong: no such host, nothing answering, wrong user or password, a certificate that does
// not verify, no answer in time.
ResultadoDoTeste testarConexao(ConnectionSettings settings);
