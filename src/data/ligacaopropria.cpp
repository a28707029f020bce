#include "ligacaopropria.h"

#include "espera.h"

LigacaoPropria::LigacaoPropria(Connection& principal, Leitura leitura)
    : conexao_(configuracao(principal, leitura))
{
}

ConnectionSettings LigacaoPropria::configuracao(Connection& principal, Leitura leitura)
{
    principal.open();  // the host it reaches is known once it is open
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
    // The thread first: the link it names is the one whose host a cancel must reach.
    const unsigned long fio = conexao_.serverThreadId();
    aguardarComando(espera, conexao_.currentHostSettings(), fio, trabalho, cancelado);
}
