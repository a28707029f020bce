#pragma once

#include <functional>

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
