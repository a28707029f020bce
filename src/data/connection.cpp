#include "connection.h"

#include "dberror.h"

#include <QCoreApplication>
#include <mysql.h>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("Connection", text); }

// An empty text means "the client library's default", which the library spells as null.
const char* orNull(const QByteArray& text) { return text.isEmpty() ? nullptr : text.constData(); }

}  // namespace

Connection::Connection(ConnectionSettings settings) : settings_(std::move(settings)) {}

Connection::~Connection() { close(); }

void Connection::open()
{
    if (handle_)
        return;
    MYSQL* mysql = mysql_init(nullptr);
    if (!mysql)
        throw DbError(tr("Memória insuficiente para abrir a conexão com o banco de dados."));

    const my_bool noReconnect = 0;
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &settings_.connectTimeout);
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &settings_.readTimeout);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &settings_.writeTimeout);
    mysql_options(mysql, MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");

    const QByteArray host = settings_.host.toUtf8();
    const QByteArray user = settings_.user.toUtf8();
    const QByteArray password = settings_.password.toUtf8();
    const QByteArray database = settings_.database.toUtf8();
    const QByteArray socket = settings_.socket.toUtf8();
    const unsigned long noFlags = 0;  // in particular no CLIENT_MULTI_STATEMENTS
    if (!mysql_real_connect(mysql, orNull(host), user.constData(), password.constData(),
                            database.constData(), settings_.port, orNull(socket), noFlags)) {
        const DbError error(tr("Não foi possível conectar ao banco de dados."),
                            QString::fromUtf8(mysql_error(mysql)), mysql_errno(mysql));
        mysql_close(mysql);
        throw error;
    }
    handle_ = mysql;
    if (mysql_autocommit(handle_, 1) != 0)
        fail(tr("Não foi possível configurar a conexão com o banco de dados."), {});
}

void Connection::close() noexcept
{
    if (handle_)
        mysql_close(std::exchange(handle_, nullptr));
}

void Connection::execute(const QString& sql)
{
    open();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(handle_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail(tr("O banco de dados recusou o comando."), sql);
    // A statement that unexpectedly returns rows must not block the connection.
    if (MYSQL_RES* rows = mysql_store_result(handle_))
        mysql_free_result(rows);
}

ResultSet Connection::query(const QString& sql)
{
    open();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(handle_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail(tr("O banco de dados recusou a consulta."), sql);
    MYSQL_RES* result = mysql_use_result(handle_);
    if (!result)
        fail(tr("A consulta não devolveu registros."), sql);
    return ResultSet(handle_, result, sql);
}

QStringList Connection::tableNames()
{
    QStringList names;
    ResultSet tables = query(QStringLiteral("SHOW TABLES"));
    while (tables.next())
        names.append(tables.text(0));
    return names;
}

unsigned long Connection::serverThreadId()
{
    open();
    return mysql_thread_id(handle_);
}

MYSQL* Connection::handle()
{
    open();
    return handle_;
}

void Connection::fail(const QString& userText, const QString& statement)
{
    DbError error(userText, QString::fromUtf8(mysql_error(handle_)), mysql_errno(handle_),
                  statement);
    // A broken link is not reused: the next call opens a new one.
    if (error.connectionLost())
        close();
    throw error;
}
