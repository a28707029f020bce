#pragma once

#include "fontederegistros.h"
#include "tabelaaberta.h"

class Connection;

// A table read whole: its fields and records, for memory, and the table as it was when they
// were read.
struct LeituraDaTabela {
    TabelaLida registros;
    TabelaAberta tabela;
};

// Reads the table's fields, then every row inside one read transaction, which holds the table's
// structure until the fields are read again: what was read is then known to be what the fields
// describe. Reading again with `anterior`, a table whose columns changed raises
// EstruturaAlterada before any row is read. Raises DbError; nothing is kept of a failed read.
LeituraDaTabela lerTabela(Connection& conexao, const QString& nome,
                          TabelaAberta* anterior = nullptr);

// The row whose key has this server text, every field in the fields' order; empty when there is
// none.
BoundRow lerLinhaPelaChave(Connection& conexao, const QString& tabela,
                           const std::vector<Campo>& campos, const QByteArray& chave);
