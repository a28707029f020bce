#pragma once

#include "ligacaopropria.h"
#include "linhasguardadas.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class DbError;
class Espera;

// Many rows written in one transaction on a link of its own, all of them or none: an import,
// a copy. A COMMIT whose answer was lost (or that a cancel reached) is never sent again: the
// statement is ended on the server that ran it, by the rules of a single write (the server run,
// its host and port, a cluster's other nodes), and that server is asked whether the rows are
// there.
class GravacaoEmLote {
public:
    using Linhas = LinhasGuardadas;

    // What the user is told, in the words of the work being done.
    struct Textos {
        QString falhou;     // nothing was written
        QString recusada;   // the same, the server refused a row: %1 is its origin (or empty)
        QString cancelado;  // the user cancelled, and nothing was written
        QString caiu;       // the link broke, and nothing was written
        QString incerto;    // it cannot be known whether it was written
    };

    // Waits behind `espera` on a link to the server that `conexao` reaches.
    GravacaoEmLote(Connection& conexao, Espera* espera, Textos textos);

    // Inserts the rows into the table's `colunas`, in statements of many rows, a full one
    // prepared once. `progresso` is told the rows written so far (from the waiting thread);
    // `exigirEstrutura`, when given, checks the table on the transaction's link (before the
    // first row, when the server refuses one, and once all are in, before the COMMIT) and may
    // refuse the rows by raising DbError, whose text is then what the user is told.
    // `colunaChave` tells, after a lost COMMIT, whether the first row written is there.
    // Returns the rows written; raises DbError with one of the texts.
    int inserir(const QString& tabela, const QString& colunaChave, const QStringList& colunas,
                const Linhas& linhas, const std::function<void(int feitas)>& progresso,
                const std::function<void(Connection&)>& exigirEstrutura = {});
    // Copies every row of `origem` into `copia`, column by column of `colunas`: a column that
    // another user renamed meanwhile fails the copy, never lands in another. The rows are read
    // as committed when the copy starts, without holding them: other users' saves go on.
    void copiar(const QString& origem, const QString& copia, const QStringList& colunas);

    // The user cancelled (an error raised then carries `textos.cancelado`).
    bool cancelado() const { return cancelado_; }

    // How the transaction reads rows: as the session does (the server's default, repeatable
    // reads that hold what they read), or as committed, without holding them.
    enum class Isolamento { DaSessao, LeituraConfirmada };

    // Runs `passos` in one transaction; `gravada` asks, once a COMMIT's answer was lost,
    // whether its rows are there. For work of several kinds of statements in one transaction.
    void emTransacao(const std::function<void(Connection&)>& passos,
                     const std::function<bool(Connection&)>& gravada,
                     Isolamento isolamento = Isolamento::DaSessao);
    // The inserting of `inserir`, inside a transaction of `emTransacao`: `primeiraChave` gets
    // the key of the first row written, `gravadas` counts the rows.
    void inserirNa(Connection& conexao, const QString& tabela, const QString& colunaChave,
                   const QStringList& colunas, const Linhas& linhas,
                   const std::function<void(int feitas)>& progresso,
                   const std::function<void(Connection&)>& exigirEstrutura,
                   std::optional<quint64>& primeiraChave, int& gravadas);

private:
    // Puts every row into the table's `nomes` (quoted) as one LOAD DATA, streamed from memory;
    // false, with nothing of it left, when the server refused it or did not take every row as
    // it was given.
    bool carregar(Connection& conexao, const QString& tabela, const QStringList& nomes,
                  const Linhas& linhas, const std::function<void(int)>& progresso);
    // What the user is told of a failure that left nothing written.
    QString textoDaFalha(const DbError& erro) const;

    LigacaoPropria ligacao_;
    // The program's own settings, every node of a cluster among them: a lost COMMIT is asked
    // of whichever answers, when its own node no longer does.
    ConnectionSettings todos_;
    Espera* espera_;
    Textos textos_;
    std::atomic<bool> cancelado_ = false;
    bool emCluster_ = false;  // the server is a node of a cluster
    // The origin of the row the server refused, when it said which.
    std::optional<int> origemRecusada_;
};
