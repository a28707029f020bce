#pragma once

#include <QString>
#include <atomic>
#include <functional>

class Connection;

// Waits for work that may be held on the server (behind another user's lock, say, or by a
// server that no longer answers), so that the window that asked for it stays painted and can
// offer to cancel it. Without one, the work runs on the caller's thread until it ends.
class Espera {
public:
    virtual ~Espera() = default;

    // Runs `trabalho`, which blocks on the server, and returns once it has ended, throwing what
    // it threw. Meanwhile `cancelar` may be called, from the waiting thread, to end it.
    virtual void aguardar(const std::function<void()>& trabalho,
                          const std::function<void()>& cancelar) = 0;
};

// Runs `trabalho`, statements on `conexao`, through `espera` (directly without one).
// Cancelling sets `cancelado`, asks the server, from a thread of its own, to end the statement
// running on the link, and breaks the link at once, so that the wait ends even when the server
// does not answer: what the statement did is then for the work to learn, by the rules of a lost
// answer. Nothing of it reaches the network from the waiting thread.
void aguardarNoBanco(Espera* espera, Connection& conexao, const std::function<void()>& trabalho,
                     std::atomic<bool>& cancelado);

// The same for work that nothing else depends on once cancelled: a cancel is raised as DbError
// with `seCancelado`, what the user is told, and the server's message if it gave one.
void aguardarNoBanco(Espera* espera, Connection& conexao, const std::function<void()>& trabalho,
                     const QString& seCancelado);
