#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// A small web server on the loopback for tests: serves fixed bodies by path, answers 404
// otherwise, and notes every request with its time and headers.
class ServidorHttp : public QObject {
public:
    struct Resposta {
        QByteArray corpo;
        int estado = 200;
        bool semTamanho = false;  // no Content-Length: the body comes in chunks of unknown sum
        int gotejarMs = 0;        // the body a byte at a time, one every so many milliseconds
    };
    struct Pedido {
        QString caminho;
        qint64 quando;
        QByteArray cabecalhos;
    };

    ServidorHttp()
    {
        servidor.listen(QHostAddress::LocalHost);
        relogio.start();
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* cliente = servidor.nextPendingConnection())
                connect(cliente, &QTcpSocket::readyRead, this,
                        [this, cliente] { responder(cliente); });
        });
    }

    QString endereco() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort());
    }

    int pedidosDe(const QString& caminho) const
    {
        return int(std::count_if(pedidos.cbegin(), pedidos.cend(),
                                 [&](const Pedido& p) { return p.caminho == caminho; }));
    }

    QHash<QString, Resposta> rotas;
    QList<Pedido> pedidos;
    QElapsedTimer relogio;

private:
    void responder(QTcpSocket* cliente)
    {
        QByteArray& recebido = parciais[cliente];
        recebido += cliente->readAll();
        if (!recebido.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> primeira = recebido.left(recebido.indexOf("\r\n")).split(' ');
        const QString caminho = QString::fromLatin1(primeira.value(1));
        pedidos.append({caminho, relogio.elapsed(), recebido});
        parciais.remove(cliente);
        const Resposta resposta = rotas.value(caminho, Resposta{"nada aqui", 404, false});
        QByteArray cabecalho = "HTTP/1.1 " + QByteArray::number(resposta.estado) +
                               (resposta.estado == 200 ? " OK" : " Erro") +
                               "\r\nConnection: close\r\n";
        QByteArray corpo = resposta.corpo;
        if (resposta.semTamanho) {
            cabecalho += "Transfer-Encoding: chunked\r\n";
            corpo =
                (corpo.isEmpty() ? QByteArray()
                                 : QByteArray::number(corpo.size(), 16) + "\r\n" + corpo + "\r\n") +
                "0\r\n\r\n";
        } else {
            cabecalho += "Content-Length: " + QByteArray::number(corpo.size()) + "\r\n";
        }
        if (resposta.gotejarMs > 0) {
            cliente->write(cabecalho + "\r\n");
            auto* gotas = new QTimer(cliente);
            connect(gotas, &QTimer::timeout, cliente,
                    [cliente, gotas, corpo, enviados = 0]() mutable {
                        if (enviados < corpo.size())
                            cliente->write(corpo.mid(enviados++, 1));
                        else
                            gotas->stop();
                    });
            gotas->start(resposta.gotejarMs);
        } else {
            cliente->write(cabecalho + "\r\n" + corpo);
        }
        // The client closes the link once it has the whole answer. A link the server closed
        // can reach a loaded client before it has seen its own request leave, and Qt then
        // sends the request again, however long the server waited before closing.
        connect(cliente, &QTcpSocket::disconnected, cliente, &QObject::deleteLater);
    }

    QTcpServer servidor;
    QHash<QTcpSocket*, QByteArray> parciais;
};
