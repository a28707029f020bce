#pragma once

#include "configuracao.h"
#include "resultset.h"

#include <QStringList>

struct st_mysql;

// One connection to the server through the MariaDB client library: autocommit, utf8mb4, time-outs
// on connect, read and write, no automatic reconnection and no multi-statements (a text holding
// two statements is refused by the server). Every call that needs the server opens the
// connection first if it is closed.
class Connection {
public:
    explicit Connection(ConnectionSettings settings);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open();
    void close() noexcept;
    bool isOpen() const { return handle_ != nullptr; }

    // Runs one statement that returns no rows.
    void execute(const QString& sql);
    // Runs one query; its rows are read from the server as the result is walked.
    ResultSet query(const QString& sql);
    // The tables of the connection's database, in the server's order.
    QStringList tableNames();

    unsigned long serverThreadId();
    st_mysql* handle();

private:
    [[noreturn]] void fail(const QString& userText, const QString& statement);

    ConnectionSettings settings_;
    st_mysql* handle_ = nullptr;
};
