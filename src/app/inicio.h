#pragma once

#include "configuracao.h"

#include <exception>

class TabeloraApplication;

// The text of the last-chance box of a failed start: the kind of error and the executable on
// the first line, the error's own message (with a full stop) on the next.
QString textoDoErroFatal(const std::exception& erro, const QString& executavel);

// Runs the program: refuses a second copy, creates the main window, the data module (which
// connects to the database) and the print dialog, composes the caption and runs the event loop.
// Returns the process's exit code: 0 after a normal end or a refused second copy, 1 after a
// failed start.
int executarTabelora(TabeloraApplication& app, const Configuracao& configuracao,
                     const QString& arquivoDeTrava);
