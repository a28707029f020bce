#pragma once

#include "copiadobanco.h"

class Connection;

// Makes a copy of the database now, behind the waiting window: its bar follows the copy, its
// Cancelar stops it (CopiaCancelada). Raises DbError with what the user is told.
CopiaFeita CopiarComProgresso(Connection& principal, const PastaDeCopias& pasta, TipoDeCopia tipo);
