/*
 * Tests a server in one pass: a connection local to the test is opened, the version is read, and
 * information_schema is asked about the program's database and the right to create tables. A
 * DbError from any of these steps is raised again with a text the user can act on, so the caller
 * gets either a complete result or an exception.
 */
#include "testedeconexao.h"

#include "codigosdoservidor.h"
#include "connection.h"
#include "dberror.h"

#include <QCoreApplication>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(TesteDeConexao)
};

// The client library's and the server's codes, told as the user can act on them.
QString motivo(const DbError& erro, const ConnectionSettings& settings)
{
    switch (erro.serverCode()) {
        case codigo::kHostDesconhecido:
            return Textos::tr("O servidor %1 não foi encontrado na rede. Confira o nome.")
                .arg(settings.host);
        case codigo::kSemServidorLocal:
        case codigo::kSemServidorNaRede:
            return Textos::tr(
                       "Nenhum servidor de banco de dados respondeu em %1, porta %2: ele está "
                       "desligado, a porta está errada ou um firewall bloqueia a conexão.")
                .arg(settings.host)
                .arg(settings.port);
        case codigo::kAcessoNegado:
            return Textos::tr("O servidor recusou o usuário ou a senha.");
        case codigo::kLigacaoPerdida:
            return Textos::tr("O servidor não respondeu a tempo.");
        // These errors keep the text they were raised with; the other codes get a new one here.
        case codigo::kFalhaDeTls:
        case codigo::kMetodoRecusado:
        case codigo::kRespostaInesperada:
            return erro.userText();
        default:
            return Textos::tr("Não foi possível conectar ao servidor.");
    }
}

// The query must hold exactly one placeholder, which takes the database name, and must return a
// row, since front() needs one. Both callers compare counts with 0 in a single expression, so one
// row comes back, holding "1" or "0".
bool verdadeiro(Connection& conexao, const QString& consulta)
{
    return conexao.select(consulta, {nomeDoBanco().toUtf8()}).front().valor(0) == "1";
}

}  // namespace

ResultadoDoTeste testarConexao(ConnectionSettings settings)
{
    settings.database.clear();  // the database itself may be missing: that is a finding
    ResultadoDoTeste resultado;
    try {
        Connection conexao(settings);
        conexao.open();
        resultado.versao = QString::fromUtf8(
            conexao.select(QStringLiteral("SELECT VERSION()"), {}).front().valor(0));
        resultado.temBanco = verdadeiro(
            conexao, QStringLiteral("SELECT COUNT(*) > 0 FROM information_schema.SCHEMATA WHERE "
                                    "SCHEMA_NAME = ?"));
        // Granted on every database, or on the program's by a pattern that matches it.
        resultado.podeCriarTabelas = verdadeiro(
            conexao,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM information_schema.USER_PRIVILEGES WHERE "
                           "PRIVILEGE_TYPE = 'CREATE') + (SELECT COUNT(*) FROM "
                           "information_schema.SCHEMA_PRIVILEGES WHERE PRIVILEGE_TYPE = 'CREATE' "
                           "AND ? LIKE TABLE_SCHEMA) > 0"));
    } catch (const DbError& erro) {
        // Only the user text is replaced; the server's message, code and statement travel on
        // unchanged for whoever needs the details.
        throw DbError(motivo(erro, settings), erro.serverMessage(), erro.serverCode(),
                      erro.statement());
    }
    return resultado;
}
