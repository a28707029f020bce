#include "espera.h"

#include "connection.h"
#include "dberror.h"

void aguardarComando(Espera* espera, const ConnectionSettings& configuracao, unsigned long fio,
                     const std::function<void()>& trabalho, std::atomic<bool>& cancelado)
{
    const auto cancelar = [&cancelado, fio, configuracao] {
        cancelado = true;
        try {
            Connection outra(configuracao);
            outra.execute(QStringLiteral("KILL QUERY %1").arg(fio));
        } catch (const DbError&) {
            // The statement then ends with the link's read time-out, or when the link breaks.
        }
    };
    if (espera)
        espera->aguardar(trabalho, cancelar);
    else
        trabalho();
}
