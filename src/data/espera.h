#pragma once

#include <atomic>
#include <functional>

struct ConnectionSettings;

// Waits for a statement that may be held on the server (behind another user's lock, say), so
// that the window that asked for it stays painted and can offer to cancel it. Without one, the
// statement runs on the caller's thread until it ends.
class Espera {
public:
    virtual ~Espera() = default;

    // Runs `trabalho`, which blocks on the server, and returns once it has ended, throwing what
    // it threw. Meanwhile `cancelar` may be called, from the waiting thread, to have the server
    // end the statement.
    virtual void aguardar(const std::function<void()>& trabalho,
                          const std::function<void()>& cancelar) = 0;
};

// Runs `trabalho`, statements on the link whose server thread is `fio`, through `espera`
// (directly without one). Cancelling sets `cancelado` and asks the server, on a link of its own,
// to end the statement running on that thread. `configuracao` must reach that link's server
// (Connection::currentHostSettings): on another node of a cluster the id is another connection.
void aguardarComando(Espera* espera, const ConnectionSettings& configuracao, unsigned long fio,
                     const std::function<void()>& trabalho, std::atomic<bool>& cancelado);
