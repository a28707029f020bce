#include "bancoparticular.h"

#include "connection.h"
#include "dberror.h"
#include "instanceguard.h"

#include <signal.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace {

QString tr(const char* texto)
{
    return QCoreApplication::translate("BancoParticular", texto);
}

constexpr int kEsperaPeloServidorMs = 60000;

// A program of the server package, looked up where Debian puts it; the variable lets another
// build (or a test) name it.
QString programa(const char* nome, const char* variavel)
{
    if (qEnvironmentVariableIsSet(variavel)) {
        const QString dado = qEnvironmentVariable(variavel);
        return QFileInfo(dado).isExecutable() ? dado : QString();
    }
    return QStandardPaths::findExecutable(
        QLatin1String(nome), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                              QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/local/bin")});
}

// As root the server refuses to start unless told to run as root.
QStringList comoUsuario()
{
    return geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
}

// The arguments a running process was started with; none for a process that has ended (a
// zombie included).
QList<QByteArray> argumentosDe(qint64 pid)
{
    QFile linha(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (pid <= 0 || !linha.open(QIODevice::ReadOnly))
        return {};
    return linha.readAll().split('\0');
}

bool vivo(qint64 pid)
{
    return argumentosDe(pid).size() > 1;
}

// Waits for `pronto`, letting the windows paint meanwhile; false when `prazo` ran out.
bool aguardar(const std::function<bool()>& pronto, int prazoMs)
{
    const QDeadlineTimer prazo(prazoMs);
    while (!pronto()) {
        if (prazo.hasExpired())
            return false;
        QEventLoop espera;
        QTimer::singleShot(100, &espera, &QEventLoop::quit);
        espera.exec();
    }
    return true;
}

}  // namespace

BancoParticular::BancoParticular(QString pasta) : pasta_(std::move(pasta)) {}

BancoParticular::~BancoParticular()
{
    parar();
}

QString BancoParticular::pastaPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tabelora");
}

ConnectionSettings BancoParticular::conexao(bool comBanco) const
{
    ConnectionSettings c;
    c.socket = soquete();
    c.user = QStringLiteral("root");
    c.connectTimeout = 2;
    if (!comBanco)
        c.database.clear();
    return c;
}

bool BancoParticular::responde() const
{
    if (!QFile::exists(soquete()))
        return false;
    try {
        Connection teste(conexao(false));
        teste.open();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void BancoParticular::falhar(const QString& motivo) const
{
    throw DbError(tr("Não foi possível iniciar o banco de dados particular: %1. Veja o registro "
                     "do servidor em %2")
                      .arg(motivo, registro()));
}

void BancoParticular::travarPasta()
{
    if (trava_)
        return;
    auto trava = std::make_unique<InstanceGuard>(this->trava());
    if (trava->anotherCopyRuns())
        throw PastaEmUso("another copy of the program holds " + this->trava().toStdString());
    trava_ = std::move(trava);
}

ConnectionSettings BancoParticular::iniciar(const std::function<void(bool)>& preparando)
{
    QDir().mkpath(pasta_);  // where the lock lives
    travarPasta();
    if (!responde()) {
        const bool primeiraVez = !QDir(dados() + QStringLiteral("/mysql")).exists();
        if (primeiraVez && preparando)
            preparando(true);
        try {
            if (primeiraVez)
                prepararDados();
            iniciarServidor();
        } catch (...) {
            if (primeiraVez && preparando)
                preparando(false);
            throw;
        }
        if (primeiraVez && preparando)
            preparando(false);
    }
    criarBanco();
    return conexao(true);
}

void BancoParticular::prepararDados()
{
    const QString instalador = programa("mariadb-install-db", "TABELORA_MARIADB_INSTALL_DB");
    if (instalador.isEmpty())
        falhar(
            tr("o programa mariadb-install-db não foi encontrado (instale o pacote "
               "mariadb-server)"));
    // Made aside and put in place whole, so that an interrupted first start leaves nothing
    // that a later one would take for a database.
    const QString novos = dados() + QStringLiteral(".novo");
    QDir(novos).removeRecursively();
    if (!QDir().mkpath(novos))
        falhar(tr("a pasta %1 não pode ser criada").arg(novos));
    QProcess instalacao;
    instalacao.setProcessChannelMode(QProcess::MergedChannels);
    instalacao.setStandardOutputFile(registro(), QIODevice::Append);
    instalacao.start(instalador,
                     QStringList{QStringLiteral("--no-defaults")} + comoUsuario() +
                         QStringList{QStringLiteral("--datadir=") + novos,
                                     QStringLiteral("--auth-root-authentication-method=normal"),
                                     QStringLiteral("--skip-test-db")});
    const bool terminou =
        aguardar([&] { return instalacao.state() == QProcess::NotRunning; }, kEsperaPeloServidorMs);
    if (!terminou || instalacao.exitStatus() != QProcess::NormalExit || instalacao.exitCode() != 0)
        falhar(tr("a preparação dos dados falhou"));
    if (!QDir().rename(novos, dados()))
        falhar(tr("a pasta %1 não pode ser criada").arg(dados()));
}

void BancoParticular::iniciarServidor()
{
    const QString servidor = programa("mariadbd", "TABELORA_MARIADBD");
    if (servidor.isEmpty())
        falhar(tr("o programa mariadbd não foi encontrado (instale o pacote mariadb-server)"));
    const QString pastaDoSoquete = QFileInfo(soquete()).path();
    if (!QDir().mkpath(pastaDoSoquete) ||
        !QFile::setPermissions(pastaDoSoquete,
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        falhar(tr("a pasta %1 não pode ser criada").arg(pastaDoSoquete));
    if (!QDir(dados()).exists())
        falhar(tr("a pasta de dados %1 não existe").arg(dados()));

    QProcess processo;
    processo.setProgram(servidor);
    processo.setArguments(QStringList{QStringLiteral("--no-defaults")} + comoUsuario() +
                          QStringList{QStringLiteral("--datadir=") + dados(),
                                      QStringLiteral("--socket=") + soquete(),
                                      QStringLiteral("--skip-networking"),
                                      QStringLiteral("--pid-file=") + arquivoDoPid(),
                                      QStringLiteral("--log-error=") + registro(),
                                      QStringLiteral("--character-set-server=utf8mb4"),
                                      QStringLiteral("--collation-server=utf8mb4_unicode_ci")});
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(registro(), QIODevice::Append);
    // Detached: a program that is killed leaves the server running for the next start.
    qint64 pid = 0;
    if (!processo.startDetached(&pid))
        falhar(tr("o programa %1 não pôde ser executado").arg(servidor));
    pid_ = pid;
    if (!aguardar([&] { return responde() || !vivo(pid_); }, kEsperaPeloServidorMs) ||
        !responde()) {
        if (vivo(pid_))
            ::kill(pid_t(pid_), SIGTERM);
        pid_ = 0;
        falhar(tr("o servidor parou ao iniciar"));
    }
}

void BancoParticular::criarBanco()
{
    Connection conexao(this->conexao(false));
    conexao.execute(QStringLiteral(
        "CREATE DATABASE IF NOT EXISTS tabelora CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci"));
}

qint64 BancoParticular::pidNoArquivo() const
{
    QFile arquivo(arquivoDoPid());
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll().trimmed().toLongLong() : 0;
}

bool BancoParticular::ehNossoServidor(qint64 pid) const
{
    return pid == pidNoArquivo() &&
           argumentosDe(pid).contains(QFile::encodeName(QStringLiteral("--datadir=") + dados()));
}

void BancoParticular::parar()
{
    // The server may have died since, and its number gone to another program.
    if (const qint64 pid = std::exchange(pid_, 0); ehNossoServidor(pid)) {
        try {
            Connection conexao(this->conexao(false));
            conexao.execute(QStringLiteral("SHUTDOWN"));
        } catch (const DbError&) {
            ::kill(pid_t(pid), SIGTERM);  // the server ends as cleanly on a signal
        }
        aguardar([pid] { return !vivo(pid); }, kEsperaPeloServidorMs);
    }
    trava_.reset();
}
