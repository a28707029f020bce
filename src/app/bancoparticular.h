#pragma once

#include "configuracao.h"

#include <QString>
#include <functional>

// A MariaDB server of the user's own, for when no server is configured: its data under
// $XDG_DATA_HOME/tabelora/mariadb, a unix socket in a folder only the user can enter, no TCP
// port, utf8mb4 throughout, the database `tabelora` created. A server that already answers on
// the socket is used and left alone; one that this object started is shut down cleanly when the
// object ends. A server outlives a program that is killed, and the next start reuses it.
class BancoParticular {
public:
    // `pasta` holds the data, the socket and the server's log.
    explicit BancoParticular(QString pasta = pastaPadrao());
    ~BancoParticular();
    BancoParticular(const BancoParticular&) = delete;
    BancoParticular& operator=(const BancoParticular&) = delete;

    static QString pastaPadrao();

    // Makes the server answer and returns how to reach it. `preparando` is told when the data
    // folder is first made (which takes seconds) and when that is done. Raises DbError naming
    // the reason and the server's log when the server cannot start; the data folder is left
    // as it was.
    ConnectionSettings iniciar(const std::function<void(bool)>& preparando = {});
    // Shuts down the server if this object started it.
    void parar();

    bool iniciadoAqui() const { return pid_ > 0; }
    QString soquete() const { return pasta_ + QStringLiteral("/run/mariadb.sock"); }
    QString dados() const { return pasta_ + QStringLiteral("/mariadb"); }
    QString registro() const { return pasta_ + QStringLiteral("/mariadb.log"); }

private:
    ConnectionSettings conexao(bool comBanco) const;
    bool responde() const;
    void prepararDados();
    void iniciarServidor();
    void criarBanco();
    [[noreturn]] void falhar(const QString& motivo) const;

    QString pasta_;
    qint64 pid_ = 0;
};
