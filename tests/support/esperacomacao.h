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

// Runs statements on a thread of their own and, once the server shows the one wanted waiting,
// plays what the user or the network does meanwhile, once. Work that ends before the server
// shows it is not the one wanted; what the program then asks the server waits as usual.
class EsperaComAcao : public Espera {
public:
    std::function<bool()> comandoEsperando;
    std::function<void(const std::function<void()>& cancelar)> acao;
    void aguardar(const std::function<void()>& trabalho,
                  const std::function<void()>& cancelar) override
    {
        if (!acao) {
            trabalho();
            return;
        }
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
            std::exchange(acao, nullptr)(cancelar);
        comando.join();
        if (falha)
            std::rethrow_exception(falha);
    }
};
