#include "ligacaopropria.h"

#include "codigosdoservidor.h"
#include "dberror.h"
#include "espera.h"

#include <condition_variable>
#include <mutex>
#include <thread>

LigacaoPropria::LigacaoPropria(Connection& principal, Leitura leitura)
    : conexao_(configuracao(principal, leitura)),
      leitura_(leitura),
      comLimite_(principal.currentHostSettings())
{
}

ConnectionSettings LigacaoPropria::configuracao(Connection& principal, Leitura leitura)
{
    principal.openOnWorkingNode();  // the host it reaches is known once it is open
    ConnectionSettings settings = principal.currentHostSettings();
    if (leitura == Leitura::SemLimite) {
        settings.readTimeout = 0;
        settings.writeTimeout = 0;
    }
    return settings;
}

void LigacaoPropria::aguardar(Espera* espera, const std::function<void()>& trabalho,
                              std::atomic<bool>& cancelado)
{
    if (leitura_ == Leitura::ComLimite)
        aguardarNoBanco(espera, conexao_, trabalho, cancelado);
    else
        aguardarNoBanco(
            espera, conexao_, [&] { vigiando(trabalho); }, cancelado);
}

void LigacaoPropria::vigiando(const std::function<void()>& trabalho)
{
    constexpr auto kIntervalo = std::chrono::seconds(5);
    std::mutex mutex;
    std::condition_variable fim;
    bool terminou = false;
    std::jthread vigia([&] {
        Connection sonda(comLimite_, Connection::Use::EndStatement);
        std::unique_lock trava(mutex);
        while (!fim.wait_for(trava, kIntervalo, [&] { return terminou; })) {
            trava.unlock();
            try {
                sonda.select(QStringLiteral("SELECT 1"), {});
            } catch (const DbError& erro) {
                // No answer within the read limit: the statement's link is taken for lost, and
                // what the statement did is asked by the rules of a lost answer. A refusal (too
                // many connections, say) says nothing of the statement, which goes on.
                if (erro.connectionLost() || semServidor(erro)) {
                    conexao_.interromper();
                    return;
                }
            }
            trava.lock();
        }
    });
    const auto avisar = [&] {
        {
            std::lock_guard trava(mutex);
            terminou = true;
        }
        fim.notify_one();
    };
    try {
        trabalho();
    } catch (...) {
        avisar();
        throw;
    }
    avisar();
}
