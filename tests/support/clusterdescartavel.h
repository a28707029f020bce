#pragma once

#include "configuracao.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <optional>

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
        QString saida;
        if (rodar({QStringLiteral("start")}, saida, erro) != 0)
            return false;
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
        QString saida, erro;
        rodar({QStringLiteral("stop")}, saida, erro);
        iniciado_ = false;
    }

    // Whether a node can be cut off from the others (isolar): false, with `motivo`, when this
    // Galera cannot do it; nothing, with `motivo`, when that could not be learnt.
    std::optional<bool> isolavel(QString& motivo)
    {
        QString saida;
        switch (rodar({QStringLiteral("isolavel")}, saida, motivo)) {
            case 0:
                return true;
            case 3:
                return false;
            default:
                return std::nullopt;
        }
    }

    // Cuts node `no` off from the other two, as a broken network would: it goes on answering,
    // out of the cluster's working component. Returns once every node sees it so; false with
    // `erro` set otherwise.
    bool isolar(int no, QString& erro)
    {
        QString saida;
        return rodar({QStringLiteral("isolar"), QString::number(no)}, saida, erro) == 0;
    }

    // Lets node `no` join the others again; returns once it has caught up with them.
    bool reunir(int no, QString& erro)
    {
        QString saida;
        return rodar({QStringLiteral("reunir"), QString::number(no)}, saida, erro) == 0;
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
    // Runs scripts/cluster with `argumentos`, an action and what it takes, on the folder; its
    // exit code, -1 when it did not end.
    int rodar(QStringList argumentos, QString& saida, QString& erro)
    {
        argumentos.insert(1, pasta_.path());
        QProcess roteiro;
        roteiro.start(QStringLiteral(TABELORA_ROTEIRO_CLUSTER), argumentos);
        const bool terminou = roteiro.waitForFinished(600000);
        saida = QString::fromLocal8Bit(roteiro.readAllStandardOutput()).trimmed();
        erro = QString::fromLocal8Bit(roteiro.readAllStandardError());
        return terminou && roteiro.exitStatus() == QProcess::NormalExit ? roteiro.exitCode() : -1;
    }

    QTemporaryDir pasta_;
    QStringList hosts_;
    bool iniciado_ = false;
};
