#pragma once

#include "campo.h"
#include "fontederegistros.h"

#include <vector>

class Connection;

// The rules a record must keep before it is written: a required field filled, and a unique
// field holding no value another record holds. The server keeps them too (NOT NULL, a UNIQUE
// index); asking first lets the user be told which record holds the value.

// A record written anew names every required field, with a value: raises DbError naming the
// first that has none.
void exigirObrigatorios(const std::vector<Campo>& campos, const ValoresEscritos& valores);

// Whether a value written is one of a unique field, which `exigirUnicos` asks the server about.
bool temUnicos(const std::vector<Campo>& campos, const ValoresEscritos& valores);

// Raises DbError when another record than the one of `chave` (none: a new record) holds a value
// written in a unique field, naming it by the first other field that has a value: "Já existe um
// registro com CPF 123.456.789-09 (Ana Souza)".
void exigirUnicos(Connection& conexao, const QString& tabela, const std::vector<Campo>& campos,
                  const ValoresEscritos& valores, const BoundValue& chave);
