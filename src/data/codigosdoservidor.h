#pragma once

#include "dberror.h"

// The server's and the client library's error codes that the program acts on, each read
// through a named question: no other file spells a code.
namespace codigo {

// The client library.
constexpr unsigned kSemServidorLocal = 2002;   // no local server on the socket
constexpr unsigned kSemServidorNaRede = 2003;  // nothing answers on host and port
constexpr unsigned kHostDesconhecido = 2005;
constexpr unsigned kServidorSumiu = 2006;
constexpr unsigned kLigacaoPerdida = 2013;
constexpr unsigned kFalhaDeTls = 2026;
// The server asked for an authentication method that the link does not allow (one that sends
// the password as typed, on a link without TLS).
constexpr unsigned kMetodoRecusado = 5010;
// The answer was not what the protocol or the statement asks for (also said of an answer that
// lacks a row, a column or a value the program reads).
constexpr unsigned kRespostaInesperada = 2027;

// The server.
constexpr unsigned kAcessoNegado = 1045;
// A node of a cluster that is not part of the cluster's working (Primary) component refuses
// every statement but SET and SHOW (and those that change nothing, on a link that allows dirty
// reads), before running it.
constexpr unsigned kForaDoCluster = 1047;
constexpr unsigned kBancoDesconhecido = 1049;
constexpr unsigned kTabelaDesconhecida = 1051;  // DROP TABLE of a table that is not there
constexpr unsigned kColunaDesconhecida = 1054;
constexpr unsigned kValorRepetido = 1062;    // a unique index already holds the value
constexpr unsigned kFioDesconhecido = 1094;  // KILL of a thread that is gone
// KILL refused: another user's thread, or on a cluster a structure change that every node runs
// at the same point and that only ends whole.
constexpr unsigned kEncerramentoNegado = 1095;
constexpr unsigned kRegistroGrandeDemais = 1118;
constexpr unsigned kTabelaInexistente = 1146;
constexpr unsigned kFalhaNoCommit = 1180;
constexpr unsigned kVariavelDesconhecida = 1193;
constexpr unsigned kSemPermissao = 1142;  // the user may not run this statement on the table
// A table's structure changed after the transaction's snapshot was taken: the table cannot be
// read as it was then.
constexpr unsigned kDefinicaoMudou = 1412;
constexpr unsigned kTravaEsgotada =
    1205;  // a lock (of a row, or of a table's structure) waited for too long
constexpr unsigned kConflitoDeCertificacao = 1213;  // a deadlock, or a cluster's crossed write
constexpr unsigned kLogBinarioDeComandos = 1665;    // a binary log of statements cannot record it
constexpr unsigned kConexaoEncerrada = 1927;        // the server killed the connection

}  // namespace codigo

// The link is gone: the server went away, the link broke or the server killed the connection.
inline bool ligacaoPerdida(unsigned codigoDoErro)
{
    return codigoDoErro == codigo::kServidorSumiu || codigoDoErro == codigo::kLigacaoPerdida ||
           codigoDoErro == codigo::kConexaoEncerrada;
}

// The statement named a column or a table that is not there (any more).
inline bool colunaOuTabelaSumiu(const DbError& erro)
{
    return erro.serverCode() == codigo::kColunaDesconhecida ||
           erro.serverCode() == codigo::kTabelaInexistente;
}

// Another write crossed this one: a deadlock, or on a cluster another node's write certified
// first. Nothing of the statement was kept.
// A unique index refused a value another row holds; the message quotes it ("Duplicate entry
// '52998224725' for key 'CPF'").
inline bool valorRepetido(const DbError& erro)
{
    return erro.serverCode() == codigo::kValorRepetido;
}

inline bool escritaCruzada(const DbError& erro)
{
    return erro.serverCode() == codigo::kConflitoDeCertificacao;
}

// The statement waited too long for a lock that another user's statement held; it was not run.
inline bool travaEsgotada(const DbError& erro)
{
    return erro.serverCode() == codigo::kTravaEsgotada;
}

// The binary log records statements, and cannot record this write (one that reads rows as
// committed): the server refused it before it wrote anything.
inline bool logBinarioDeComandos(const DbError& erro)
{
    return erro.serverCode() == codigo::kLogBinarioDeComandos;
}

// A row of the table would pass the server's limit on a row's size.
inline bool registroGrandeDemais(const DbError& erro)
{
    return erro.serverCode() == codigo::kRegistroGrandeDemais;
}

// The link was refused for its safety: TLS failed, or the server asked for the password as
// typed on a link without TLS. The user's text says what to change.
inline bool recusaPorSeguranca(const DbError& erro)
{
    return erro.serverCode() == codigo::kFalhaDeTls || erro.serverCode() == codigo::kMetodoRecusado;
}

// Nothing answered at the server's address: no server there, as opposed to one that refused.
inline bool semServidor(const DbError& erro)
{
    return erro.serverCode() == codigo::kSemServidorLocal ||
           erro.serverCode() == codigo::kSemServidorNaRede;
}

// A node cut off from the rest of its cluster refused the statement before running it.
inline bool recusadoForaDoCluster(const DbError& erro)
{
    return erro.serverCode() == codigo::kForaDoCluster;
}

// What a node also answers as it is being cut off from the rest of its cluster: a read's wait
// for the others given up (said as a lock wait), or a COMMIT that could not reach them. Both
// happen on a node that is well too: whether it is, is asked of it.
inline bool talvezForaDoCluster(const DbError& erro)
{
    return travaEsgotada(erro) || erro.serverCode() == codigo::kFalhaNoCommit;
}

// Nothing of the statement was kept: the server refused it before running it, or gave up
// waiting (for a lock, or on a cluster's node for the others) and undid it. A failed COMMIT is
// not one of these: the others may have received it.
inline bool nadaFoiFeito(const DbError& erro)
{
    return erro.notExecuted() || recusadoForaDoCluster(erro) || travaEsgotada(erro);
}
