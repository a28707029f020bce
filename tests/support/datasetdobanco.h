#pragma once

#include "tabelanobanco.h"
#include "tabledataset.h"

// The table of the test server that the records come from.
struct FonteNoBanco {
    explicit FonteNoBanco(Connection& conexao) : fonte(conexao) {}
    TabelaNoBanco fonte;
};

// The records of a table of the test server, read and written as the program does: the records
// in memory over the table's source, which tests reach to wait, resolve conflicts or look at a
// pending write.
class DatasetDoBanco : public FonteNoBanco, public TableDataset {
public:
    explicit DatasetDoBanco(Connection& conexao) : FonteNoBanco(conexao), TableDataset(&fonte) {}
};
