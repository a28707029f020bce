#include "bancoparticular.h"

#include "connection.h"
#include "identificador.h"
#include "instanceguard.h"
#include "nomes.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <cerrno>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(BancoParticular)
};

constexpr int kEsperaPeloServidorMs = 60000;
constexpr qsizetype kLinhasDoRegistro = 10;
// The longest path a unix socket address holds, less its terminating zero (107 on Linux).
constexpr qsizetype kLimiteDoSoquete = sizeof(sockaddr_un::sun_path) - 1;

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

bool cabeNumSoquete(const QString& caminho)
{
    return QFile::encodeName(caminho).size() <= kLimiteDoSoquete;
}

// A short name that tells data folders apart, for a socket that cannot live beside its data.
QString resumo(const QString& pasta)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(pasta), QCryptographicHash::Sha1)
            .toHex()
            .left(12));
}

// The nearest folder of `caminho` that exists.
QString existente(QString caminho)
{
    while (!QFileInfo::exists(caminho) && caminho != QFileInfo(caminho).path())
        caminho = QFileInfo(caminho).path();
    return caminho;
}

// Why this process may not make files in `pasta`; 0 when it may.
int erroDeGravacao(const QString& pasta)
{
    return ::access(QFile::encodeName(pasta).constData(), W_OK | X_OK) == 0 ? 0 : errno;
}

// The server's programs make every file theirs alone, whatever the user's umask: MariaDB takes
// the modes of new files and folders from these variables, and the process's umask takes away
// the rest.
void prepararProcessoDoServidor(QProcess& processo)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("UMASK"), QStringLiteral("0600"));
    ambiente.insert(QStringLiteral("UMASK_DIR"), QStringLiteral("0700"));
    processo.setProcessEnvironment(ambiente);
    processo.setChildProcessModifier([] { ::umask(077); });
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

BancoParticular::BancoParticular(QString pasta, QString pastaDeExecucao)
    : pasta_(std::move(pasta)), pastaDeExecucao_(std::move(pastaDeExecucao))
{
}

BancoParticular::~BancoParticular()
{
    parar();
}

QString BancoParticular::pastaPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/tabelora");
}

QString BancoParticular::pastaDeExecucaoPadrao()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString BancoParticular::soquete() const
{
    const QString junto = pasta_ + QStringLiteral("/run/mariadb.sock");
    if (cabeNumSoquete(junto) || pastaDeExecucao_.isEmpty())
        return junto;
    const QString aparte = pastaDeExecucao_ + QStringLiteral("/tabelora-") + resumo(pasta_) +
                           QStringLiteral("/mariadb.sock");
    return cabeNumSoquete(aparte) ? aparte : junto;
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

QString BancoParticular::registroRecente() const
{
    QFile arquivo(registro());
    if (inicioDoRegistro_ < 0 || !arquivo.open(QIODevice::ReadOnly))
        return {};
    if (arquivo.size() >= inicioDoRegistro_)
        arquivo.seek(inicioDoRegistro_);
    const QStringList linhas =
        QString::fromUtf8(arquivo.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return linhas.mid(qMax(0, linhas.size() - kLinhasDoRegistro)).join(QLatin1Char('\n'));
}

void BancoParticular::falhar(const QString& motivo) const
{
    QString texto =
        Textos::tr("Não foi possível iniciar o banco de dados particular: %1.").arg(motivo);
    // Before a program of the server ran, its log holds nothing about this start.
    if (inicioDoRegistro_ >= 0)
        texto += QLatin1Char(' ') + Textos::tr("Veja o registro do servidor em %1").arg(registro());
    throw ErroDoBancoParticular(texto, registroRecente());
}

void BancoParticular::exigirPastaGravavel(const QString& pasta) const
{
    errno = 0;
    const bool feita = QDir().mkpath(pasta);
    const int erro = errno;
    const QString bloqueio = existente(pasta);
    if (const int negado = erroDeGravacao(bloqueio); negado != 0 && QFileInfo(bloqueio).isDir())
        falhar(Textos::tr(
                   "não é possível gravar na pasta %1 (%2): ela precisa pertencer ao seu usuário, "
                   "ou deixar que ele grave nela")
                   .arg(bloqueio, qt_error_string(negado)));
    if (!feita)
        falhar(Textos::tr("a pasta %1 não pode ser criada (%2)").arg(pasta, qt_error_string(erro)));
}

void BancoParticular::tornarParticular() const
{
    // The records lie in the server's files (its redo log holds what was saved last): no one
    // but the user may read them, whatever an older version or the user's umask left there.
    // Links are left alone: a mode set through one would land outside the folder.
    const auto reservar = [this](const QString& caminho) {
        struct stat dados = {};
        const QByteArray nome = QFile::encodeName(caminho);
        if (::lstat(nome.constData(), &dados) != 0 || S_ISLNK(dados.st_mode))
            return;
        const mode_t modo = S_ISDIR(dados.st_mode) ? 0700 : (dados.st_mode & 0700);
        if ((dados.st_mode & 07777) != modo && ::chmod(nome.constData(), modo) != 0)
            falhar(Textos::tr("%1 não pode ser reservado ao usuário (%2)")
                       .arg(caminho, qt_error_string(errno)));
    };
    reservar(pasta_);
    QDirIterator todos(pasta_,
                       QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (todos.hasNext())
        reservar(todos.next());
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

void BancoParticular::exigirSoqueteCurto() const
{
    const QString caminho = soquete();
    const qsizetype tamanho = QFile::encodeName(caminho).size();
    if (tamanho > kLimiteDoSoquete)
        falhar(Textos::tr(
                   "o caminho do soquete do servidor, %1, tem %2 bytes, mais que os %3 que o "
                   "sistema aceita: XDG_DATA_HOME ou XDG_RUNTIME_DIR deve indicar um caminho mais "
                   "curto")
                   .arg(caminho)
                   .arg(tamanho)
                   .arg(kLimiteDoSoquete));
}

void BancoParticular::exigirDadosInteirosOuAusentes() const
{
    // Files without the server's own tables are neither a database the server could open nor
    // something to be overwritten: they may be the user's cadastros.
    if (!QDir(dados()).isEmpty() && !QDir(dados() + QStringLiteral("/mysql")).exists())
        falhar(Textos::tr(
                   "a pasta de dados %1 está incompleta: tem arquivos, mas não a subpasta mysql. "
                   "Mova-a para outro lugar (ou apague-a, se nada nela tiver valor) e abra o "
                   "programa de novo, que prepara uma pasta nova")
                   .arg(dados()));
}

ConnectionSettings BancoParticular::iniciar(const std::function<void(bool)>& preparando)
{
    exigirPastaGravavel(pasta_);
    tornarParticular();
    travarPasta();
    exigirSoqueteCurto();
    if (!responde()) {
        exigirDadosInteirosOuAusentes();
        const bool primeiraVez = !QDir(dados() + QStringLiteral("/mysql")).exists();
        if (primeiraVez && preparando)
            preparando(true);
        try {
            if (primeiraVez)
                prepararDados();
            iniciarServidor();
            preparadoAgora_ = primeiraVez;
        } catch (...) {
            if (primeiraVez && preparando)
                preparando(false);
            throw;
        }
        if (primeiraVez && preparando)
            preparando(false);
    }
    criarBanco();
    tornarParticular();  // what the server and its log made meanwhile
    return conexao(true);
}

void BancoParticular::marcarRegistro()
{
    // The log may quote what was saved: it is the user's alone before anything is written to it.
    QFile log(registro());
    if (log.open(QIODevice::Append))
        log.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (inicioDoRegistro_ < 0)
        inicioDoRegistro_ = QFileInfo(registro()).size();
}

void BancoParticular::prepararDados()
{
    const QString instalador = programa("mariadb-install-db", "TABELORA_MARIADB_INSTALL_DB");
    if (instalador.isEmpty())
        falhar(
            Textos::tr("o programa mariadb-install-db não foi encontrado (instale o pacote "
                       "mariadb-server)"));
    // Made aside and put in place whole, so that an interrupted first start leaves nothing
    // that a later one would take for a database.
    const QString novos = dados() + QStringLiteral(".novo");
    QDir(novos).removeRecursively();
    exigirPastaGravavel(novos);
    exigirPastaGravavel(temporarios());
    marcarRegistro();
    QProcess instalacao;
    prepararProcessoDoServidor(instalacao);
    instalacao.setProcessChannelMode(QProcess::MergedChannels);
    instalacao.setStandardOutputFile(registro(), QIODevice::Append);
    instalacao.start(instalador,
                     QStringList{QStringLiteral("--no-defaults")} + comoUsuario() +
                         QStringList{QStringLiteral("--datadir=") + novos,
                                     QStringLiteral("--tmpdir=") + temporarios(),
                                     QStringLiteral("--auth-root-authentication-method=normal"),
                                     QStringLiteral("--skip-test-db")});
    const bool terminou =
        aguardar([&] { return instalacao.state() == QProcess::NotRunning; }, kEsperaPeloServidorMs);
    if (!terminou || instalacao.exitStatus() != QProcess::NormalExit || instalacao.exitCode() != 0)
        falhar(Textos::tr("a preparação dos dados falhou"));
    QDir().rmdir(dados());  // an empty folder, left by hand or by an old version, makes way
    if (!QDir().rename(novos, dados()))
        falhar(Textos::tr("a pasta %1 não pode ser criada").arg(dados()));
}

void BancoParticular::iniciarServidor()
{
    const QString servidor = programa("mariadbd", "TABELORA_MARIADBD");
    if (servidor.isEmpty())
        falhar(
            Textos::tr("o programa mariadbd não foi encontrado (instale o pacote mariadb-server)"));
    if (!QDir(dados()).exists())
        falhar(Textos::tr("a pasta de dados %1 não existe").arg(dados()));
    exigirPastaGravavel(dados());
    exigirPastaGravavel(temporarios());
    const QString pastaDoSoquete = QFileInfo(soquete()).path();
    exigirPastaGravavel(pastaDoSoquete);
    if (!QFile::setPermissions(pastaDoSoquete,
                               QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        falhar(Textos::tr("a pasta %1 não pode ser reservada ao usuário").arg(pastaDoSoquete));

    QProcess processo;
    prepararProcessoDoServidor(processo);
    processo.setProgram(servidor);
    processo.setArguments(QStringList{QStringLiteral("--no-defaults")} + comoUsuario() +
                          QStringList{QStringLiteral("--datadir=") + dados(),
                                      QStringLiteral("--socket=") + soquete(),
                                      QStringLiteral("--tmpdir=") + temporarios(),
                                      QStringLiteral("--skip-networking"),
                                      QStringLiteral("--pid-file=") + arquivoDoPid(),
                                      QStringLiteral("--log-error=") + registro(),
                                      QStringLiteral("--character-set-server=utf8mb4"),
                                      QStringLiteral("--collation-server=utf8mb4_unicode_ci")});
    processo.setStandardOutputFile(QProcess::nullDevice());
    processo.setStandardErrorFile(registro(), QIODevice::Append);
    marcarRegistro();
    // Detached: a program that is killed leaves the server running for the next start.
    qint64 pid = 0;
    // A detached start runs no child modifier: the server takes this process's umask, made
    // strict for the moment (any other thread's file made meanwhile only gets stricter).
    const mode_t mascara = ::umask(077);
    const bool iniciado = processo.startDetached(&pid);
    ::umask(mascara);
    if (!iniciado)
        falhar(Textos::tr("o programa %1 não pôde ser executado").arg(servidor));
    pid_ = pid;
    if (!aguardar([&] { return responde() || !vivo(pid_); }, kEsperaPeloServidorMs) ||
        !responde()) {
        if (vivo(pid_))
            ::kill(pid_t(pid_), SIGTERM);
        pid_ = 0;
        falhar(Textos::tr("o servidor parou ao iniciar"));
    }
}

void BancoParticular::criarBanco()
{
    Connection conexao(this->conexao(false));
    conexao.execute(QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 CHARACTER SET utf8mb4 COLLATE "
                                   "utf8mb4_unicode_ci")
                        .arg(quoteIdentifier(nomeDoBanco())));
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
