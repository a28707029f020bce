#pragma once

#include <QCoreApplication>
#include <QString>

class Connection;

// What a lost answer needs: which server ran the statement, so that it can be ended there and
// the server asked what it did. A thread id names a connection of one server run only: after a
// restart it may be another user's, and on another node of a cluster it is another connection.

// Which server a link reaches, and since when it runs.
struct Servidor {
    QString nome;  // the server's own host name and port: a cluster's nodes differ in it
    qint64 inicio = 0;
    // Its address among the members of its cluster; empty outside a cluster.
    QString noCluster;

    static Servidor ler(Connection& conexao);
};

// Where a statement whose answer may be lost runs: the server, the entry of the host list that
// reached it, and the server thread of its link.
struct OrigemDoComando {
    Servidor servidor;
    QString host;
    unsigned long fio = 0;

    // The origin of what runs on `conexao` next, whose server `servidor` is.
    static OrigemDoComando daLigacao(Connection& conexao, const Servidor& servidor);
};

// Ends, on the server that ran it, the statement whose answer was lost, and waits until it is
// gone, so that nothing of it can land after the server is asked what it did. `conexao` reaches
// the same server or another node of its cluster; a node that cannot be reached is waited for
// until its cluster has left it out, after which it commits nothing. Raises DbError when the
// statement cannot be known to be over.
void encerrarNaOrigem(Connection& conexao, const OrigemDoComando& origem);
