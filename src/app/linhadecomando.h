#pragma once

#include <QString>

// The build's date, as the main window's caption and the publisher's version text write it.
inline const QString kDataDaCompilacao = QStringLiteral("29/12/2014");

// Answers --help and --version (or -h, -v) on the standard output, in Portuguese, before
// anything else of the program runs: no lock, no database, no display. Returns true when it
// answered, and the program then ends with exit code 0; an unknown option is reported on the
// error output and ends it with exit code 1 (`codigo`).
bool responderLinhaDeComando(int argc, char** argv, int& codigo);
