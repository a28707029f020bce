#include "espera.h"

#include "connection.h"
#include "dberror.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The threads that ask servers to end a cancelled statement. A server that does not answer
// holds one until its connect time-out, which no window waits for; the program, as it ends,
// does, so that none is cut off inside the client library.
class PedidosDeEncerramento {
public:
    ~PedidosDeEncerramento()
    {
        std::lock_guard trava(mutex_);
        pedidos_.clear();  // joins each
    }

    void pedir(const Connection::DestinoDoFio& destino)
    {
        std::lock_guard trava(mutex_);
        std::erase_if(pedidos_, [](const Pedido& pedido) { return pedido.feito->load(); });
        auto feito = std::make_shared<std::atomic<bool>>(false);
        pedidos_.push_back({feito, std::jthread([destino, feito] {
                                try {
                                    Connection outra(destino.configuracao,
                                                     Connection::Use::EndStatement);
                                    outra.execute(QStringLiteral("KILL QUERY %1").arg(destino.fio));
                                } catch (const DbError&) {
                                    // The statement then ends when the server notices the
                                    // broken link.
                                }
                                *feito = true;
                            })});
    }

private:
    struct Pedido {
        std::shared_ptr<std::atomic<bool>> feito;
        std::jthread linha;
    };
    std::mutex mutex_;
    std::vector<Pedido> pedidos_;
};

PedidosDeEncerramento& pedidosDeEncerramento()
{
    static PedidosDeEncerramento pedidos;
    return pedidos;
}

}  // namespace

void aguardarNoBanco(Espera* espera, Connection& conexao, const std::function<void()>& trabalho,
                     std::atomic<bool>& cancelado)
{
    const auto cancelar = [&cancelado, &conexao] {
        cancelado = true;
        if (const auto destino = conexao.destinoDoFio())
            pedidosDeEncerramento().pedir(*destino);
        conexao.interromper();
    };
    if (espera)
        espera->aguardar(trabalho, cancelar);
    else
        trabalho();
}

void aguardarNoBanco(Espera* espera, Connection& conexao, const std::function<void()>& trabalho,
                     const QString& seCancelado)
{
    std::atomic<bool> cancelado = false;
    try {
        aguardarNoBanco(espera, conexao, trabalho, cancelado);
    } catch (const DbError& erro) {
        if (!cancelado)
            throw;
        throw DbError(seCancelado, erro.serverMessage(), 0, erro.statement());
    }
}
