/*
 * Turns numbered blocks into gzip members on worker threads. A block goes from acrescentar into
 * blocos_, a worker puts its compressed form in prontos_, and entregarAte takes it out on the
 * calling thread, all under one mutex. Call terminar after the last block, since destruction drops
 * whatever was not handed on.
 */
#include "compressao.h"

#include "membrosgzip.h"

CompressaoEmParalelo::CompressaoEmParalelo(std::function<void(const QByteArray&)> entregar)
    : entregar_(std::move(entregar))
{
    // One processor is left for reading the rows and writing the file.
    const unsigned fios = std::clamp(std::thread::hardware_concurrency(), 2u, 9u) - 1;
    // With 8 processors this gives 7 workers and a limit of 14 blocks; an unknown count (0) is
    // raised to 2, giving one worker.
    limite_ = 2 * fios;
    for (unsigned i = 0; i < fios; ++i)
        fios_.emplace_back([this] { trabalhar(); });
}

CompressaoEmParalelo::~CompressaoEmParalelo()
{
    {
        std::lock_guard trava(mutex_);
        // Set under the lock, or a worker about to sleep could miss the wake-up.
        parar_ = true;
    }
    temTrabalho_.notify_all();
    for (std::thread& fio : fios_)
        fio.join();
}

void CompressaoEmParalelo::trabalhar()
{
    for (;;) {
        std::pair<quint64, QByteArray> bloco;
        {
            std::unique_lock trava(mutex_);
            temTrabalho_.wait(trava, [this] { return parar_ || !blocos_.empty(); });
            if (parar_)
                return;
            bloco = std::move(blocos_.front());
            blocos_.pop_front();
        }
        QByteArray membro;
        std::exception_ptr falha;
        try {
            membro = membroComprimido(bloco.second);
        } catch (...) {
            falha = std::current_exception();
        }
        {
            std::lock_guard trava(mutex_);
            // The first failure is kept, and entregarAte rethrows it before the empty member
            // stored below could be handed on.
            if (falha && !falha_)
                falha_ = falha;
            prontos_.emplace(bloco.first, std::move(membro));
        }
        temResultado_.notify_all();
    }
}

void CompressaoEmParalelo::acrescentar(QByteArray bloco)
{
    {
        std::lock_guard trava(mutex_);
        blocos_.emplace_back(proximoBloco_++, std::move(bloco));
    }
    temTrabalho_.notify_one();
    entregarAte(limite_);
}

void CompressaoEmParalelo::terminar()
{
    entregarAte(0);
}

void CompressaoEmParalelo::entregarAte(size_t pendentes)
{
    for (;;) {
        QByteArray membro;
        {
            std::unique_lock trava(mutex_);
            const auto pronto = [this] { return falha_ || prontos_.count(proximoEntregue_) > 0; };
            // The difference counts blocks queued, being compressed or ready: at a limit of 14, a
            // 15th waits for the next number, even if later ones are ready.
            if (proximoBloco_ - proximoEntregue_ <= pendentes && !pronto())
                return;
            temResultado_.wait(trava, pronto);
            if (falha_)
                std::rethrow_exception(falha_);
            const auto achado = prontos_.find(proximoEntregue_);
            membro = std::move(achado->second);
            prontos_.erase(achado);
            ++proximoEntregue_;
        }
        entregar_(membro);  // outside the lock: the workers go on meanwhile
    }
}
