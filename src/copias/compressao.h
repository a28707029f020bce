#pragma once

#include <QByteArray>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

// Compresses blocks into gzip members on several processors at once, and hands the members on
// in the blocks' order, on the thread that gives the blocks. Only a few blocks wait at a time,
// so a slow disk holds the reading back instead of filling the memory.
class CompressaoEmParalelo {
public:
    explicit CompressaoEmParalelo(std::function<void(const QByteArray& membro)> entregar);
    ~CompressaoEmParalelo();
    CompressaoEmParalelo(const CompressaoEmParalelo&) = delete;
    CompressaoEmParalelo& operator=(const CompressaoEmParalelo&) = delete;

    void acrescentar(QByteArray bloco);
    // Hands on every member still to come.
    void terminar();

private:
    void trabalhar();
    // Hands on the members that are ready, in order, and waits for the next ones while more
    // than `pendentes` blocks wait.
    void entregarAte(size_t pendentes);

    std::function<void(const QByteArray&)> entregar_;
    std::mutex mutex_;
    std::condition_variable temTrabalho_;
    std::condition_variable temResultado_;
    std::deque<std::pair<quint64, QByteArray>> blocos_;
    std::map<quint64, QByteArray> prontos_;
    std::exception_ptr falha_;
    quint64 proximoBloco_ = 0;     // the number the next block given gets
    quint64 proximoEntregue_ = 0;  // the number of the next member to hand on
    size_t limite_;
    bool parar_ = false;
    std::vector<std::thread> fios_;
};
