#include "gravador.h"

#include "codigosdoservidor.h"
#include "espera.h"
#include "identificador.h"
#include "tabelaaberta.h"

#include <atomic>

namespace {

// Whether a failed statement surely left nothing on the server.
bool nadaFicou(const DbError& erro)
{
    // Refused before it ran, or refusals that keep nothing of the statement. Any other failure
    // of a statement under way (its connection killed, say, which may end it with an error of
    // its own cleanup) may have left its row in a table without transactions: the table read
    // with them may have lost them since.
    return erro.notExecuted() || escritaCruzada(erro) || travaEsgotada(erro);
}

}  // namespace

QString Gravador::condicao(const ValorEsperado& valor)
{
    const QString coluna = quoteIdentifier(valor.coluna);
    if (valor.padrao)
        return QStringLiteral("%1 <=> DEFAULT(%1)").arg(coluna);
    switch (valor.comparacao) {
        case Comparacao::Texto:
            return QStringLiteral(
                       "CONVERT(%1 USING utf8mb4) COLLATE utf8mb4_nopad_bin <=> "
                       "CONVERT(? USING utf8mb4) COLLATE utf8mb4_nopad_bin")
                .arg(coluna);
        case Comparacao::Decimal:
            return QStringLiteral("%1 <=> CAST(? AS DECIMAL(65,30))").arg(coluna);
        case Comparacao::Inteiro:
            return QStringLiteral("%1 <=> CAST(? AS SIGNED)").arg(coluna);
        case Comparacao::Bytes:
            break;
    }
    return QStringLiteral("BINARY %1 <=> BINARY ?").arg(coluna);
}

Gravador::Gravador(Connection& conexao) : conexao_(conexao) {}

Gravador::~Gravador() = default;

const Servidor& Gravador::servidorAtual()
{
    conexao_.open();
    if (conexao_.linkNumber() != linkDoServidor_) {
        servidor_ = Servidor::ler(conexao_);
        linkDoServidor_ = conexao_.linkNumber();
    }
    return servidor_;
}

Gravador::Pendencia Gravador::novaPendencia(const Escrita& escrita) const
{
    Pendencia pendencia;
    pendencia.escrita = escrita;
    pendencia.chave = escrita.chave.value_or(QByteArray());
    pendencia.emTransacao = (escrita.tipo == Escrita::Tipo::Inclusao || !escrita.marca.isEmpty()) &&
                            escrita.transacional;
    return pendencia;
}

void Gravador::prepararEnvio(Pendencia& pendencia)
{
    const Escrita& escrita = pendencia.escrita;
    pendencia.origem = {};
    pendencia.respondido = false;
    for (;;) {
        // The server is read on the link that runs the write, so that a KILL after a lost
        // answer can tell this server run from a later one, and this server from a cluster's
        // other nodes.
        servidorAtual();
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
        if (conexao_.linkNumber() == linkDoServidor_)
            break;
        // The link was opened again meanwhile: its server run is read again. A transaction
        // started on the old link died with it, and is started anew.
        conexao_.close();
    }
    pendencia.origem = OrigemDoComando::daLigacao(conexao_, servidorAtual());
}

void Gravador::executar(Pendencia& pendencia, quint64& linhas)
{
    const Escrita& escrita = pendencia.escrita;
    if (!escrita.marca.isEmpty())
        conexao_.execute(escrita.marca, escrita.parametros);
    linhas = conexao_.execute(escrita.comando, escrita.parametros);
    if (escrita.tipo == Escrita::Tipo::Inclusao && !escrita.chave)
        pendencia.chave = QByteArray::number(conexao_.lastInsertId());  // before COMMIT
    pendencia.respondido = true;
    if (pendencia.emTransacao)
        conexao_.execute(QStringLiteral("COMMIT"));
}

void Gravador::enviar(Pendencia& pendencia, const std::atomic<bool>& cancelado, quint64& linhas)
{
    for (int vez = 0;; ++vez) {
        bool enviada = false;  // the write's own statement went out
        try {
            prepararEnvio(pendencia);
            enviada = true;
            executar(pendencia, linhas);
            return;
        } catch (const DbError& erro) {
            // A link found dead before the server ran anything of the write is opened again,
            // once: while the write was being prepared (a cluster's node cut off from the others
            // refuses even the START TRANSACTION), or when the write did not run and no
            // transaction held what ran before it.
            const bool deNovo = vez == 0 && erro.connectionLost() && !cancelado &&
                                (!enviada || (erro.notExecuted() && !pendencia.emTransacao));
            if (!deNovo) {
                if (!erro.connectionLost() && !cancelado)
                    desfazer(pendencia);
                throw;
            }
            conexao_.close();
        }
    }
}

Gravacao Gravador::gravar(const Escrita& escrita)
{
    if (pendente_)  // the caller resolves it first; nothing else may be sent meanwhile
        throw DbError(textoIncerto(*pendente_, true));
    Pendencia pendencia = novaPendencia(escrita);
    quint64 linhas = 0;
    std::atomic<bool> cancelado = false;
    try {
        aguardarNoBanco(
            espera_, conexao_, [&] { enviar(pendencia, cancelado, linhas); }, cancelado);
        return {linhas, pendencia.chave};
    } catch (const DbError& erro) {
        if (!erro.connectionLost() && !cancelado && nadaFicou(erro))
            throw;  // the server refused it; what it began was undone
        // Closing the link rolls back what it had not committed; the server is then asked.
        conexao_.close();
        Desfecho desfecho = Desfecho::Incerto;
        try {
            desfecho = perguntarDesfecho(pendencia);
        } catch (const DbError&) {
            desfecho = Desfecho::Incerto;
        }
        if (desfecho == Desfecho::Gravou)
            return {1, pendencia.chave};
        // A cluster ends a cancelled statement with a deadlock's code, which would read as
        // another user's change crossing this one, to be taken in and sent again: a cancel
        // carries no server code.
        if (desfecho == Desfecho::NaoGravou && !erro.connectionLost() && !cancelado)
            throw;  // as the server refused it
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

Gravador::Desfecho Gravador::perguntarDesfecho(Pendencia& pendencia)
{
    Desfecho desfecho = Desfecho::Incerto;
    std::atomic<bool> desistiu = false;
    aguardarNoBanco(
        espera_, conexao_, [&] { desfecho = desfechoDe(pendencia); }, desistiu);
    if (desistiu)
        return Desfecho::Incerto;
    return desfecho;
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
        desfecho = perguntarDesfecho(*pendente_);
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
    if (pendencia.origem.fio == 0)
        return Desfecho::NaoGravou;  // the link was never reached: nothing was sent
    encerrarNaOrigem(conexao_, pendencia.origem);
    // Uncommitted work dies with its connection: without the statement's answer there was no
    // COMMIT. The engine is asked now: another user may have changed it since the table was
    // read, and a table without transactions kept what the statement did.
    if (pendencia.emTransacao && !pendencia.respondido &&
        TabelaAberta::transacionalNoServidor(conexao_, pendencia.escrita.tabela))
        return Desfecho::NaoGravou;
    return conferirValores(pendencia);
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
            if (!valor.padrao)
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
