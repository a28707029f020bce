#pragma once

#include "configuracao.h"
#include "connection.h"
#include "gestaodecadastros.h"
#include "tabelanobanco.h"
#include "tabledataset.h"

#include <QObject>

class Espera;

// The program's one way to the database. Creating it opens the connection, so a server that
// cannot be reached fails the program's start. Every question to the server waits behind
// `espera`, the first one too.
class TDmDados : public QObject {
    Q_OBJECT
public:
    explicit TDmDados(const ConnectionSettings& settings, Espera* espera = nullptr,
                      QObject* parent = nullptr);

    Connection Conexao;
    // The cadastros of the database, for the windows that manage them.
    GestaoDeCadastros Cadastros{Conexao};
    // The table of the cadastro that the record editor opened, and its records.
    TabelaNoBanco Tabela{Conexao};
    TableDataset TblDados{&Tabela};

    // Closes the table dataset, then reads the names of every table of the database, read on a
    // freshly opened connection so that tables created or dropped a moment ago, by any client, show
    // up or vanish at once.
    QStringList listarTabelas();

    // Moves to another server; one that cannot be reached leaves everything on the current one.
    // Refused while a write whose answer was lost waits to be checked on the current server.
    void trocarServidor(const ConnectionSettings& settings);
};

extern TDmDados* DmDados;
