#pragma once

#include "connection.h"
#include "dberror.h"
#include "encerramento.h"
#include "tipodecampo.h"

#include <QCoreApplication>
#include <atomic>
#include <optional>
#include <vector>

class Espera;

// A value that a row holds once written, and how the server compares it with what it stores.
struct ValorEsperado {
    QString coluna;
    BoundValue valor;  // none: NULL
    Comparacao comparacao = Comparacao::Texto;
    bool padrao = false;  // the column's default: a column that an INSERT left out
};

// One INSERT, UPDATE or DELETE of one row of one table, the row found by a one-column key.
struct Escrita {
    enum class Tipo { Inclusao, Alteracao, Exclusao };
    Tipo tipo = Tipo::Alteracao;
    QString tabela;
    QString comando;  // with a `?` for each of `parametros`
    std::vector<BoundValue> parametros;
    QString colunaChave;
    // The key the row has once written: of the row changed (the new one, if the user changed
    // it) or deleted; of a new row when the user typed it.
    BoundValue chave;
    // Sent first, with the same `parametros`, in the same transaction when the table has them:
    // a DELETE of a record whose history is kept writes who deletes it to its last version.
    QString marca;
    // What the row holds once written, compared to learn whether it was (the key aside).
    std::vector<ValorEsperado> depois;
    // The table's engine had transactions when it was read: an INSERT then runs inside one, and
    // otherwise the highest key is read first. Which engine it really was is asked only when
    // an answer is lost.
    bool transacional = true;
};

// What a write did: the rows it matched and the key of its row (a new row's key included).
struct Gravacao {
    quint64 linhas = 0;
    QByteArray chave;
};

// Sends writes so that each lands at most once and is never reported saved when it is not,
// whatever happens to the link. A write whose answer is lost is ended on the server that ran it
// (KILL of the connection that ran it, and only while that server still runs: after a restart
// the id may be another user's, and on another node of a cluster it is another connection) and
// the server is asked what it holds. When that cannot be learnt, the write is kept pending: no
// other write is sent until it is resolved, and resolving it asks the server again instead of
// sending it again.
class Gravador {
    Q_DECLARE_TR_FUNCTIONS(Gravador)
public:
    explicit Gravador(Connection& conexao);
    ~Gravador();
    Gravador(const Gravador&) = delete;
    Gravador& operator=(const Gravador&) = delete;

    // Where a held statement is waited for; none: on the caller's thread.
    void setEspera(Espera* espera) { espera_ = espera; }

    // Sends one write. Raises DbError when the server refused it or it was not written, and
    // DbError that names the pending write when it cannot be known whether it was written.
    Gravacao gravar(const Escrita& escrita);

    bool temPendente() const { return pendente_.has_value(); }
    // Learns what became of the pending write: what it did when it was written, nothing when
    // it was not; either way it is no longer pending. Raises DbError while it still cannot be
    // known, and it stays pending.
    std::optional<Gravacao> resolverPendente();
    // The user gave up the record whose write is pending: whatever the server holds stays.
    void esquecerPendente() { pendente_.reset(); }

    // A condition, for a statement's WHERE, true when the row holds the value (NULL-safe); it
    // takes the value as a `?`, but for the column's default.
    static QString condicao(const ValorEsperado& valor);

private:
    enum class Desfecho { Gravou, NaoGravou, Incerto };

    // What is known of a write whose answer was lost.
    struct Pendencia {
        Escrita escrita;
        OrigemDoComando origem;  // where it ran
        bool emTransacao = false;
        bool respondido = false;  // the server answered the statement (not its COMMIT)
        BoundValue maiorChaveAntes;
        QByteArray chave;      // the row's key, when known
        bool ambiguo = false;  // another row holds the same values
    };

    Pendencia novaPendencia(const Escrita& escrita) const;
    // What the write needs to know first, on the link it will run on.
    void prepararEnvio(Pendencia& pendencia);
    void executar(Pendencia& pendencia, quint64& linhas);
    // On the waiting thread: the write, prepared and sent; a failure the server answered is
    // undone.
    void enviar(Pendencia& pendencia, const std::atomic<bool>& cancelado, quint64& linhas);
    void desfazer(const Pendencia& pendencia);
    // What became of a write whose answer was lost, asked behind the wait (Incerto when the
    // user gave up waiting).
    Desfecho perguntarDesfecho(Pendencia& pendencia);
    Desfecho desfechoDe(Pendencia& pendencia);
    Desfecho conferirValores(Pendencia& pendencia);
    const Servidor& servidorAtual();
    QString textoIncerto(const Pendencia& pendencia, bool aindaSemResposta) const;

    Connection& conexao_;
    Espera* espera_ = nullptr;
    std::optional<Pendencia> pendente_;
    // The server that the link reaches, read once per link.
    quint64 linkDoServidor_ = 0;
    Servidor servidor_;
};
