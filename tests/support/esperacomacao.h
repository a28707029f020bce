#pragma once

#include "espera.h"

#include <QThread>
#include <atomic>
#include <exception>
#include <functional>
#include <thread>
#include <utility>

// Waits, bounded, until `condicao` holds; whether it did is the caller's to check.
inline bool aguardar(const std::function<bool()>& condicao)
{
    for (int i = 0; i < 600; ++i) {
        if (condicao())
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Runs statements on a thread of their own and, whenever the server shows the one wanted
// waiting, plays what the user or the network does meanwhile. Work that ends before the server
// shows it is not the one wanted; what the program then asks the server waits as usual.
class EsperaComAcao : public Espera {
public:
    // Which waits are watched: those that start while this holds (every one, if unset).
    std::function<bool()> quando;
    // What another user does before the first wait watched starts, once.
    std::function<void()> antes;
    std::function<bool()> comandoEsperando;
    std::function<void(const std::function<void()>& cancelar)> acao;
    void aguardar(const std::function<void()>& trabalho,
                  const std::function<void()>& cancelar) override
    {
        if (!acao || (quando && !quando())) {
            trabalho();
            return;
        }
        if (antes)
            std::exchange(antes, nullptr)();
        std::exception_ptr falha;
        std::atomic<bool> terminou = false;
        std::jthread comando([&] {
            try {
                trabalho();
            } catch (...) {
                falha = std::current_exception();
            }
            terminou = true;
        });
        if (::aguardar([&] { return terminou || comandoEsperando(); }) && !terminou)
            acao(cancelar);
        comando.join();
        if (falha)
            std::rethrow_exception(falha);
    }
};
