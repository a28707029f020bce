#pragma once

#include "configuracao.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>

// A Galera cluster of three nodes of a test's own, made by scripts/cluster in a temporary
// folder, whose nodes the test may kill (-9): the shared test server must never go down under
// the other tests.
class ClusterDescartavel {
public:
    static constexpr int kNos = 3;

    ClusterDescartavel() : pasta_(QStringLiteral("/tmp/tst-cluster-XXXXXX")) {}
    ~ClusterDescartavel() { parar(); }

    // Starts the three nodes; false with `erro` set when they do not form a cluster.
    bool iniciar(QString& erro)
    {
        if (!pasta_.isValid()) {
            erro = QStringLiteral("pasta temporária");
            return false;
        }
        QProcess roteiro;
        roteiro.start(QStringLiteral(TABELORA_ROTEIRO_CLUSTER),
                      {QStringLiteral("start"), pasta_.path()});
        const bool terminou = roteiro.waitForFinished(600000);
        const QString saida = QString::fromLocal8Bit(roteiro.readAllStandardOutput()).trimmed();
        if (!terminou || roteiro.exitCode() != 0) {
            erro = QString::fromLocal8Bit(roteiro.readAllStandardError());
            return false;
        }
        hosts_ = saida.split(QLatin1Char(','));
        if (hosts_.size() != kNos) {
            erro = QStringLiteral("lista de hosts inesperada: ") + saida;
            return false;
        }
        iniciado_ = true;
        return true;
    }

    void parar()
    {
        if (!iniciado_)
            return;
        // A node that ended by itself left its reason at the end of its log, which goes with
        // the folder.
        for (int no = 1; no <= kNos; ++no) {
            QFile log(pasta_.filePath(QStringLiteral("no%1/mariadb.log").arg(no)));
            if (log.open(QIODevice::ReadOnly)) {
                const QByteArray texto = log.readAll();
                if (texto.contains("got signal") || texto.contains("Aborting"))
                    qWarning("nó %d:\n%s", no, texto.right(6000).constData());
            }
        }
        QProcess roteiro;
        roteiro.start(QStringLiteral(TABELORA_ROTEIRO_CLUSTER),
                      {QStringLiteral("stop"), pasta_.path()});
        roteiro.waitForFinished(300000);
        iniciado_ = false;
    }

    // Ends node `no` (1 to 3) at once, as a crash or a power cut would. Safe from any thread.
    void derrubar(int no)
    {
        QFile arquivo(pasta_.filePath(QStringLiteral("no%1/mariadb.pid").arg(no)));
        if (!arquivo.open(QIODevice::ReadOnly))
            return;
        const pid_t pid = arquivo.readAll().trimmed().toInt();
        // Only the node's own server: a stale pid file may name another program by now.
        QFile linha(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (pid > 0 && linha.open(QIODevice::ReadOnly) &&
            linha.readAll().contains(
                pasta_.filePath(QStringLiteral("no%1/my.cnf").arg(no)).toUtf8()))
            ::kill(pid, SIGKILL);
    }

    // "127.0.0.1:port" of node `no` (1 to 3).
    QString host(int no) const { return hosts_.value(no - 1); }

    // The whole host list, in the nodes' order, or the one node `no`.
    ConnectionSettings configuracao(int no = 0) const
    {
        ConnectionSettings banco;
        banco.host = no == 0 ? hosts_.join(QLatin1Char(',')) : host(no);
        banco.user = QStringLiteral("root");
        banco.connectTimeout = 2;
        banco.readTimeout = 30;
        banco.writeTimeout = 30;
        return banco;
    }

private:
    QTemporaryDir pasta_;
    QStringList hosts_;
    bool iniciado_ = false;
};
