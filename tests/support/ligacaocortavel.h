#pragma once

#include "configuracao.h"
#include "connection.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>

// A relay between a test's connections and a server, whose links the test cuts as a failing
// network would: the client sees its link lost, the server sees it closed, and the server keeps
// running for the next links. The relay has threads of its own, so the test may block in a
// database call while the bytes go on flowing.
class LigacaoCortavel {
public:
    // Reaches the first host of `destino`; a local one (no host, or "localhost", which the
    // client library also takes through the socket) through its socket.
    explicit LigacaoCortavel(const ConnectionSettings& destino)
        : destino_(destino), pasta_(QStringLiteral("/tmp/tst-ligacao-XXXXXX"))
    {
        const HostAddress alvo = hostAddresses(destino).front();
        local_ = alvo.host.isEmpty() || alvo.host == QLatin1String("localhost");
        Endereco proprio{{}, sizeof(sockaddr_in)};
        if (local_) {
            alvo_ = enderecoLocal(destino.socket);
            proprio = enderecoLocal(caminho());
        } else {
            alvo_ = enderecoEmRede(alvo);
            // Port 0: the kernel picks a free one, so that relays never collide.
            auto& ipv4 = reinterpret_cast<sockaddr_in&>(proprio.dados);
            ipv4.sin_family = AF_INET;
            ipv4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        }
        acordador_ = ::eventfd(0, EFD_CLOEXEC);
        // Non-blocking: a client that gave up between poll() and accept() must not hang it.
        // Close-on-exec, here and below: a server the test starts must not hold a link open.
        ouvinte_ = ::socket(proprio.dados.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        auto* dados = reinterpret_cast<sockaddr*>(&proprio.dados);
        if (acordador_ < 0 || ouvinte_ < 0 || ::bind(ouvinte_, dados, proprio.tamanho) != 0 ||
            ::listen(ouvinte_, SOMAXCONN) != 0 ||
            ::getsockname(ouvinte_, dados, &proprio.tamanho) != 0) {
            const int erro = errno;
            ::close(ouvinte_);
            ::close(acordador_);
            throw std::system_error(erro, std::generic_category(), "LigacaoCortavel");
        }
        porta_ = local_ ? 0 : ntohs(reinterpret_cast<sockaddr_in*>(dados)->sin_port);
        escuta_ = std::jthread([this](std::stop_token parar) { escutar(parar); });
    }

    ~LigacaoCortavel()
    {
        escuta_.request_stop();
        const uint64_t um = 1;
        [[maybe_unused]] const ssize_t escrito = ::write(acordador_, &um, sizeof um);
        escuta_.join();
        cortar();
        ::close(ouvinte_);
        ::close(acordador_);
    }

    // The destination's settings, through the relay. Not "localhost" for TCP: the client
    // library would take the local socket.
    ConnectionSettings configuracao() const
    {
        ConnectionSettings pelaLigacao = destino_;
        pelaLigacao.host = local_ ? QString() : QStringLiteral("127.0.0.1");
        pelaLigacao.port = local_ ? destino_.port : porta_;
        pelaLigacao.socket = local_ ? caminho() : destino_.socket;
        return pelaLigacao;
    }

    // Cuts every link open now, both sides; returns once they are closed. Later links work.
    void cortar()
    {
        const std::scoped_lock trava(mutex_);
        pares_.clear();
    }

    // Cuts the link on which the server answers next, before its answer passes: the server has
    // done what it answers (a COMMIT), and the client never learns it.
    void cortarNaProximaResposta() { cortarResposta_ = true; }

    // The links forwarded now: a test waits on it until its client has connected.
    int ligacoes() const
    {
        const std::scoped_lock trava(mutex_);
        return int(std::count_if(pares_.cbegin(), pares_.cend(),
                                 [](const Par& par) { return !par.acabou; }));
    }

private:
    // A client's link and the relay's own link to the server, with a thread for each way.
    struct Par {
        Par(int c, int s, std::atomic<bool>& cortarResposta)
            : cliente(c),
              servidor(s),
              cortarResposta_(cortarResposta),
              ida([this] { passar(cliente, servidor, false); }),
              volta([this] { passar(servidor, cliente, true); })
        {
        }
        // Shut down, as a dead network leaves them: nothing more passes either way, and each
        // peer sees the end. The threads, thrown out of their calls, can then be joined.
        ~Par()
        {
            fechar();
            ida.join();
            volta.join();
            ::close(cliente);
            ::close(servidor);
        }
        void fechar() const
        {
            ::shutdown(cliente, SHUT_RDWR);
            ::shutdown(servidor, SHUT_RDWR);
        }
        // Passes on what `de` sends, until either side ends: then the link ends, both sides.
        // Signals go to the test's own threads: no call here is cut short, so a blocking send()
        // sends the whole block or fails.
        void passar(int de, int para, bool resposta)
        {
            sigset_t todos;
            sigfillset(&todos);
            pthread_sigmask(SIG_BLOCK, &todos, nullptr);
            char bloco[65536];
            ssize_t lidos;
            while ((lidos = ::recv(de, bloco, sizeof bloco, 0)) > 0 &&
                   !(resposta && cortarResposta_.exchange(false)) &&
                   ::send(para, bloco, size_t(lidos), MSG_NOSIGNAL) == lidos) {
            }
            fechar();
            acabou = true;
        }

        const int cliente, servidor;
        std::atomic<bool>& cortarResposta_;
        std::atomic<bool> acabou = false;
        std::jthread ida, volta;
    };
    struct Endereco {
        sockaddr_storage dados;
        socklen_t tamanho;
    };

    QString caminho() const { return pasta_.filePath(QStringLiteral("s.sock")); }

    Endereco enderecoLocal(const QString& arquivo) const
    {
        const QByteArray nome = arquivo.toLocal8Bit();
        Endereco endereco{{}, sizeof(sockaddr_un)};
        auto& local = reinterpret_cast<sockaddr_un&>(endereco.dados);
        if (!pasta_.isValid() || nome.isEmpty() || size_t(nome.size()) >= sizeof local.sun_path)
            throw std::system_error(EINVAL, std::generic_category(), "LigacaoCortavel: socket");
        local.sun_family = AF_UNIX;
        std::memcpy(local.sun_path, nome.constData(), size_t(nome.size()));
        return endereco;
    }

    static Endereco enderecoEmRede(const HostAddress& alvo)
    {
        addrinfo pedido = {};
        pedido.ai_socktype = SOCK_STREAM;
        addrinfo* achado = nullptr;
        if (::getaddrinfo(alvo.host.toUtf8().constData(), QByteArray::number(alvo.port).constData(),
                          &pedido, &achado) != 0)
            throw std::system_error(EHOSTUNREACH, std::generic_category(), "getaddrinfo");
        Endereco endereco{{}, achado->ai_addrlen};
        std::memcpy(&endereco.dados, achado->ai_addr, achado->ai_addrlen);
        ::freeaddrinfo(achado);
        return endereco;
    }

    // A new socket linked to the destination, -1 when it refuses. The server is local: the
    // blocking connect() is short.
    int conectar() const
    {
        const int fd = ::socket(alvo_.dados.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0 &&
            ::connect(fd, reinterpret_cast<const sockaddr*>(&alvo_.dados), alvo_.tamanho) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void escutar(const std::stop_token& parar)
    {
        pollfd vigiados[] = {{acordador_, POLLIN, 0}, {ouvinte_, POLLIN, 0}};
        while (!parar.stop_requested()) {
            if (::poll(vigiados, 2, -1) <= 0 || !(vigiados[1].revents & POLLIN))
                continue;
            const int cliente = ::accept4(ouvinte_, nullptr, nullptr, SOCK_CLOEXEC);
            const int servidor = cliente < 0 ? -1 : conectar();
            if (servidor < 0) {
                if (cliente >= 0)
                    ::close(cliente);  // the destination refused: so does the relay
                continue;
            }
            // Without Nagle's delay: each small message of the protocol would wait for an ack,
            // tens of milliseconds on every round trip.
            const int sim = 1;  // fails harmlessly on unix sockets
            ::setsockopt(cliente, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
            ::setsockopt(servidor, IPPROTO_TCP, TCP_NODELAY, &sim, sizeof sim);
            const std::scoped_lock trava(mutex_);
            pares_.remove_if([](const Par& par) { return par.acabou.load(); });
            pares_.emplace_back(cliente, servidor, cortarResposta_);
        }
    }

    ConnectionSettings destino_;
    QTemporaryDir pasta_;
    bool local_ = false;
    unsigned porta_ = 0;
    Endereco alvo_ = {};
    int ouvinte_ = -1;
    int acordador_ = -1;  // readable once the relay stops
    std::atomic<bool> cortarResposta_ = false;
    mutable std::mutex mutex_;
    std::list<Par> pares_;
    std::jthread escuta_;
};
