#include "encerramento.h"

#include "codigosdoservidor.h"
#include "connection.h"

#include <QThread>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Gravador)
};

// Ends the connection `fio` of the server that `conexao` reaches and waits until it is gone: a
// statement left waiting behind a lock could land after we looked, and a retry would write the
// record twice.
void encerrarFio(Connection& conexao, unsigned long fio)
{
    bool negado = false;
    try {
        conexao.execute(QStringLiteral("KILL CONNECTION %1").arg(fio));
    } catch (const DbError& erro) {
        negado = erro.serverCode() == codigo::kEncerramentoNegado;
        if (erro.serverCode() != codigo::kFioDesconhecido && !negado)
            throw;
    }
    constexpr int kEsperaMs = 50;
    constexpr int kTentativas = 200;  // ten seconds
    // A statement the server will not end is waited for until it ends by itself, as long as
    // the user lets the wait go on.
    for (int i = 0; negado || i < kTentativas; ++i) {
        if (conexao
                .select(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = ?"),
                        {QByteArray::number(qulonglong(fio))})
                .empty())
            return;
        QThread::msleep(kEsperaMs);
    }
    throw DbError(Textos::tr("O servidor não encerrou o comando interrompido."));
}

// A restarted server ended every statement of the one before, and may have given the old
// thread id to another user's connection, which a KILL would end.
bool mesmaExecucao(const Servidor& a, const Servidor& b)
{
    constexpr qint64 kFolgaDoRelogio = 1;  // the start is read in whole seconds
    return qAbs(a.inicio - b.inicio) <= kFolgaDoRelogio;
}

// Once a node of a cluster has left it, it commits nothing more.
void aguardarSaidaDoCluster(Connection& conexao, const Servidor& servidor)
{
    // Not a cluster's node: a server that cannot be reached may still run the statement.
    if (servidor.noCluster.isEmpty())
        throw DbError(Textos::tr("O servidor que recebeu a gravação não responde."));
    // A node that stopped answering is left out of the cluster after a few seconds; until then
    // the cluster waits for it.
    constexpr int kEsperaMs = 200;
    constexpr int kTentativas = 100;  // twenty seconds
    for (int i = 0; i < kTentativas; ++i) {
        const auto linhas = conexao.select(
            QStringLiteral("SELECT MAX(IF(VARIABLE_NAME = 'WSREP_CLUSTER_STATUS', VARIABLE_VALUE, "
                           "NULL)), MAX(IF(VARIABLE_NAME = 'WSREP_INCOMING_ADDRESSES', "
                           "VARIABLE_VALUE, NULL)) FROM information_schema.GLOBAL_STATUS WHERE "
                           "VARIABLE_NAME IN ('WSREP_CLUSTER_STATUS', "
                           "'WSREP_INCOMING_ADDRESSES')"),
            {});
        const BoundRow& linha = linhas.front();
        const bool primario = linha[0] && linha[0]->compare("Primary", Qt::CaseInsensitive) == 0;
        if (primario && linha[1] && !linha[1]->split(',').contains(servidor.noCluster.toUtf8()))
            return;
        QThread::msleep(kEsperaMs);
    }
    throw DbError(Textos::tr("O servidor que recebeu a gravação não responde."));
}

}  // namespace

Servidor Servidor::ler(Connection& conexao)
{
    const auto linhas = conexao.select(
        QStringLiteral(
            "SELECT CONCAT(@@hostname, ':', @@port), "
            "UNIX_TIMESTAMP() - MAX(IF(VARIABLE_NAME = 'UPTIME', VARIABLE_VALUE, NULL)), "
            "MAX(IF(VARIABLE_NAME = 'WSREP_INCOMING_ADDRESSES', VARIABLE_VALUE, NULL)), "
            "MAX(IF(VARIABLE_NAME = 'WSREP_LOCAL_INDEX', VARIABLE_VALUE, NULL)) "
            "FROM information_schema.GLOBAL_STATUS WHERE VARIABLE_NAME IN ('UPTIME', "
            "'WSREP_INCOMING_ADDRESSES', 'WSREP_LOCAL_INDEX')"),
        {});
    Servidor servidor;
    if (linhas.empty())
        return servidor;
    const BoundRow& linha = linhas[0];
    servidor.nome = QString::fromUtf8(linha[0].value_or(QByteArray()));
    servidor.inicio = linha[1] ? linha[1]->toLongLong() : 0;
    // The members' addresses are listed in the order of their indexes.
    const QList<QByteArray> membros = linha[2].value_or(QByteArray()).split(',');
    bool indice = false;
    const qsizetype proprio = linha[3] ? linha[3]->toLongLong(&indice) : -1;
    if (indice && proprio >= 0 && proprio < membros.size() && !membros[proprio].isEmpty())
        servidor.noCluster = QString::fromUtf8(membros[proprio]);
    return servidor;
}

OrigemDoComando OrigemDoComando::daLigacao(Connection& conexao, const Servidor& servidor)
{
    return {servidor, conexao.currentHost(), conexao.serverThreadId()};
}

void encerrarNaOrigem(Connection& conexao, const OrigemDoComando& origem)
{
    if (origem.fio == 0)
        return;  // no link was reached: nothing was sent
    const Servidor agora = Servidor::ler(conexao);
    if (agora.nome == origem.servidor.nome) {
        if (mesmaExecucao(agora, origem.servidor))
            encerrarFio(conexao, origem.fio);
        return;
    }
    // Another node of the cluster answers now: the thread id means another connection here.
    // The statement is ended on its own server, reached alone, even cut off from the others.
    ConnectionSettings soDele = conexao.settings();
    soDele.host = origem.host;
    Connection propria(soDele, Connection::Use::EndStatement);
    try {
        propria.open();
    } catch (const DbError&) {
        aguardarSaidaDoCluster(conexao, origem.servidor);
        return;
    }
    const Servidor dele = Servidor::ler(propria);
    if (dele.nome != origem.servidor.nome)
        throw DbError(Textos::tr("O servidor que recebeu a gravação não pôde ser consultado."));
    if (mesmaExecucao(dele, origem.servidor))
        encerrarFio(propria, origem.fio);
}
