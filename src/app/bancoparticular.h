#pragma once

#include "configuracao.h"

#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

class InstanceGuard;

// Another copy of the program holds the data folder: it runs, perhaps on another display or
// another machine that shares the home folder.
class PastaEmUso : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A MariaDB server of the user's own, for when no server is configured: its data under
// $XDG_DATA_HOME/tabelora/mariadb, a unix socket in a folder only the user can enter, no TCP
// port, utf8mb4 throughout, the database `tabelora` created.
//
// One copy of the program at a time works on a data folder: it holds a lock file beside the data
// while the object lives (the system drops it when the process ends, even when killed), and a
// second copy is refused. A server that already answers on the socket (left running by a copy
// that was killed) is used and left alone; only the server that this object started is shut down
// when the object ends.
class BancoParticular {
public:
    // `pasta` holds the data, the lock, the socket and the server's log.
    explicit BancoParticular(QString pasta = pastaPadrao());
    ~BancoParticular();
    BancoParticular(const BancoParticular&) = delete;
    BancoParticular& operator=(const BancoParticular&) = delete;

    static QString pastaPadrao();

    // Makes the server answer and returns how to reach it. `preparando` is told when the data
    // folder is first made (which takes seconds) and when that is done. Raises PastaEmUso when
    // another copy holds the folder, and DbError naming the reason and the server's log when the
    // server cannot start; the data folder is left as it was.
    ConnectionSettings iniciar(const std::function<void(bool)>& preparando = {});
    // Shuts down the server if this object started it and it is still the one that the data
    // folder's pid file names, and lets another copy have the data folder.
    void parar();

    bool iniciadoAqui() const { return pid_ > 0; }
    QString soquete() const { return pasta_ + QStringLiteral("/run/mariadb.sock"); }
    QString dados() const { return pasta_ + QStringLiteral("/mariadb"); }
    QString registro() const { return pasta_ + QStringLiteral("/mariadb.log"); }
    QString trava() const { return pasta_ + QStringLiteral("/InstanciaIniciada.lock"); }

private:
    QString arquivoDoPid() const { return dados() + QStringLiteral("/mariadb.pid"); }
    ConnectionSettings conexao(bool comBanco) const;
    bool responde() const;
    void travarPasta();
    void prepararDados();
    void iniciarServidor();
    void criarBanco();
    qint64 pidNoArquivo() const;
    bool ehNossoServidor(qint64 pid) const;
    [[noreturn]] void falhar(const QString& motivo) const;

    QString pasta_;
    std::unique_ptr<InstanceGuard> trava_;
    qint64 pid_ = 0;
};
