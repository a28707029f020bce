#pragma once

#include "espera.h"

#include <QThread>
#include <exception>
#include <functional>
#include <thread>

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

// Runs the statement on a thread of its own and, once the server shows it waiting, plays what
// the user or the network does meanwhile.
class EsperaComAcao : public Espera {
public:
    std::function<bool()> comandoEsperando;
    std::function<void(const std::function<void()>& cancelar)> acao;
    void aguardar(const std::function<void()>& trabalho,
                  const std::function<void()>& cancelar) override
    {
        std::exception_ptr falha;
        std::jthread comando([&] {
            try {
                trabalho();
            } catch (...) {
                falha = std::current_exception();
            }
        });
        ::aguardar(comandoEsperando);
        acao(cancelar);
        comando.join();
        if (falha)
            std::rethrow_exception(falha);
    }
};
