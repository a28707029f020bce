#include "connection.h"

#include "codigosdoservidor.h"
#include "dberror.h"
#include "historico.h"
#include "segurancadaligacao.h"

#include <errmsg.h>
#include <mysql.h>
#include <poll.h>
#include <sys/socket.h>
#include <QCoreApplication>
#include <QScopeGuard>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Connection)
};

// An empty text means "the client library's default", which the library spells as null.
const char* orNull(const QByteArray& text)
{
    return text.isEmpty() ? nullptr : text.constData();
}

struct LinkCloser {
    void operator()(MYSQL* mysql) const { mysql_close(mysql); }
};

// A host of the list as the user reads it.
QString nomeDoHost(const QString& host)
{
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

// Where a node stands in its cluster, read with a SHOW: a node cut off from the others still
// runs one, and it waits for none of them. Nothing when the node serves statements (part of the
// cluster's working component, and caught up with it) or belongs to no cluster (no provider
// loaded: the variables are absent, or the provider has no name); otherwise its state, as the
// server words it. Raises DbError when the server cannot be asked.
std::optional<QString> foraDoCluster(MYSQL* mysql)
{
    const QByteArray consulta =
        "SHOW GLOBAL STATUS WHERE Variable_name IN ('wsrep_provider_name', "
        "'wsrep_cluster_status', 'wsrep_ready')";
    MYSQL_RES* linhas = nullptr;
    if (mysql_real_query(mysql, consulta.constData(),
                         static_cast<unsigned long>(consulta.size())) != 0 ||
        !(linhas = mysql_store_result(mysql)))
        throw DbError(Textos::tr("Não foi possível conectar ao banco de dados."),
                      QString::fromUtf8(mysql_error(mysql)), mysql_errno(mysql),
                      QString::fromLatin1(consulta));
    if (mysql_num_fields(linhas) < 2) {
        mysql_free_result(linhas);
        respostaInesperada(QString::fromLatin1(consulta));
    }
    QByteArray provedor, situacao, pronto;
    while (const MYSQL_ROW linha = mysql_fetch_row(linhas)) {
        const QByteArray nome = QByteArray(linha[0]).toLower();
        if (nome == "wsrep_provider_name")
            provedor = linha[1];
        else if (nome == "wsrep_cluster_status")
            situacao = linha[1];
        else
            pronto = linha[1];
    }
    mysql_free_result(linhas);
    if (provedor.isEmpty() || (situacao.compare("Primary", Qt::CaseInsensitive) == 0 &&
                               pronto.compare("ON", Qt::CaseInsensitive) == 0))
        return std::nullopt;
    return QStringLiteral("wsrep_cluster_status %1, wsrep_ready %2")
        .arg(QString::fromUtf8(situacao), QString::fromUtf8(pronto));
}

}  // namespace

std::vector<HostAddress> hostAddresses(const ConnectionSettings& settings)
{
    std::vector<HostAddress> addresses;
    for (const QString& entry : settings.host.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        HostAddress address{entry.trimmed(), settings.port};
        std::optional<QString> port;
        if (address.host.startsWith(QLatin1Char('['))) {
            // An IPv6 address holds colons of its own: its port follows the closing bracket.
            const qsizetype end = address.host.indexOf(QLatin1Char(']'));
            if (end > 0 && address.host.mid(end + 1).startsWith(QLatin1Char(':')))
                port = address.host.mid(end + 2);
            else if (end < 0 || end + 1 != address.host.size())
                port = address.host;  // neither "[address]" nor "[address]:port": refused below
            if (end > 0)
                address.host = address.host.mid(1, end - 1);
        } else if (address.host.count(QLatin1Char(':')) == 1) {
            port = address.host.section(QLatin1Char(':'), 1);
            address.host = address.host.section(QLatin1Char(':'), 0, 0);
        }
        if (port) {
            bool number = false;
            address.port = port->toUInt(&number);
            if (!number || address.port == 0 || address.port > 65535 || address.host.isEmpty())
                throw DbError(Textos::tr("O endereço do servidor \"%1\" não é válido: use nome ou "
                                         "nome:porta, com a porta de 1 a 65535.")
                                  .arg(entry.trimmed()));
        }
        addresses.push_back(address);
    }
    if (addresses.empty())
        addresses.push_back({QString(), settings.port});
    return addresses;
}

Connection::Connection(ConnectionSettings settings, Use use)
    : settings_(std::move(settings)), use_(use)
{
}

Connection::~Connection()
{
    close();
}

bool Connection::closedByServer() const
{
    pollfd link = {};
    link.fd = static_cast<int>(mysql_get_socket(handle_));
    link.events = POLLIN;
    return link.fd >= 0 && poll(&link, 1, 0) > 0;
}

void Connection::open()
{
    if (handle_ && closedByServer())
        close();
    if (handle_)
        return;
    if (pinned_)
        throw DbError(Textos::tr("A ligação com o banco de dados caiu."), {},
                      codigo::kLigacaoPerdida);
    // The hosts are tried in order: a cluster's next node takes over from one that is down, or
    // that answers cut off from the others.
    const QStringList entries = settings_.host.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const std::vector<HostAddress> addresses = hostAddresses(settings_);
    std::optional<DbError> lastError;
    QStringList separados;  // the hosts that answered out of their cluster, with their state
    for (size_t i = 0; i < addresses.size() && !handle_; ++i) {
        const QString host = entries.isEmpty() ? QString() : entries[qsizetype(i)].trimmed();
        try {
            std::unique_ptr<MYSQL, LinkCloser> link(connectTo(addresses[i]));
            const std::optional<QString> estado =
                use_ == Use::Data ? foraDoCluster(link.get()) : std::nullopt;
            if (estado) {
                separados.append(nomeDoHost(host) + QStringLiteral(": ") + *estado);
                continue;
            }
            definirLigacao(link.release(), host);
        } catch (const DbError& error) {
            lastError = error;
        }
    }
    if (!handle_ && !separados.isEmpty())
        throw DbError(addresses.size() == 1
                          ? Textos::tr("O servidor de banco de dados respondeu, mas não faz parte "
                                       "do cluster em funcionamento: está separado dos demais "
                                       "nós ou ainda não se juntou a eles.")
                          : Textos::tr("Nenhum servidor de banco de dados da lista pode ser usado: "
                                       "os que responderam não fazem parte do cluster em "
                                       "funcionamento (estão separados dos demais nós ou ainda "
                                       "não se juntaram a eles)."),
                      separados.join(QStringLiteral("; ")));
    if (!handle_)
        throw *lastError;
    ++links_;
    if (mysql_autocommit(handle_, 1) != 0)
        fail(Textos::tr("Não foi possível configurar a conexão com o banco de dados."), {});
    // A statement waits this long for a table that another link holds whole (a structure change
    // copying it, say) and then fails, instead of holding the user, and every statement queued
    // behind it on that table, for as long as the other link likes.
    const QByteArray espera = "SET SESSION lock_wait_timeout = 5";
    if (mysql_real_query(handle_, espera.constData(), static_cast<unsigned long>(espera.size())) !=
        0)
        fail(Textos::tr("Não foi possível configurar a conexão com o banco de dados."),
             QString::fromLatin1(espera));
    // On a node of a cluster, a data link's read waits until the node has applied every write
    // that the cluster committed before it. Otherwise a record saved through another node, by
    // another user or by this one before the link moved to this node, may not be there yet: a
    // save's check of what the server holds would go wrong, and a lost write be taken for
    // unsaved. A link that ends a statement waits for no other node, and is let end it (KILL)
    // and look at the node's threads even on a node cut off from the others, which refuses both
    // otherwise. Outside a cluster the settings do nothing; a server built without one does not
    // know them.
    const QByteArray sessao =
        use_ != Use::Data
            ? QByteArrayLiteral("SET SESSION wsrep_sync_wait = 0, wsrep_dirty_reads = ON")
            : QByteArrayLiteral("SET SESSION wsrep_sync_wait = 1");
    if (mysql_real_query(handle_, sessao.constData(), static_cast<unsigned long>(sessao.size())) !=
            0 &&
        mysql_errno(handle_) != codigo::kVariavelDesconhecida)
        fail(Textos::tr("Não foi possível configurar a conexão com o banco de dados."),
             QString::fromLatin1(sessao));
    // Who writes through this link, for the history of the records; a change of a versioned
    // table's structure keeps its history. A server without versioned tables does not know the
    // setting.
    const QByteArray autor = QByteArrayLiteral("SET @tabelora_autor = CONVERT(X'") +
                             historico::autorDestaSessao().toUtf8().toHex() +
                             QByteArrayLiteral("' USING utf8mb4)");
    const QByteArray versoes = "SET SESSION system_versioning_alter_history = KEEP";
    if (mysql_real_query(handle_, autor.constData(), static_cast<unsigned long>(autor.size())) != 0)
        fail(Textos::tr("Não foi possível configurar a conexão com o banco de dados."),
             QString::fromLatin1(autor));
    if (mysql_real_query(handle_, versoes.constData(),
                         static_cast<unsigned long>(versoes.size())) != 0 &&
        mysql_errno(handle_) != codigo::kVariavelDesconhecida)
        fail(Textos::tr("Não foi possível configurar a conexão com o banco de dados."),
             QString::fromLatin1(versoes));
}

void Connection::openOnWorkingNode()
{
    open();
    if (use_ == Use::Data && noSeparado())
        close();
    open();
}

bool Connection::noSeparado()
{
    try {
        return foraDoCluster(handle_).has_value();
    } catch (const DbError& erro) {
        if (erro.connectionLost())
            close();
        return false;
    }
}

bool Connection::emTransacao() const
{
    unsigned int status = 0;
    return handle_ && mariadb_get_infov(handle_, MARIADB_CONNECTION_SERVER_STATUS, &status) == 0 &&
           (status & SERVER_STATUS_IN_TRANS);
}

DbError Connection::tratarFalha(const DbError& erro)
{
    // A broken link is not reused: the next call opens a new one.
    if (erro.connectionLost()) {
        close();
        return erro;
    }
    // A lock wait or a failed COMMIT tells of the node's cut from its cluster only when the node
    // says so when asked.
    if (use_ != Use::Data || !handle_ ||
        !(recusadoForaDoCluster(erro) || (talvezForaDoCluster(erro) && noSeparado())))
        return erro;
    const QString host = nomeDoHost(currentHost_);
    close();
    DbError perdida(Textos::tr("O servidor %1 deixou de fazer parte do cluster em funcionamento, e "
                               "a ligação com ele foi fechada. Tente de novo.")
                        .arg(host),
                    erro.serverMessage(), codigo::kLigacaoPerdida, erro.statement());
    if (nadaFoiFeito(erro))
        perdida.markNotExecuted();
    return perdida;
}

template <typename Leitura>
auto Connection::lerNumNoAtivo(const Leitura& ler)
{
    open();
    const bool semEstado = !pinned_ && !emTransacao();
    try {
        return ler();
    } catch (const DbError& erro) {
        if (!semEstado || !erro.connectionLost() || !erro.notExecuted())
            throw;
        return ler();
    }
}

ConnectionSettings Connection::currentHostSettings() const
{
    ConnectionSettings narrowed = settings_;
    narrowed.host = currentHost_;
    return narrowed;
}

MYSQL* Connection::connectTo(const HostAddress& address)
{
    MYSQL* mysql = mysql_init(nullptr);
    if (!mysql)
        throw DbError(
            Textos::tr("Memória insuficiente para abrir a conexão com o banco de dados."));

    const my_bool noReconnect = 0;
    mysql_options(mysql, MYSQL_OPT_CONNECT_TIMEOUT, &settings_.connectTimeout);
    mysql_options(mysql, MYSQL_OPT_READ_TIMEOUT, &settings_.readTimeout);
    mysql_options(mysql, MYSQL_OPT_WRITE_TIMEOUT, &settings_.writeTimeout);
    mysql_options(mysql, MYSQL_OPT_RECONNECT, &noReconnect);
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // Whatever the client library's default, the server gets no file but what carregar gives.
    const unsigned cargas = aceitaCargas_ ? 1 : 0;
    mysql_options(mysql, MYSQL_OPT_LOCAL_INFILE, &cargas);
    mysql_set_local_infile_handler(mysql, &Connection::iniciarCarga, &Connection::lerCarga,
                                   &Connection::terminarCarga, &Connection::erroDaCarga, this);
    const bool tls = protegerLigacao(mysql, settings_, address.host);

    const QByteArray host = address.host.toUtf8();
    const QByteArray user = settings_.user.toUtf8();
    const QByteArray password = settings_.password.toUtf8();
    const QByteArray database = settings_.database.toUtf8();
    const QByteArray socket = settings_.socket.toUtf8();
    // No CLIENT_MULTI_STATEMENTS; an UPDATE reports the rows it found, changed or not.
    const unsigned long flags = CLIENT_FOUND_ROWS;
    if (!mysql_real_connect(mysql, orNull(host), user.constData(), password.constData(),
                            database.constData(), address.port, orNull(socket), flags)) {
        const DbError error(motivoDaFalhaDeLigacao(mysql, nomeDoHost(address.host), tls),
                            QString::fromUtf8(mysql_error(mysql)), mysql_errno(mysql));
        mysql_close(mysql);
        throw error;
    }
    return mysql;
}

void Connection::close() noexcept
{
    esquecerPreparados();  // they belong to the link, and go before it
    definirLigacao(nullptr, currentHost_);
}

void Connection::definirLigacao(MYSQL* handle, QString host) noexcept
{
    const std::lock_guard travada(ligacao_);
    if (handle_ && handle_ != handle)
        mysql_close(handle_);
    handle_ = handle;
    currentHost_ = std::move(host);
    fio_ = handle ? mysql_thread_id(handle) : 0;
}

void Connection::interromper() noexcept
{
    const std::lock_guard travada(ligacao_);
    if (handle_)
        ::shutdown(mysql_get_socket(handle_), SHUT_RDWR);
}

std::optional<Connection::DestinoDoFio> Connection::destinoDoFio() const
{
    const std::lock_guard travada(ligacao_);
    if (!handle_)
        return std::nullopt;
    return DestinoDoFio{currentHostSettings(), fio_};
}

void Connection::reconfigure(ConnectionSettings settings)
{
    close();
    settings_ = std::move(settings);
}

void Connection::execute(const QString& sql)
{
    open();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(handle_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail(Textos::tr("O banco de dados recusou o comando."), sql);
    // A statement that unexpectedly returns rows must not block the connection.
    if (MYSQL_RES* rows = mysql_store_result(handle_))
        mysql_free_result(rows);
}

void Connection::aceitarCargas()
{
    close();
    aceitaCargas_ = true;
}

Connection::Carga Connection::carregar(const QString& sql, const QByteArray& arquivo,
                                       const std::function<int(char*, unsigned)>& ler)
{
    open();
    arquivoDaCarga_ = arquivo;
    leitorDaCarga_ = &ler;
    const auto fim = qScopeGuard([&] {
        leitorDaCarga_ = nullptr;
        arquivoDaCarga_.clear();
    });
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(handle_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail(Textos::tr("O banco de dados recusou o comando."), sql);
    return {mysql_affected_rows(handle_), mysql_warning_count(handle_)};
}

int Connection::iniciarCarga(void** estado, const char* arquivo, void* conexao)
{
    auto* esta = static_cast<Connection*>(conexao);
    *estado = esta;
    // Only the file carregar's statement named, while it runs: a server that asks for any
    // other (its right under the protocol) gets nothing.
    return esta->leitorDaCarga_ && arquivo && esta->arquivoDaCarga_ == arquivo ? 0 : 1;
}

int Connection::lerCarga(void* estado, char* destino, unsigned espaco)
{
    auto* esta = static_cast<Connection*>(estado);
    return esta->leitorDaCarga_ ? (*esta->leitorDaCarga_)(destino, espaco) : -1;
}

void Connection::terminarCarga(void*) {}

int Connection::erroDaCarga(void*, char* mensagem, unsigned espaco)
{
    if (espaco > 0)
        std::snprintf(mensagem, espaco, "%s", "local file refused");
    return CR_UNKNOWN_ERROR;
}

ResultSet Connection::query(const QString& sql)
{
    return lerNumNoAtivo([&] { return consultar(sql); });
}

ResultSet Connection::consultar(const QString& sql)
{
    open();
    const QByteArray text = sql.toUtf8();
    if (mysql_real_query(handle_, text.constData(), static_cast<unsigned long>(text.size())) != 0)
        fail(Textos::tr("O banco de dados recusou a consulta."), sql);
    MYSQL_RES* result = mysql_use_result(handle_);
    if (!result)
        fail(Textos::tr("A consulta não devolveu registros."), sql);
    return ResultSet(*this, handle_, result, sql);
}

namespace {

struct StatementCloser {
    void operator()(MYSQL_STMT* statement) const { mysql_stmt_close(statement); }
};
using StatementHandle = std::unique_ptr<MYSQL_STMT, StatementCloser>;

DbError statementError(MYSQL_STMT* statement, const QString& sql)
{
    return DbError(Textos::tr("O banco de dados recusou o comando."),
                   QString::fromUtf8(mysql_stmt_error(statement)), mysql_stmt_errno(statement),
                   sql);
}

StatementHandle prepareStatement(MYSQL* mysql, const QString& sql)
{
    StatementHandle statement(mysql_stmt_init(mysql));
    if (!statement)
        throw DbError(Textos::tr("O banco de dados recusou o comando."),
                      QString::fromUtf8(mysql_error(mysql)), mysql_errno(mysql), sql);
    const QByteArray text = sql.toUtf8();
    if (mysql_stmt_prepare(statement.get(), text.constData(), text.size()) != 0)
        throw statementError(statement.get(), sql).markNotExecuted();
    return statement;
}

// Binds `values` to a prepared statement and runs it.
void executeStatement(MYSQL_STMT* statement, const QString& sql,
                      const std::vector<BoundValue>& values)
{
    std::vector<MYSQL_BIND> binds(values.size());
    std::vector<my_bool> nulls(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        MYSQL_BIND& bind = binds[i];
        bind = {};
        bind.buffer_type = MYSQL_TYPE_STRING;
        nulls[i] = !values[i].has_value();
        bind.is_null = &nulls[i];
        if (values[i]) {
            bind.buffer = const_cast<char*>(values[i]->constData());
            bind.buffer_length = static_cast<unsigned long>(values[i]->size());
        }
    }
    if (mysql_stmt_param_count(statement) != values.size())
        throw DbError(Textos::tr("O comando não corresponde aos valores informados."), {}, 0, sql);
    if (!binds.empty() && mysql_stmt_bind_param(statement, binds.data()))
        throw statementError(statement, sql);
    if (mysql_stmt_execute(statement) != 0)
        throw statementError(statement, sql);
}

}  // namespace

void Connection::esquecerPreparados() noexcept
{
    for (auto& [sql, comando] : preparados_)
        mysql_stmt_close(comando);
    preparados_.clear();
}

MYSQL_STMT* Connection::preparado(const QString& sql)
{
    const auto achado = std::find_if(preparados_.begin(), preparados_.end(),
                                     [&](const auto& p) { return p.first == sql; });
    if (achado != preparados_.end()) {
        std::rotate(achado, achado + 1, preparados_.end());
        return preparados_.back().second;
    }
    // A few dozen cover every write and reread of a record: the oldest goes first.
    constexpr size_t kPreparados = 32;
    if (preparados_.size() >= kPreparados) {
        mysql_stmt_close(preparados_.front().second);
        preparados_.erase(preparados_.begin());
    }
    MYSQL_STMT* comando = prepareStatement(handle_, sql).release();
    preparados_.emplace_back(sql, comando);
    return comando;
}

Connection::Preparado::Preparado(Connection& conexao, st_mysql_stmt* comando, QString sql)
    : conexao_(conexao), comando_(comando), sql_(std::move(sql))
{
}

Connection::Preparado::~Preparado()
{
    mysql_stmt_close(comando_);
}

quint64 Connection::Preparado::execute(const std::vector<BoundValue>& values)
{
    try {
        executeStatement(comando_, sql_, values);
        return mysql_stmt_affected_rows(comando_);
    } catch (const DbError& error) {
        throw conexao_.tratarFalha(error);
    }
}

std::unique_ptr<Connection::Preparado> Connection::prepare(const QString& sql)
{
    open();
    try {
        StatementHandle statement = prepareStatement(handle_, sql);
        return std::unique_ptr<Preparado>(new Preparado(*this, statement.release(), sql));
    } catch (const DbError& error) {
        throw tratarFalha(error);
    }
}

quint64 Connection::execute(const QString& sql, const std::vector<BoundValue>& values)
{
    open();
    try {
        MYSQL_STMT* comando = preparado(sql);
        executeStatement(comando, sql, values);
        return mysql_stmt_affected_rows(comando);
    } catch (const DbError& error) {
        throw tratarFalha(error);
    }
}

quint64 Connection::lastInsertId()
{
    // Of the link that ran the INSERT: a link opened since would know of none.
    return handle_ ? mysql_insert_id(handle_) : 0;
}

BoundRows Connection::select(const QString& sql, const std::vector<BoundValue>& values)
{
    return lerNumNoAtivo([&] { return selecionar(sql, values); });
}

BoundRows Connection::selecionar(const QString& sql, const std::vector<BoundValue>& values)
{
    open();
    BoundRows rows;
    try {
        // Prepared anew each time: a result's columns may change with the table's.
        const StatementHandle preparado = prepareStatement(handle_, sql);
        MYSQL_STMT* comando = preparado.get();
        executeStatement(comando, sql, values);
        const auto fail = [&] {
            return DbError(Textos::tr("A leitura dos dados foi interrompida."),
                           QString::fromUtf8(mysql_stmt_error(comando)), mysql_stmt_errno(comando),
                           sql);
        };
        if (mysql_stmt_store_result(comando) != 0)
            throw fail();
        const unsigned columns = mysql_stmt_field_count(comando);
        // Each value lands in a small buffer of its column; only a longer one is fetched again
        // whole, so that a result of many short values costs one call per row.
        constexpr unsigned long kBuffer = 256;
        std::vector<char> buffers(size_t(columns) * kBuffer);
        std::vector<MYSQL_BIND> binds(columns);
        std::vector<unsigned long> lengths(columns);
        std::vector<my_bool> nulls(columns);
        for (unsigned c = 0; c < columns; ++c) {
            binds[c] = {};
            binds[c].buffer_type = MYSQL_TYPE_STRING;
            binds[c].buffer = buffers.data() + size_t(c) * kBuffer;
            binds[c].buffer_length = kBuffer;
            binds[c].length = &lengths[c];
            binds[c].is_null = &nulls[c];
        }
        if (columns > 0 && mysql_stmt_bind_result(comando, binds.data()))
            throw fail();
        for (;;) {
            const int status = mysql_stmt_fetch(comando);
            if (status == MYSQL_NO_DATA)
                break;
            if (status == 1)
                throw fail();
            BoundRow row(columns);
            for (unsigned c = 0; c < columns; ++c) {
                if (nulls[c])
                    continue;
                if (lengths[c] <= kBuffer) {
                    row[c] = QByteArray(static_cast<const char*>(binds[c].buffer),
                                        qsizetype(lengths[c]));
                    continue;
                }
                QByteArray value(qsizetype(lengths[c]), Qt::Uninitialized);
                MYSQL_BIND column = {};
                column.buffer_type = MYSQL_TYPE_STRING;
                column.buffer = value.data();
                column.buffer_length = lengths[c];
                if (mysql_stmt_fetch_column(comando, &column, c, 0))
                    throw fail();
                row[c] = std::move(value);
            }
            rows.push_back(std::move(row));
        }
    } catch (const DbError& error) {
        throw tratarFalha(error);
    }
    return rows;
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

void Connection::fail(const QString& userText, const QString& statement)
{
    throw tratarFalha(DbError(userText, QString::fromUtf8(mysql_error(handle_)),
                              mysql_errno(handle_), statement));
}
