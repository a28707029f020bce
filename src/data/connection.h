#pragma once

#include "configuracao.h"
#include "resultset.h"
#include "valores.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class DbError;
struct st_mysql;
struct st_mysql_stmt;

// One entry of a host list: a name or address and the port to reach it on.
struct HostAddress {
    QString host;  // empty: the client library's default
    unsigned port = 0;
    bool operator==(const HostAddress&) const = default;
};

// The hosts of `settings.host`, in order, each with its port. Raises DbError for an entry
// whose port is not a number from 1 to 65535.
std::vector<HostAddress> hostAddresses(const ConnectionSettings& settings);

// One connection to the server through the MariaDB client library: autocommit, utf8mb4, time-outs
// on connect, read and write, no automatic reconnection and no multi-statements (a text holding
// two statements is refused by the server). Every call that needs the server opens the
// connection first if it is closed, or if the server has closed it while it lay idle (a restart,
// a time-out, a KILL): nothing has been sent on it then, so opening a new one is safe.
//
// A node of a cluster that is cut off from the others answers, but runs nothing: it is passed
// by for the next host of the list when the link is made, and a link that meets it closes, its
// failure said as a lost link (one whose statement did not run, when nothing of it was kept).
// A read that did not run is run once more, on the next host, when the link held nothing that a
// new one lacks (no transaction, no pin).
class Connection {
public:
    // What a link is for.
    enum class Use {
        // Reading and writing: a node of a cluster is used only while it is part of the
        // cluster's working (Primary) component, and reads wait for what it committed.
        Data,
        // Ending, on the node that runs it, a statement that the user cancels or whose answer
        // was lost, and learning when it is gone: the node is reached whatever its place in its
        // cluster, since a node cut off from the others goes on running what it was given, and
        // commits it once it joins them again; and asking, while a long statement runs, whether
        // its node still answers, which a read waiting for the node to catch up would not tell.
        EndStatement,
    };

    explicit Connection(ConnectionSettings settings, Use use = Use::Data);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open();
    // Opens the link; one left open on a node that has since been cut off from its cluster
    // moves to the next host. For work that goes on to the same node on a link of its own.
    void openOnWorkingNode();
    void close() noexcept;
    // While pinned, a link the server closed is not replaced: the calls fail as on a lost link.
    // A transaction of many statements pins its link, so that none of them runs, committed on
    // its own, on a new one.
    void pinLink(bool pinned) { pinned_ = pinned; }
    // Closes the link; the next call opens one with `settings`.
    void reconfigure(ConnectionSettings settings);
    bool isOpen() const { return handle_ != nullptr; }

    // Runs one statement that returns no rows.
    void execute(const QString& sql);
    // Runs one query; its rows are read from the server as the result is walked.
    ResultSet query(const QString& sql);
    // Runs one statement whose `?` placeholders take `values`, sent apart from the text, so no
    // value can change what the statement does. Returns the number of rows it matched. The
    // statement, which returns no rows, stays prepared on the link: run again, only its values
    // are sent.
    quint64 execute(const QString& sql, const std::vector<BoundValue>& values);
    // A statement prepared once on the open link and run with one set of values after another,
    // for a bulk load: the server reads its text once. It belongs to the link: it cannot outlive
    // the connection, and fails once the link is lost.
    class Preparado {
    public:
        ~Preparado();
        Preparado(const Preparado&) = delete;
        Preparado& operator=(const Preparado&) = delete;
        // Runs the statement with `values`; returns the number of rows it matched.
        quint64 execute(const std::vector<BoundValue>& values);

    private:
        friend class Connection;
        Preparado(Connection& conexao, st_mysql_stmt* comando, QString sql);
        Connection& conexao_;
        st_mysql_stmt* comando_;
        QString sql_;
    };
    std::unique_ptr<Preparado> prepare(const QString& sql);
    // The key that the last INSERT got from an auto-increment column.
    quint64 lastInsertId();

    // Lets the links made from now on take LOAD DATA LOCAL INFILE from memory (carregar); the
    // link open is closed. On every link, whatever the server asks for, no file is ever read:
    // a server's request is served only for the statement that carregar runs, and only the
    // name it gave.
    void aceitarCargas();
    // What a LOAD DATA statement did: the rows it wrote and the warnings it raised.
    struct Carga {
        quint64 linhas = 0;
        unsigned avisos = 0;
    };
    // Runs `sql`, a LOAD DATA LOCAL INFILE of the file named `arquivo`, whose bytes `ler` writes
    // into the buffer it is given: returns how many (0 at the end, below 0 to stop with an
    // error). Called on this thread while the statement runs; it must not throw.
    Carga carregar(const QString& sql, const QByteArray& arquivo,
                   const std::function<int(char* destino, unsigned espaco)>& ler);
    // Runs one query with bound values and returns all its rows, each value in text form; a row
    // or a column that the caller reads and the server did not send is an unexpected answer.
    BoundRows select(const QString& sql, const std::vector<BoundValue>& values);

    // The tables of the connection's database, in the server's order.
    QStringList tableNames();

    // The server thread of the open link (opened first when it is closed).
    unsigned long serverThreadId();

    // Safe from any thread while another one waits on this connection:
    // Breaks the open link at once, so that a call waiting on it ends with the link lost,
    // whether or not the server answers. The server is not told; it ends the statement only
    // once it notices, or is asked to (KILL, through `destinoDoFio`).
    void interromper() noexcept;
    // The server thread of the open link, with the settings that reach its server; nothing
    // while no link is open.
    struct DestinoDoFio {
        ConnectionSettings configuracao;
        unsigned long fio = 0;
    };
    std::optional<DestinoDoFio> destinoDoFio() const;
    const ConnectionSettings& settings() const { return settings_; }
    // Counts the links opened: a new number is a new link, perhaps to a restarted server.
    quint64 linkNumber() const { return links_; }
    // The host the open link reaches (one of the settings' list); empty for the local default.
    const QString& currentHost() const { return currentHost_; }
    // The settings narrowed to the host the open link reaches: another link made with them
    // reaches the same server, never the next one of a list.
    ConnectionSettings currentHostSettings() const;

private:
    // The server closed an idle link: it has something to read, where an idle link has nothing.
    bool closedByServer() const;
    st_mysql* connectTo(const HostAddress& address);
    [[noreturn]] void fail(const QString& userText, const QString& statement);
    // What a statement's failure on the open link means to the caller: a lost link is closed,
    // and so is one to a node that turns out to be cut off from its cluster, whose failure is
    // then a lost link too.
    DbError tratarFalha(const DbError& erro);
    // The open link's node is cut off from its cluster; false also when that cannot be asked.
    bool noSeparado();
    bool emTransacao() const;
    // Runs `ler`, a read; see the class comment for when it runs a second time.
    template <typename Leitura>
    auto lerNumNoAtivo(const Leitura& ler);
    ResultSet consultar(const QString& sql);
    BoundRows selecionar(const QString& sql, const std::vector<BoundValue>& values);
    // The statement prepared on the open link for `sql`, prepared now when it is not.
    st_mysql_stmt* preparado(const QString& sql);
    void esquecerPreparados() noexcept;

    // The client library's calls for a file the server asks for: carregar's, or a refusal.
    static int iniciarCarga(void** estado, const char* arquivo, void* conexao);
    static int lerCarga(void* estado, char* destino, unsigned espaco);
    static void terminarCarga(void* estado);
    static int erroDaCarga(void* estado, char* mensagem, unsigned espaco);

    // Sets the open link (none: closes it), under the lock that other threads take.
    void definirLigacao(st_mysql* handle, QString host) noexcept;

    ConnectionSettings settings_;
    Use use_;
    st_mysql* handle_ = nullptr;
    // Held while the link is set or closed, and by the calls that other threads make.
    mutable std::mutex ligacao_;
    unsigned long fio_ = 0;  // the server thread of the open link
    // The statements prepared on the open link, the most recently used last.
    std::vector<std::pair<QString, st_mysql_stmt*>> preparados_;
    quint64 links_ = 0;
    bool pinned_ = false;
    QString currentHost_;
    bool aceitaCargas_ = false;
    // While carregar runs: the file its statement names and what gives its bytes.
    QByteArray arquivoDaCarga_;
    const std::function<int(char*, unsigned)>* leitorDaCarga_ = nullptr;
};
