#pragma once

#include "configuracao.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

// A hostile peer on the loopback that speaks the MariaDB protocol as far as the program's
// client library needs: a handshake that offers the authentication method the test chooses and
// may switch to another, then answers to every query and prepared statement with rows of the
// shape the test chooses, however little they fit the statement. It keeps every byte that
// clients sent it, so that a test can tell what left the program. It runs on a thread of its
// own, one client at a time, while the test blocks in a database call.
class ServidorFalso {
public:
    // An answer: its columns' names and its rows (no value is NULL).
    struct Resposta {
        QList<QByteArray> colunas;
        std::vector<std::vector<std::optional<QByteArray>>> linhas;
    };

    struct Roteiro {
        // The method the handshake names, and the one the server then switches to (none: the
        // client is let in at once).
        QByteArray metodoOferecido = "mysql_native_password";
        QByteArray metodoDaTroca;
        // The answer to a statement, by its text; none: an OK without rows (or, for the
        // question that every new link asks, an empty answer of the shape it expects).
        std::function<std::optional<Resposta>(const QByteArray&)> responder;
        // The file asked of the client in answer to a query, by its text (none: no file), as
        // a server may answer any query.
        std::function<std::optional<QByteArray>(const QByteArray&)> pedirArquivo;
    };

    explicit ServidorFalso(Roteiro roteiro) : roteiro_(std::move(roteiro))
    {
        acordador_ = ::eventfd(0, EFD_CLOEXEC);
        ouvinte_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in endereco = {};
        endereco.sin_family = AF_INET;
        endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t tamanho = sizeof endereco;
        auto* geral = reinterpret_cast<sockaddr*>(&endereco);
        if (acordador_ < 0 || ouvinte_ < 0 || ::bind(ouvinte_, geral, tamanho) != 0 ||
            ::listen(ouvinte_, 8) != 0 || ::getsockname(ouvinte_, geral, &tamanho) != 0)
            throw std::system_error(errno, std::generic_category(), "ServidorFalso");
        porta_ = ntohs(endereco.sin_port);
        fio_ = std::thread([this] { atender(); });
    }

    ~ServidorFalso()
    {
        const uint64_t um = 1;
        [[maybe_unused]] const ssize_t escrito = ::write(acordador_, &um, sizeof um);
        fio_.join();
        ::close(ouvinte_);
        ::close(acordador_);
    }

    // The settings that reach it, on its loopback address.
    ConnectionSettings configuracao() const
    {
        ConnectionSettings c;
        c.host = QStringLiteral("127.0.0.1");
        c.port = porta_;
        c.user = QStringLiteral("ana");
        c.connectTimeout = c.readTimeout = c.writeTimeout = 5;
        return c;
    }

    // Everything that clients sent so far.
    QByteArray recebido() const
    {
        const std::lock_guard travada(trava_);
        return recebido_;
    }

private:
    // Waits for the socket or for the end; false at the end.
    bool aguardar(int fd, short eventos) const
    {
        pollfd fds[2] = {{fd, eventos, 0}, {acordador_, POLLIN, 0}};
        while (::poll(fds, 2, -1) < 0)
            if (errno != EINTR)
                return false;
        return !(fds[1].revents & POLLIN);
    }

    bool lerExato(int fd, char* destino, size_t n)
    {
        while (n > 0) {
            if (!aguardar(fd, POLLIN))
                return false;
            const ssize_t lidos = ::recv(fd, destino, n, 0);
            if (lidos <= 0)
                return false;
            {
                const std::lock_guard travada(trava_);
                recebido_.append(destino, lidos);
            }
            destino += lidos;
            n -= size_t(lidos);
        }
        return true;
    }

    // One packet's payload and sequence number.
    bool lerPacote(int fd, QByteArray& corpo, uchar& sequencia)
    {
        uchar cabecalho[4];
        if (!lerExato(fd, reinterpret_cast<char*>(cabecalho), 4))
            return false;
        corpo.resize(cabecalho[0] | cabecalho[1] << 8 | cabecalho[2] << 16);
        sequencia = cabecalho[3];
        return lerExato(fd, corpo.data(), size_t(corpo.size()));
    }

    static void enviar(int fd, const QByteArray& corpo, uchar& sequencia)
    {
        QByteArray pacote;
        pacote.append(char(corpo.size() & 0xFF));
        pacote.append(char(corpo.size() >> 8 & 0xFF));
        pacote.append(char(corpo.size() >> 16 & 0xFF));
        pacote.append(char(sequencia++));
        pacote += corpo;
        [[maybe_unused]] const ssize_t escrito =
            ::send(fd, pacote.constData(), size_t(pacote.size()), MSG_NOSIGNAL);
    }

    static QByteArray inteiro(quint64 valor, int bytes)
    {
        QByteArray texto;
        for (int i = 0; i < bytes; ++i)
            texto.append(char(valor >> (8 * i) & 0xFF));
        return texto;
    }

    static QByteArray comTamanho(const QByteArray& texto)
    {
        return char(texto.size()) + texto;  // every text here is shorter than 251 bytes
    }

    static QByteArray ok() { return QByteArray("\x00\x00\x00\x02\x00\x00\x00", 7); }
    static QByteArray fim() { return QByteArray("\xFE\x00\x00\x02\x00", 5); }

    static QByteArray coluna(const QByteArray& nome)
    {
        return comTamanho("def") + comTamanho({}) + comTamanho({}) + comTamanho({}) +
               comTamanho(nome) + comTamanho(nome) + '\x0C' + inteiro(45, 2) + inteiro(255, 4) +
               '\xFD' + inteiro(0, 2) + '\x00' + inteiro(0, 2);
    }

    // A result in text (queries) or binary form (prepared statements).
    static void enviarLinhas(int fd, const Resposta& resposta, bool binaria, uchar& sequencia)
    {
        enviar(fd, inteiro(quint64(resposta.colunas.size()), 1), sequencia);
        for (const QByteArray& nome : resposta.colunas)
            enviar(fd, coluna(nome), sequencia);
        enviar(fd, fim(), sequencia);
        for (const auto& linha : resposta.linhas) {
            QByteArray corpo;
            if (binaria) {
                // The null bitmap starts two bits in.
                QByteArray nulos((qsizetype(linha.size()) + 9) / 8, '\0');
                for (size_t i = 0; i < linha.size(); ++i)
                    if (!linha[i])
                        nulos[qsizetype((i + 2) / 8)] |= char(1 << ((i + 2) % 8));
                corpo = '\x00' + nulos;
            }
            for (const auto& valor : linha) {
                if (valor)
                    corpo += comTamanho(*valor);
                else if (!binaria)
                    corpo += '\xFB';
            }
            enviar(fd, corpo, sequencia);
        }
        enviar(fd, fim(), sequencia);
    }

    // The handshake, as a server that offers `metodoOferecido` writes it.
    QByteArray saudacao() const
    {
        const quint32 capacidades =
            0x1 | 0x2 | 0x4 | 0x8 | 0x80 | 0x200 | 0x2000 | 0x8000 | 0x20000 | 0x40000 | 0x80000;
        return '\x0A' + QByteArray("5.5.5-10.11.0-MariaDB-falso") + '\0' + inteiro(7, 4) +
               QByteArray("abcdefgh") + '\0' + inteiro(capacidades & 0xFFFF, 2) + '\x2D' +
               inteiro(2, 2) + inteiro(capacidades >> 16, 2) + '\x15' + QByteArray(10, '\0') +
               QByteArray("ijklmnopqrst") + '\0' + roteiro_.metodoOferecido + '\0';
    }

    // Lets the client in, switching methods first when told to; false when it went away.
    bool autenticar(int fd)
    {
        uchar sequencia = 0;
        enviar(fd, saudacao(), sequencia);
        QByteArray corpo;
        if (!lerPacote(fd, corpo, sequencia))
            return false;
        ++sequencia;
        if (const QByteArray& troca = roteiro_.metodoDaTroca; !troca.isEmpty()) {
            // A dialog asks its question in the switch: a password question, and the last one.
            const QByteArray dados =
                troca == "dialog" ? QByteArray("\x05Senha: ") : QByteArray("12345678901234567890");
            enviar(fd, '\xFE' + troca + '\0' + dados + '\0', sequencia);
            if (!lerPacote(fd, corpo, sequencia))
                return false;
            ++sequencia;
        }
        enviar(fd, ok(), sequencia);
        return true;
    }

    std::optional<Resposta> respostaA(const QByteArray& comando) const
    {
        if (roteiro_.responder)
            if (std::optional<Resposta> dada = roteiro_.responder(comando))
                return dada;
        // Every new link asks where its node stands in a cluster: here, in none.
        if (comando.startsWith("SHOW GLOBAL STATUS"))
            return Resposta{{"Variable_name", "Value"}, {}};
        return std::nullopt;
    }

    void conversar(int fd)
    {
        if (!autenticar(fd))
            return;
        QByteArray preparado;  // the text of the last statement prepared
        QByteArray corpo;
        uchar sequencia = 0;
        while (lerPacote(fd, corpo, sequencia)) {
            ++sequencia;
            const char comando = corpo.isEmpty() ? '\x01' : corpo[0];
            const QByteArray texto = corpo.mid(1);
            if (comando == '\x01')  // quit
                return;
            if (comando == '\x03') {  // query
                if (const std::optional<QByteArray> arquivo =
                        roteiro_.pedirArquivo ? roteiro_.pedirArquivo(texto) : std::nullopt) {
                    // The client sends the file's bytes, or nothing, up to an empty packet.
                    enviar(fd, '\xFB' + *arquivo, sequencia);
                    do {
                        if (!lerPacote(fd, corpo, sequencia))
                            return;
                    } while (!corpo.isEmpty());
                    ++sequencia;
                    enviar(fd, ok(), sequencia);
                } else if (const std::optional<Resposta> resposta = respostaA(texto))
                    enviarLinhas(fd, *resposta, false, sequencia);
                else
                    enviar(fd, ok(), sequencia);
            } else if (comando == '\x16') {  // prepare
                preparado = texto;
                const std::optional<Resposta> resposta = respostaA(texto);
                const int colunas = resposta ? int(resposta->colunas.size()) : 0;
                const int parametros = int(texto.count('?'));
                enviar(fd,
                       '\x00' + inteiro(1, 4) + inteiro(quint64(colunas), 2) +
                           inteiro(quint64(parametros), 2) + '\x00' + inteiro(0, 2),
                       sequencia);
                for (int i = 0; i < parametros; ++i)
                    enviar(fd, coluna("?"), sequencia);
                if (parametros > 0)
                    enviar(fd, fim(), sequencia);
                for (int i = 0; i < colunas; ++i)
                    enviar(fd, coluna(resposta->colunas[i]), sequencia);
                if (colunas > 0)
                    enviar(fd, fim(), sequencia);
            } else if (comando == '\x17') {  // execute
                if (const std::optional<Resposta> resposta = respostaA(preparado))
                    enviarLinhas(fd, *resposta, true, sequencia);
                else
                    enviar(fd, ok(), sequencia);
            } else if (comando != '\x19') {  // anything but closing a statement: an OK
                enviar(fd, ok(), sequencia);
            }
        }
    }

    void atender()
    {
        while (aguardar(ouvinte_, POLLIN)) {
            const int cliente = ::accept4(ouvinte_, nullptr, nullptr, SOCK_CLOEXEC);
            if (cliente < 0)
                continue;
            conversar(cliente);
            ::close(cliente);
        }
    }

    const Roteiro roteiro_;
    int ouvinte_ = -1;
    int acordador_ = -1;
    quint16 porta_ = 0;
    mutable std::mutex trava_;
    QByteArray recebido_;
    std::thread fio_;
};
