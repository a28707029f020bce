#pragma once

#include "configuracao.h"

#include <exception>
#include <memory>

class BancoParticular;
class TabeloraApplication;
class Espera;
class TDmDados;

// The data module on the configured server. When no server is configured and the default one is
// absent (no socket, connection refused), the user's private server is started (into `banco`)
// and used instead; a default server that is there but refuses gives an error that names the
// reason and the settings file. Raises PastaEmUso when another copy holds the private data.
// Reaching the server waits behind `espera`.
std::unique_ptr<TDmDados> abrirDados(const Configuracao& configuracao,
                                     std::unique_ptr<BancoParticular>& banco,
                                     Espera* espera = nullptr);
// The same choice, as the settings to connect with (the server is reached once to choose); a
// private server already started in `banco` is used again.
ConnectionSettings servidorDosDados(const Configuracao& configuracao,
                                    std::unique_ptr<BancoParticular>& banco,
                                    Espera* espera = nullptr);

// The text of the last-chance box of a failed start: the kind of error and the executable on
// the first line, the error's own message (with a full stop) on the next, and the last lines of
// the private server's log when it failed to start.
QString textoDoErroFatal(const std::exception& erro, const QString& executavel);

// Runs the program: refuses a second copy (on the same login, or on the same private data),
// creates the main window, the data module (which connects to the database) and the print
// dialog, composes the caption and runs the event loop. Returns the process's exit code: 0 after
// a normal end or a refused second copy, 1 after a failed start.
int executarTabelora(TabeloraApplication& app, const Configuracao& configuracao,
                     const QString& arquivoDeTrava);
