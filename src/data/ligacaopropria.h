#pragma once

#include "connection.h"

#include <atomic>
#include <functional>

class Espera;

// A link of its own to the server that the program's link reaches now (on a host list, that
// same node, never the next): for work whose statements must not mix with the program's other
// statements (a transaction of many) or that may run long (a structure change on a large
// table). Its work is waited for behind the waiting window, whose Cancelar ends the statement
// on the server.
class LigacaoPropria {
public:
    enum class Leitura {
        ComLimite,
        // No read limit ends a long statement on the client while the server carries on;
        // instead, while it runs, the server is asked every few seconds, on a link of its own,
        // whether it still answers, and a server that does not is taken for a lost link.
        SemLimite,
    };

    explicit LigacaoPropria(Connection& principal, Leitura leitura = Leitura::ComLimite);

    Connection& conexao() { return conexao_; }

    // Runs `trabalho`, statements on this link, through `espera` (directly without one).
    // Cancelling sets `cancelado` and ends the statement running on the link's thread.
    void aguardar(Espera* espera, const std::function<void()>& trabalho,
                  std::atomic<bool>& cancelado);

private:
    static ConnectionSettings configuracao(Connection& principal, Leitura leitura);
    // Runs `trabalho` while asking the server, every few seconds, whether it answers; breaks
    // this link when it does not.
    void vigiando(const std::function<void()>& trabalho);

    Connection conexao_;
    Leitura leitura_;
    ConnectionSettings comLimite_;  // the settings of the watch's link
};
