#pragma once

#include "configuracao.h"

#include <unistd.h>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <csignal>

// A MariaDB server of a test's own, in a temporary folder, that the test may kill (-9) and
// start again: the shared test server must never go down under the other tests.
class ServidorDescartavel {
public:
    ServidorDescartavel() : pasta_(QStringLiteral("/tmp/tst-servidor-XXXXXX")) {}
    ~ServidorDescartavel() { parar(); }

    // Prepares the data folder and starts the server; false with `erro` set when it cannot.
    bool iniciar(QString& erro)
    {
        if (!pasta_.isValid()) {
            erro = QStringLiteral("pasta temporária");
            return false;
        }
        QProcess instalacao;
        instalacao.setProcessChannelMode(QProcess::MergedChannels);
        instalacao.start(programa("mariadb-install-db"),
                         QStringList{QStringLiteral("--no-defaults")} + comoRoot() +
                             QStringList{QStringLiteral("--datadir=") + dados(),
                                         // Its temporary tables where no other server
                                         // starting clears them, as the server's own.
                                         QStringLiteral("--tmpdir=") + pasta_.path(),
                                         QStringLiteral("--auth-root-authentication-"
                                                        "method=normal"),
                                         QStringLiteral("--skip-test-db")});
        if (!instalacao.waitForFinished(120000) || instalacao.exitCode() != 0) {
            erro = QString::fromLocal8Bit(instalacao.readAll());
            return false;
        }
        if (!subir(erro))
            return false;
        QProcess cliente;
        cliente.start(programa("mariadb"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(),
                       QStringLiteral("-uroot"), QStringLiteral("-e"),
                       QStringLiteral("CREATE DATABASE tabelora CHARACTER SET utf8mb4 "
                                      "COLLATE utf8mb4_unicode_ci")});
        cliente.waitForFinished(30000);
        return true;
    }

    // Starts the server again on the same data (after a kill, with crash recovery).
    bool subir(QString& erro)
    {
        if (processo_) {  // the one killed before
            processo_->waitForFinished(10000);
            processo_.reset();
        }
        processo_ = std::make_unique<QProcess>();
        processo_->setProcessChannelMode(QProcess::MergedChannels);
        processo_->setStandardOutputFile(pasta_.filePath(QStringLiteral("servidor.log")),
                                         QIODevice::Append);
        processo_->start(programa("mariadbd"),
                         QStringList{QStringLiteral("--no-defaults")} + comoRoot() +
                             QStringList{QStringLiteral("--datadir=") + dados(),
                                         QStringLiteral("--socket=") + socket(),
                                         QStringLiteral("--tmpdir=") + pasta_.path()} +
                             rede + opcoes +
                             QStringList{QStringLiteral("--character-set-server=utf8mb4"),
                                         QStringLiteral("--collation-server=utf8mb4_"
                                                        "unicode_ci"),
                                         QStringLiteral("--innodb-buffer-pool-size=32M")});
        pid_ = processo_->processId();
        for (int i = 0; i < 300; ++i) {
            if (responde())
                return true;
            if (processo_->state() == QProcess::NotRunning)
                break;
            QTest::qWait(100);
        }
        erro = QStringLiteral("o servidor não respondeu");
        return false;
    }

    // Ends the server at once, as a crash or a power cut would. Safe from any thread: only the
    // signal is sent here; the next start collects the process.
    void derrubar()
    {
        const qint64 pid = pid_.exchange(0);
        if (pid > 0)  // never 0: that would signal the whole process group
            ::kill(pid_t(pid), SIGKILL);
    }

    // Stops the server where it stands, as a machine that hangs would: links to it stay open and
    // nothing answers on them, until `retomar`.
    void suspender() { sinalizar(SIGSTOP); }
    void retomar() { sinalizar(SIGCONT); }

    void parar()
    {
        if (!processo_)
            return;
        retomar();               // a suspended server cannot shut down
        processo_->terminate();  // SIGTERM: a clean shutdown
        if (!processo_->waitForFinished(60000))
            derrubar();
        processo_->waitForFinished(10000);
        processo_.reset();
        pid_ = 0;
    }

    bool responde() const
    {
        QProcess ping;
        ping.start(programa("mariadb-admin"),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + socket(),
                    QStringLiteral("-uroot"), QStringLiteral("ping")});
        return ping.waitForFinished(10000) && ping.exitCode() == 0;
    }

    ConnectionSettings configuracao() const
    {
        ConnectionSettings banco;
        banco.socket = socket();
        banco.user = QStringLiteral("root");
        banco.connectTimeout = 2;
        banco.readTimeout = 10;
        banco.writeTimeout = 10;
        return banco;
    }

    QString socket() const { return pasta_.filePath(QStringLiteral("s.sock")); }
    QString pasta() const { return pasta_.path(); }

    // The socket alone, unless a test opens a loopback port (and perhaps TLS) before starting.
    QStringList rede = {QStringLiteral("--skip-networking")};
    // Any other setting a test's server needs (a binary log, say), given before starting.
    QStringList opcoes;

private:
    void sinalizar(int sinal)
    {
        const qint64 pid = pid_;
        if (pid > 0)
            ::kill(pid_t(pid), sinal);
    }

    QString dados() const { return pasta_.filePath(QStringLiteral("dados")); }

    static QStringList comoRoot()
    {
        return ::geteuid() == 0 ? QStringList{QStringLiteral("--user=root")} : QStringList{};
    }

    static QString programa(const char* nome)
    {
        return QStandardPaths::findExecutable(
            QLatin1String(nome), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"),
                                  QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin")});
    }

    QTemporaryDir pasta_;
    std::unique_ptr<QProcess> processo_;
    std::atomic<qint64> pid_ = 0;
};
