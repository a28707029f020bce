#pragma once

#include "configuracao.h"
#include "dberror.h"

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

// The private server could not start. Beside the reason, it carries the lines the server's
// programs wrote to their log while they tried, which often name the cause.
class ErroDoBancoParticular : public DbError {
public:
    ErroDoBancoParticular(const QString& texto, QString registroRecente)
        : DbError(texto), registroRecente_(std::move(registroRecente))
    {
    }
    const QString& registroRecente() const { return registroRecente_; }

private:
    QString registroRecente_;
};

// A MariaDB server of the user's own, for when no server is configured: its data under
// $XDG_DATA_HOME/tabelora/mariadb, a unix socket in a folder only the user can enter, no TCP
// port, utf8mb4 throughout, the database `tabelora` created. The whole folder is the user's
// alone (folders 0700, files 0600), made so at every start, and the server makes its files so.
//
// One copy of the program at a time works on a data folder: it holds a lock file beside the data
// while the object lives (the system drops it when the process ends, even when killed), and a
// second copy is refused. A server that already answers on the socket (left running by a copy
// that was killed) is used and left alone; only the server that this object started is shut down
// when the object ends.
class BancoParticular {
public:
    // `pasta` holds the data, the lock and the server's log; the socket goes beside them when
    // its path fits in a socket address, otherwise into a folder of its own in `pastaDeExecucao`.
    explicit BancoParticular(QString pasta = pastaPadrao(),
                             QString pastaDeExecucao = pastaDeExecucaoPadrao());
    ~BancoParticular();
    BancoParticular(const BancoParticular&) = delete;
    BancoParticular& operator=(const BancoParticular&) = delete;

    static QString pastaPadrao();
    static QString pastaDeExecucaoPadrao();

    // Makes the server answer and returns how to reach it. `preparando` is told when the data
    // folder is first made (which takes seconds) and when that is done. Raises PastaEmUso when
    // another copy holds the folder, and ErroDoBancoParticular naming the reason (and, once one of
    // the server's programs ran, its log) when the server cannot start; the data folder is left as
    // it was.
    ConnectionSettings iniciar(const std::function<void(bool)>& preparando = {});
    // Shuts down the server if this object started it and it is still the one that the data
    // folder's pid file names, and lets another copy have the data folder.
    void parar();

    bool iniciadoAqui() const { return pid_ > 0; }
    // The data folder was made by this start: the database was new, and empty.
    bool preparadoAgora() const { return preparadoAgora_; }
    QString soquete() const;
    QString dados() const { return pasta_ + QStringLiteral("/mariadb"); }
    QString registro() const { return pasta_ + QStringLiteral("/mariadb.log"); }
    // The server's temporary tables, in a folder of its own: another server starting, or
    // whatever cleans /tmp, would pull them away mid-statement.
    QString temporarios() const { return pasta_ + QStringLiteral("/tmp"); }
    QString trava() const { return pasta_ + QStringLiteral("/InstanciaIniciada.lock"); }

private:
    QString arquivoDoPid() const { return dados() + QStringLiteral("/mariadb.pid"); }
    ConnectionSettings conexao(bool comBanco) const;
    bool responde() const;
    void exigirPastaGravavel(const QString& pasta) const;
    // Folders 0700 and files without the group's and others' bits, throughout the folder.
    void tornarParticular() const;
    void travarPasta();
    void exigirSoqueteCurto() const;
    void exigirDadosInteirosOuAusentes() const;
    void prepararDados();
    void iniciarServidor();
    void criarBanco();
    void marcarRegistro();
    QString registroRecente() const;
    qint64 pidNoArquivo() const;
    bool ehNossoServidor(qint64 pid) const;
    [[noreturn]] void falhar(const QString& motivo) const;

    QString pasta_;
    QString pastaDeExecucao_;
    std::unique_ptr<InstanceGuard> trava_;
    qint64 pid_ = 0;
    bool preparadoAgora_ = false;
    // Where the log stood when a program of the server was first started by this object;
    // negative before that.
    qint64 inicioDoRegistro_ = -1;
};
