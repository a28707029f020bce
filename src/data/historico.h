#pragma once

#include "campo.h"
#include "valores.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <vector>

class Connection;

// The history of a cadastro's records, kept by the server itself: its table is versioned, every
// row replaced or deleted stays in a partition of its own (so that reading the records as they
// are now costs what it costs without history), and an invisible column, which a plain
// `SELECT *` of another tool does not show, holds who wrote each version: a trigger fills it on
// every INSERT and UPDATE, whoever sends them, with the login and computer that this program's
// links declare, or the account of a link that declares none.
namespace historico {

// The invisible column of who wrote a version. No field of the designer begins with "~" and is
// this name.
const QString& colunaDoAutor();
// What a link declares as its writer, for the column of who wrote.
QString autorDestaSessao();

// Whether the server keeps the cadastro's history, and why not when it does not.
struct Situacao {
    enum class Tipo {
        Guardado,     // every change is kept
        NaoGuardado,  // the server can keep it: the user is offered to turn it on
        Indisponivel  // the server cannot (a server without versioned tables)
    };
    Tipo tipo = Tipo::Indisponivel;
    QString motivo;  // for the user, when not kept
};
Situacao situacao(Connection& conexao, const QString& tabela);
// Turns the history on for an existing cadastro, with one change of its table; the records as
// they are now are its first versions, of an unknown writer.
void guardar(Connection& conexao, const QString& tabela);

// One version of a record: when it was written, until when it held, who wrote it, and the
// values of the fields of `campos` (the key among them).
struct Versao {
    QDateTime inicio;
    QDateTime fim;  // none: the record holds it now
    QString autor;  // empty: written before the history was kept
    BoundRow valores;
};
// Every version of the record whose key is `chave`, newest first.
std::vector<Versao> versoesDoRegistro(Connection& conexao, const QString& tabela,
                                      const std::vector<Campo>& campos, const QByteArray& chave);

// The records deleted and not brought back, each as its last version (whose writer is who
// deleted it), the most recently deleted first.
std::vector<Versao> excluidos(Connection& conexao, const QString& tabela,
                              const std::vector<Campo>& campos);
// Brings back the deleted records of `chaves` (all of them when empty), each under its own key
// with its last values, in one transaction: every one or none. A record brought back meanwhile
// by another user is left as it is, so that sending the same restore twice writes nothing twice.
// Returns how many came back.
qint64 restaurarExcluidos(Connection& conexao, const QString& tabela,
                          const std::vector<Campo>& campos, const std::vector<QByteArray>& chaves);

// The server's clock now, to the microsecond, on the link's server: the moments that a batch of
// writes began and ended, and that records are brought back to.
QString agora(Connection& conexao);

// What bringing records back to a moment did: how many came back, and how many were left as they
// are because another write changed them after `desde`.
struct Volta {
    qint64 voltaram = 0;
    qint64 alteradosDepois = 0;
    std::vector<QByteArray> chaves;  // the records brought back
};
// The keys of the records that this program's user wrote between `inicio` and `fim` (a batch's
// own writes, whatever statements sent them).
std::vector<QByteArray> escritosEntre(Connection& conexao, const QString& tabela,
                                      const std::vector<Campo>& campos, const QString& inicio,
                                      const QString& fim);
// Brings the records of `chaves` back to what they held at `momento`, in one transaction: a
// record that did not exist then is deleted, one deleted since comes back under its key, the
// others take their values of then. A record that any write changed after `desde` is left as it
// is.
Volta voltarAoMomento(Connection& conexao, const QString& tabela, const std::vector<Campo>& campos,
                      const std::vector<QByteArray>& chaves, const QString& momento,
                      const QString& desde);

// The versions that ended before `dias` days ago (all of them for 0 days), and their purge by
// the server; `limite` fixes the moment both are counted from, so that the purge removes only
// what was counted.
QString limiteDaRetencao(Connection& conexao, int dias);
qint64 versoesAntesDe(Connection& conexao, const QString& tabela, const QString& limite);
void apagarVersoesAntesDe(Connection& conexao, const QString& tabela, const QString& limite);

}  // namespace historico
