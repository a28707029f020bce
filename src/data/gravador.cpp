#include "gravador.h"

#include "espera.h"
#include "identificador.h"

#include <QThread>
#include <atomic>

namespace {

constexpr unsigned kFioDesconhecido = 1094;

bool ehTransacional(const BoundValue& motor)
{
    return motor && motor->compare("InnoDB", Qt::CaseInsensitive) == 0;
}

}  // namespace

QString Gravador::condicao(const ValorEsperado& valor)
{
    const QString coluna = quoteIdentifier(valor.coluna);
    switch (valor.comparacao) {
        case ValorEsperado::Comparacao::Bytes:
            return QStringLiteral("BINARY %1 <=> BINARY ?").arg(coluna);
        case ValorEsperado::Comparacao::Decimal:
            return QStringLiteral("%1 <=> CAST(? AS DECIMAL(65,30))").arg(coluna);
        case ValorEsperado::Comparacao::Inteiro:
            return QStringLiteral("%1 <=> CAST(? AS SIGNED)").arg(coluna);
        case ValorEsperado::Comparacao::Data:
            return QStringLiteral("%1 <=> CAST(? AS DATE)").arg(coluna);
        case ValorEsperado::Comparacao::Hora:
            return QStringLiteral("%1 <=> CAST(? AS TIME)").arg(coluna);
        case ValorEsperado::Comparacao::Servidor:
            return QStringLiteral("%1 <=> ?").arg(coluna);
        case ValorEsperado::Comparacao::Padrao:
            return QStringLiteral("%1 <=> DEFAULT(%1)").arg(coluna);
    }
    return {};
}

EstruturaAlterada::EstruturaAlterada(const QString& tabela)
    : DbError(QCoreApplication::translate("Gravador",
                                          "A estrutura do cadastro %1 foi alterada por outro "
                                          "usuário. Feche e abra o cadastro de novo.")
                  .arg(tabela))
{
}

Gravador::Gravador(Connection& conexao) : conexao_(conexao) {}

Gravador::~Gravador() = default;

QByteArray Gravador::identidadeDaTabela(Connection& conexao, const QString& tabela)
{
    const auto linhas =
        conexao.select(QStringLiteral("SELECT CREATE_TIME FROM information_schema.TABLES "
                                      "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                       {tabela.toUtf8()});
    return linhas.empty() ? QByteArray() : linhas[0][0].value_or(QByteArray("-"));
}

Gravador::Servidor Gravador::lerServidor(Connection& conexao)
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

const Gravador::Servidor& Gravador::servidorAtual()
{
    conexao_.open();
    if (conexao_.linkNumber() != linkDoServidor_) {
        servidor_ = lerServidor(conexao_);
        linkDoServidor_ = conexao_.linkNumber();
    }
    return servidor_;
}

Gravador::Pendencia Gravador::prepararEnvio(const Escrita& escrita)
{
    Pendencia pendencia;
    pendencia.escrita = escrita;
    pendencia.chave = escrita.chave.value_or(QByteArray());
    pendencia.emTransacao = escrita.tipo == Escrita::Tipo::Inclusao && escrita.transacional;
    // The server is read on the link that runs the write, so that a KILL after a lost answer
    // can tell this server run from a later one, and this server from a cluster's other nodes.
    pendencia.servidor = servidorAtual();
    pendencia.host = conexao_.currentHost();
    if (escrita.tipo == Escrita::Tipo::Inclusao && !escrita.chave && !escrita.transacional)
        // Without transactions, a lost INSERT may have landed: its row would lie above the
        // highest key that the table holds now.
        pendencia.maiorChaveAntes = conexao_
                                        .select(QStringLiteral("SELECT MAX(%1) FROM %2")
                                                    .arg(quoteIdentifier(escrita.colunaChave),
                                                         quoteIdentifier(escrita.tabela)),
                                                {})
                                        .front()
                                        .front();
    if (pendencia.emTransacao)
        conexao_.execute(QStringLiteral("START TRANSACTION"));
    pendencia.fio = conexao_.serverThreadId();  // of the link just used, alive
    if (conexao_.linkNumber() != linkDoServidor_) {
        // The link was opened again meanwhile: its server run is read again. A transaction
        // started on the old link died with it, and is started anew.
        conexao_.close();
        return prepararEnvio(escrita);
    }
    return pendencia;
}

void Gravador::enviar(Pendencia& pendencia, std::atomic<bool>& cancelado, quint64& linhas)
{
    const Escrita& escrita = pendencia.escrita;
    const auto trabalho = [&] {
        linhas = conexao_.execute(escrita.comando, escrita.parametros);
        if (escrita.tipo == Escrita::Tipo::Inclusao && !escrita.chave)
            pendencia.chave = QByteArray::number(conexao_.lastInsertId());  // before COMMIT
        pendencia.respondido = true;
        if (pendencia.emTransacao)
            conexao_.execute(QStringLiteral("COMMIT"));
    };
    aguardarComando(espera_, conexao_.currentHostSettings(), pendencia.fio, trabalho, cancelado);
}

Gravacao Gravador::gravar(const Escrita& escrita)
{
    if (pendente_)  // the caller resolves it first; nothing else may be sent meanwhile
        throw DbError(textoIncerto(*pendente_, true));
    Pendencia pendencia = prepararEnvio(escrita);
    quint64 linhas = 0;
    std::atomic<bool> cancelado = false;
    try {
        try {
            enviar(pendencia, cancelado, linhas);
        } catch (const DbError& erro) {
            // A link found dead before the server ran anything is opened again, once.
            if (!erro.connectionLost() || !erro.notExecuted() || pendencia.emTransacao || cancelado)
                throw;
            conexao_.close();
            pendencia = prepararEnvio(escrita);
            enviar(pendencia, cancelado, linhas);
        }
        return {linhas, pendencia.chave};
    } catch (const DbError& erro) {
        if (!erro.connectionLost() && !cancelado) {
            desfazer(pendencia);
            throw;
        }
        // Closing the link rolls back what it had not committed; the server is then asked.
        conexao_.close();
        Desfecho desfecho = Desfecho::Incerto;
        try {
            desfecho = desfechoDe(pendencia);
        } catch (const DbError&) {
            desfecho = Desfecho::Incerto;
        }
        if (desfecho == Desfecho::Gravou)
            return {1, pendencia.chave};
        // A cluster ends a cancelled statement with a deadlock's code, which would read as
        // another user's change crossing this one, to be taken in and sent again: a cancel
        // carries no server code.
        if (desfecho == Desfecho::NaoGravou)
            throw DbError(cancelado ? tr("A gravação foi cancelada; o registro não foi gravado.")
                                    : tr("A conexão com o banco de dados foi perdida; o registro "
                                         "não foi gravado. Tente de novo."),
                          erro.serverMessage(), cancelado ? 0 : erro.serverCode(),
                          erro.statement());
        pendente_ = std::move(pendencia);
        throw DbError(textoIncerto(*pendente_, false), erro.serverMessage(), erro.serverCode(),
                      erro.statement());
    }
}

void Gravador::desfazer(const Pendencia& pendencia)
{
    if (!pendencia.emTransacao)
        return;
    try {
        conexao_.execute(QStringLiteral("ROLLBACK"));
    } catch (const DbError&) {
        conexao_.close();  // a connection that cannot roll back is closed, which rolls back
    }
}

std::optional<Gravacao> Gravador::resolverPendente()
{
    if (!pendente_)
        return std::nullopt;
    Desfecho desfecho = Desfecho::Incerto;
    try {
        desfecho = desfechoDe(*pendente_);
    } catch (const DbError& erro) {
        throw DbError(textoIncerto(*pendente_, true), erro.serverMessage(), erro.serverCode(),
                      erro.statement());
    }
    if (desfecho == Desfecho::Incerto)
        throw DbError(textoIncerto(*pendente_, true));
    const Pendencia pendencia = *std::exchange(pendente_, std::nullopt);
    if (desfecho == Desfecho::NaoGravou)
        return std::nullopt;
    return Gravacao{1, pendencia.chave};
}

Gravador::Desfecho Gravador::desfechoDe(Pendencia& pendencia)
{
    encerrarNoServidor(pendencia);
    // Uncommitted work dies with its connection: without the statement's answer there was no
    // COMMIT. The engine is asked now: another user may have changed it since the table was
    // read, and a table without transactions kept what the statement did.
    if (pendencia.emTransacao && !pendencia.respondido &&
        tabelaTransacional(pendencia.escrita.tabela))
        return Desfecho::NaoGravou;
    return conferirValores(pendencia);
}

bool Gravador::tabelaTransacional(const QString& tabela)
{
    const auto linhas =
        conexao_.select(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES "
                                       "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?"),
                        {tabela.toUtf8()});
    return !linhas.empty() && ehTransacional(linhas[0][0]);
}

namespace {

// Ends the connection `fio` of the server that `conexao` reaches and waits until it is gone:
// a statement left waiting behind a lock could land after we looked, and a retry would write
// the record twice.
void encerrarFio(Connection& conexao, unsigned long fio)
{
    try {
        conexao.execute(QStringLiteral("KILL CONNECTION %1").arg(fio));
    } catch (const DbError& erro) {
        if (erro.serverCode() != kFioDesconhecido)
            throw;
    }
    constexpr int kEsperaMs = 50;
    constexpr int kTentativas = 200;  // ten seconds
    for (int i = 0; i < kTentativas; ++i) {
        if (conexao
                .select(QStringLiteral("SELECT 1 FROM information_schema.PROCESSLIST WHERE ID = ?"),
                        {QByteArray::number(qulonglong(fio))})
                .empty())
            return;
        QThread::msleep(kEsperaMs);
    }
    throw DbError(Gravador::tr("O servidor não encerrou o comando interrompido."));
}

// A restarted server ended every statement of the one before, and may have given the old
// thread id to another user's connection, which a KILL would end.
bool mesmaExecucao(qint64 inicio, qint64 outroInicio)
{
    constexpr qint64 kFolgaDoRelogio = 1;  // the start is read in whole seconds
    return qAbs(inicio - outroInicio) <= kFolgaDoRelogio;
}

}  // namespace

void Gravador::encerrarNoServidor(const Pendencia& pendencia)
{
    const Servidor agora = servidorAtual();
    if (agora.nome == pendencia.servidor.nome) {
        if (mesmaExecucao(agora.inicio, pendencia.servidor.inicio))
            encerrarFio(conexao_, pendencia.fio);
        return;
    }
    // Another node of the cluster answers now: the thread id means another connection here.
    // The statement is ended on its own server, reached alone.
    ConnectionSettings soDele = conexao_.settings();
    soDele.host = pendencia.host;
    Connection propria(soDele);
    try {
        propria.open();
    } catch (const DbError&) {
        aguardarSaidaDoCluster(pendencia.servidor);
        return;
    }
    const Servidor dele = lerServidor(propria);
    if (dele.nome != pendencia.servidor.nome)
        throw DbError(tr("O servidor que recebeu a gravação não pôde ser consultado."));
    if (mesmaExecucao(dele.inicio, pendencia.servidor.inicio))
        encerrarFio(propria, pendencia.fio);
}

void Gravador::aguardarSaidaDoCluster(const Servidor& servidor)
{
    // Not a cluster's node: a server that cannot be reached may still run the statement.
    if (servidor.noCluster.isEmpty())
        throw DbError(tr("O servidor que recebeu a gravação não responde."));
    // A node that stopped answering is left out of the cluster after a few seconds; until then
    // the cluster waits for it.
    constexpr int kEsperaMs = 200;
    constexpr int kTentativas = 100;  // twenty seconds
    for (int i = 0; i < kTentativas; ++i) {
        const auto linhas = conexao_.select(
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
    throw DbError(tr("O servidor que recebeu a gravação não responde."));
}

Gravador::Desfecho Gravador::conferirValores(Pendencia& pendencia)
{
    const Escrita& escrita = pendencia.escrita;
    const QString chave = quoteIdentifier(escrita.colunaChave);
    const bool chaveConhecida = !pendencia.chave.isEmpty();
    QStringList condicoes;
    std::vector<BoundValue> valores;
    if (chaveConhecida) {
        condicoes.append(chave + QStringLiteral(" = ?"));
        valores.push_back(pendencia.chave);
    } else {
        // Our row, if it is there, lies above the highest key before the write.
        condicoes.append(QStringLiteral("(%1 > ? OR ? IS NULL)").arg(chave));
        valores.push_back(pendencia.maiorChaveAntes);
        valores.push_back(pendencia.maiorChaveAntes);
    }
    if (escrita.tipo != Escrita::Tipo::Exclusao)
        for (const ValorEsperado& valor : escrita.depois) {
            condicoes.append(condicao(valor));
            if (valor.comparacao != ValorEsperado::Comparacao::Padrao)
                valores.push_back(valor.valor);
        }
    const auto linhas = conexao_.select(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
            .arg(quoteIdentifier(escrita.tabela), condicoes.join(QStringLiteral(" AND "))),
        valores);
    const qulonglong iguais = linhas.front().front().value_or("0").toULongLong();
    if (escrita.tipo == Escrita::Tipo::Exclusao)
        return iguais == 0 ? Desfecho::Gravou : Desfecho::NaoGravou;
    if (chaveConhecida)
        return iguais > 0 ? Desfecho::Gravou : Desfecho::NaoGravou;
    // Without transactions and without the key, another user's row with the same values cannot
    // be told apart from ours.
    pendencia.ambiguo = iguais > 0;
    return iguais == 0 ? Desfecho::NaoGravou : Desfecho::Incerto;
}

QString Gravador::textoIncerto(const Pendencia& pendencia, bool aindaSemResposta) const
{
    if (pendencia.ambiguo)
        return tr("Não é possível saber se o registro foi gravado: o cadastro %1 não usa "
                  "transações e já tem um registro com os mesmos valores, que pode ser de outro "
                  "usuário. Use Cancelar para descartar esta edição e Atualizar para conferir o "
                  "cadastro.")
            .arg(pendencia.escrita.tabela);
    const bool exclusao = pendencia.escrita.tipo == Escrita::Tipo::Exclusao;
    if (aindaSemResposta)
        return exclusao ? tr("Ainda não foi possível saber se o registro foi excluído: o banco de "
                             "dados não respondeu. Nada foi enviado de novo; o programa confere "
                             "de novo na próxima ação.")
                        : tr("Ainda não foi possível saber se o registro foi gravado: o banco de "
                             "dados não respondeu. Nada foi enviado de novo; o programa confere "
                             "de novo na próxima ação.");
    return exclusao ? tr("A conexão com o banco de dados foi perdida e não foi possível saber se "
                         "o registro foi excluído. Antes de qualquer outra gravação, o programa "
                         "confere no banco de dados o que aconteceu; nada é enviado duas vezes.")
                    : tr("A conexão com o banco de dados foi perdida e não foi possível saber se "
                         "o registro foi gravado. Ele continua na tela, em edição: antes de "
                         "qualquer outra gravação, o programa confere no banco de dados o que "
                         "aconteceu, e o registro nunca é gravado duas vezes.");
}
