#include "gravacaoemlote.h"

#include "codigosdoservidor.h"
#include "dberror.h"
#include "encerramento.h"
#include "identificador.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cstring>
#include <memory>

namespace {

// A statement takes at most 65 535 values, and the server refuses one larger than its packet
// size (16 MiB unless set otherwise): a statement ends at a thousand rows or 4 MiB of values.
constexpr int kLinhasPorComando = 1000;
constexpr int kValoresPorComando = 60000;
constexpr qsizetype kBytesPorComando = qsizetype(4) << 20;

DbError comTexto(const QString& texto, const DbError& erro)
{
    return DbError(texto, erro.serverMessage(), erro.serverCode(), erro.statement());
}

// The row of a statement of many rows that the server names in its refusal ("… at row 5"),
// from 0; nothing when it names none.
std::optional<int> linhaDaRecusa(const DbError& erro)
{
    static const QRegularExpression linha(QStringLiteral(" at row (\\d+)$"));
    const QRegularExpressionMatch achada = linha.match(erro.serverMessage());
    if (!achada.hasMatch() || achada.captured(1).toInt() < 1)
        return std::nullopt;
    return achada.captured(1).toInt() - 1;
}

// The value a unique index refused as repeated, as the server quotes it.
std::optional<QByteArray> valorDaRepeticao(const DbError& erro)
{
    static const QRegularExpression repetido(QStringLiteral("^Duplicate entry '(.*)' for key"));
    const QRegularExpressionMatch achada = repetido.match(erro.serverMessage());
    if (!valorRepetido(erro) || !achada.hasMatch())
        return std::nullopt;
    return achada.captured(1).toUtf8();
}

// The first row of the statement's `valores` (`porLinha` a row) that holds `valor`.
std::optional<int> linhaComValor(const std::vector<BoundValue>& valores, int porLinha,
                                 const QByteArray& valor)
{
    for (size_t i = 0; i < valores.size(); ++i)
        if (valores[i] && *valores[i] == valor)
            return int(i) / porLinha;
    return std::nullopt;
}

// The rows LOAD DATA is given at a time, as their text: a buffer of about this size.
constexpr qsizetype kBytesPorEnvio = qsizetype(256) << 10;

// A row's values as LOAD DATA reads them: a tab between values and a newline after the last,
// a backslash before each tab, newline, carriage return, backslash or NUL of a value, \N for no
// value.
void escreverLinha(QByteArray& saida, LinhasGuardadas::Leitura& leitura, int valores)
{
    for (int v = 0; v < valores; ++v) {
        if (v > 0)
            saida.append('\t');
        const std::optional<QByteArrayView> valor = leitura.proximo();
        if (!valor) {
            saida.append("\\N", 2);
            continue;
        }
        const char* p = valor->data();
        const char* const fim = p + valor->size();
        while (p < fim) {
            const char* q = p;
            while (q < fim && *q != '\t' && *q != '\n' && *q != '\r' && *q != '\\' && *q != '\0')
                ++q;
            saida.append(p, q - p);
            if (q == fim)
                break;
            saida.append('\\');
            saida.append(*q == '\t'   ? 't'
                         : *q == '\n' ? 'n'
                         : *q == '\r' ? 'r'
                         : *q == '\0' ? '0'
                                      : '\\');
            p = q + 1;
        }
    }
    saida.append('\n');
}

}  // namespace

GravacaoEmLote::GravacaoEmLote(Connection& conexao, Espera* espera, Textos textos)
    : ligacao_(conexao, LigacaoPropria::Leitura::SemLimite),
      todos_(conexao.settings()),
      espera_(espera),
      textos_(std::move(textos))
{
    ligacao_.conexao().aceitarCargas();
}

void GravacaoEmLote::emTransacao(const std::function<void(Connection&)>& passos,
                                 const std::function<bool(Connection&)>& gravada,
                                 Isolamento isolamento)
{
    Connection& conexao = ligacao_.conexao();
    ligacao_.aguardar(
        espera_,
        [&] {
            const OrigemDoComando origem =
                OrigemDoComando::daLigacao(conexao, Servidor::ler(conexao));
            emCluster_ = !origem.servidor.noCluster.isEmpty();
            // For the next transaction only; on a link made again in between, the session's.
            if (isolamento == Isolamento::LeituraConfirmada)
                conexao.execute(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
            conexao.execute(QStringLiteral("START TRANSACTION"));
            // Every statement on this link, or none: a link the server closed is not replaced,
            // since a new one would commit each statement on its own.
            conexao.pinLink(true);
            auto solta = qScopeGuard([&] { conexao.pinLink(false); });
            try {
                passos(conexao);
            } catch (const DbError& erro) {
                try {
                    conexao.execute(QStringLiteral("ROLLBACK"));
                } catch (const DbError&) {
                    // A link that broke ends its transaction on the server, which rolls it back.
                }
                throw comTexto(textoDaFalha(erro), erro);
            }
            try {
                conexao.execute(QStringLiteral("COMMIT"));
            } catch (const DbError& erro) {
                if (!erro.connectionLost() && !cancelado_)
                    throw comTexto(textos_.falhou, erro);
                // The server may have committed before the link broke or the cancel reached it:
                // it is asked, on a link of its own, never sent again.
                solta.dismiss();
                conexao.pinLink(false);
                conexao.close();
                bool estaLa = false;
                try {
                    Connection perguntando(todos_);
                    encerrarNaOrigem(perguntando, origem);
                    estaLa = gravada(perguntando);
                } catch (const DbError& aoPerguntar) {
                    throw comTexto(textos_.incerto, aoPerguntar);
                }
                if (!estaLa)
                    throw comTexto(cancelado_ ? textos_.cancelado : textos_.caiu, erro);
            }
        },
        cancelado_);
}

QString GravacaoEmLote::textoDaFalha(const DbError& erro) const
{
    if (cancelado_)
        return textos_.cancelado;
    // A refusal of the work itself already says what happened.
    if (erro.serverCode() == 0 && erro.serverMessage().isEmpty())
        return erro.userText();
    if (origemRecusada_ && !textos_.recusada.isEmpty())
        return textos_.recusada.arg(*origemRecusada_);
    return textos_.falhou;
}

int GravacaoEmLote::inserir(const QString& tabela, const QString& colunaChave,
                            const QStringList& colunas, const Linhas& linhas,
                            const std::function<void(int)>& progresso,
                            const std::function<void(Connection&)>& exigirEstrutura)
{
    std::optional<quint64> primeiraChave;
    int gravadas = 0;
    const auto passos = [&](Connection& conexao) {
        inserirNa(conexao, tabela, colunaChave, colunas, linhas, progresso, exigirEstrutura,
                  primeiraChave, gravadas);
    };
    const auto gravada = [&](Connection& conexao) {
        return primeiraChave &&
               !conexao
                    .select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                .arg(quoteIdentifier(tabela), quoteIdentifier(colunaChave)),
                            {QByteArray::number(*primeiraChave)})
                    .empty();
    };
    emTransacao(passos, gravada);
    return gravadas;
}

void GravacaoEmLote::inserirNa(Connection& conexao, const QString& tabela,
                               const QString& colunaChave, const QStringList& colunas,
                               const Linhas& linhas, const std::function<void(int)>& progresso,
                               const std::function<void(Connection&)>& exigirEstrutura,
                               std::optional<quint64>& primeiraChave, int& gravadas)
{
    QStringList nomes;
    for (const QString& coluna : colunas)
        nomes.append(quoteIdentifier(coluna));
    const int porLinha = linhas.colunas();
    const int porComando = std::max(1, std::min(kLinhasPorComando, kValoresPorComando / porLinha));
    const auto comandoDe = [&](int quantas) {
        const QString umaLinha = QLatin1Char('(') +
                                 QStringList(porLinha, QStringLiteral("?")).join(u',') +
                                 QLatin1Char(')');
        return QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                   .arg(quoteIdentifier(tabela), nomes.join(QStringLiteral(", "))) +
               QStringList(quantas, umaLinha).join(u',');
    };
    const int total = linhas.quantas();
    gravadas = 0;
    const auto emComandos = [&](Connection& conexao) {
        // The text of a full statement is read by the server once.
        const std::unique_ptr<Connection::Preparado> cheio =
            total >= porComando ? conexao.prepare(comandoDe(porComando)) : nullptr;
        std::vector<BoundValue> valores;
        LinhasGuardadas::Leitura leitura(linhas);
        while (gravadas < total) {
            if (cancelado_)
                throw DbError(textos_.cancelado);
            valores.clear();
            int nesta = 0;
            qsizetype bytes = 0;
            while (gravadas + nesta < total && nesta < porComando && bytes < kBytesPorComando) {
                for (int v = 0; v < porLinha; ++v) {
                    const std::optional<QByteArrayView> valor = leitura.proximo();
                    if (!valor) {
                        valores.emplace_back();
                        continue;
                    }
                    valores.emplace_back(QByteArray::fromRawData(valor->data(), valor->size()));
                    bytes += valor->size();
                }
                ++nesta;
            }
            try {
                if (nesta == porComando)
                    cheio->execute(valores);
                else
                    conexao.execute(comandoDe(nesta), valores);
            } catch (const DbError& erro) {
                // A refusal may come of another user's change of the columns: said as that.
                if (exigirEstrutura && !erro.connectionLost() && !cancelado_)
                    exigirEstrutura(conexao);
                std::optional<int> linha = linhaDaRecusa(erro);
                // A repeated value is not told by its row: the row is the first that holds it.
                if (const auto repetido = valorDaRepeticao(erro); !linha && repetido)
                    linha = linhaComValor(valores, porLinha, *repetido);
                if (linha && *linha < nesta)
                    origemRecusada_ = linhas.origem(gravadas + *linha);
                throw;
            }
            if (!primeiraChave)
                primeiraChave = conexao.lastInsertId();
            gravadas += nesta;
            if (progresso)
                progresso(gravadas);
        }
    };
    if (exigirEstrutura)
        exigirEstrutura(conexao);
    // A cluster's node may commit a LOAD DATA in parts as it replicates it, and the key a
    // lost COMMIT is asked by must be one the server gave: there, rows go in statements of
    // their own.
    const bool porCarga =
        total > 0 && !emCluster_ && !colunas.contains(colunaChave, Qt::CaseInsensitive);
    if (porCarga && carregar(conexao, tabela, nomes, linhas, progresso)) {
        gravadas = total;
        // A LOAD DATA's answer carries no key; the session still knows its first.
        primeiraChave = conexao.select(QStringLiteral("SELECT LAST_INSERT_ID()"), {})
                            .at(0)
                            .at(0)
                            ->toULongLong();
    } else
        emComandos(conexao);
    if (exigirEstrutura)
        exigirEstrutura(conexao);
}

bool GravacaoEmLote::carregar(Connection& conexao, const QString& tabela, const QStringList& nomes,
                              const Linhas& linhas, const std::function<void(int)>& progresso)
{
    // The name the statement gives its file, which is never on disk: the link serves it from
    // memory, and refuses the server any other.
    const QByteArray arquivo =
        "carga-" + QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    const QString sql =
        QStringLiteral(
            "LOAD DATA LOCAL INFILE '%1' INTO TABLE %2 CHARACTER SET utf8mb4 FIELDS "
            "TERMINATED BY X'09' ESCAPED BY X'5C' LINES TERMINATED BY X'0A' (%3)")
            .arg(QLatin1String(arquivo), quoteIdentifier(tabela), nomes.join(QStringLiteral(", ")));
    const int total = linhas.quantas();
    LinhasGuardadas::Leitura leitura(linhas);
    int escritas = 0;
    QByteArray pendente;
    qsizetype enviado = 0;
    const std::function<int(char*, unsigned)> ler = [&](char* destino, unsigned espaco) {
        if (cancelado_)
            return -1;
        try {
            if (enviado == pendente.size()) {
                pendente.clear();
                enviado = 0;
                while (escritas < total && pendente.size() < kBytesPorEnvio) {
                    escreverLinha(pendente, leitura, linhas.colunas());
                    ++escritas;
                }
                if (progresso)
                    progresso(escritas);
            }
        } catch (...) {
            return -1;  // nothing may unwind through the client library
        }
        const auto n = std::min<qsizetype>(qsizetype(espaco), pendente.size() - enviado);
        std::memcpy(destino, pendente.constData() + enviado, size_t(n));
        enviado += n;
        return int(n);
    };
    // A server that skips a row (a repeated key) or changes a value (a text too long, a number
    // out of range) only warns of it in a LOAD DATA: the rows are then put as statements of
    // their own, which refuse them as they always have, naming the row.
    conexao.execute(QStringLiteral("SAVEPOINT carga"));
    // The key asked for after a lost COMMIT is the first this LOAD DATA made, or none: never
    // one an earlier statement of the link made.
    conexao.execute(QStringLiteral("SELECT LAST_INSERT_ID(0)"));
    try {
        const Connection::Carga carga = conexao.carregar(sql, arquivo, ler);
        if (carga.linhas == quint64(total) && carga.avisos == 0)
            return true;
    } catch (const DbError& erro) {
        // A server that takes no LOAD DATA from its clients refuses it.
        if (erro.connectionLost() || cancelado_)
            throw;
    }
    conexao.execute(QStringLiteral("ROLLBACK TO SAVEPOINT carga"));
    return false;
}

void GravacaoEmLote::copiar(const QString& origem, const QString& copia, const QStringList& colunas)
{
    QStringList nomes;
    for (const QString& coluna : colunas)
        nomes.append(quoteIdentifier(coluna));
    const QString lista = nomes.join(QStringLiteral(", "));
    const auto copiarLinhas = [&](Connection& conexao) {
        conexao.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                            .arg(quoteIdentifier(copia), lista, quoteIdentifier(origem)));
    };
    const auto gravada = [&](Connection& conexao) {
        return !conexao
                    .select(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoteIdentifier(copia)),
                            {})
                    .empty();
    };
    try {
        // Repeatable reads would hold every row read until the COMMIT, and other users' saves
        // of them would wait as long; one statement read as committed still reads one
        // snapshot of the table.
        emTransacao(copiarLinhas, gravada, Isolamento::LeituraConfirmada);
    } catch (const DbError& erro) {
        if (!logBinarioDeComandos(erro) || cancelado_)
            throw;
        // A binary log of statements cannot record such a copy, and nothing of it was written:
        // it is made holding the rows it reads.
        emTransacao(copiarLinhas, gravada);
    }
}
