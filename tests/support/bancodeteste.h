#pragma once

#include "configuracao.h"
#include "connection.h"
#include "dberror.h"
#include "identificador.h"

#include <QTest>
#include <functional>

// The test server, as ./scripts/test exports it.
inline ConnectionSettings configuracaoDeTeste()
{
    return Configuracao::carregar().banco;
}

// Runs a database step; on failure the test stops with the server's message and the statement.
#define VERIFICA_BD(passo)                                                                         \
    do {                                                                                           \
        try {                                                                                      \
            passo;                                                                                 \
        } catch (const DbError& erro_) {                                                           \
            QFAIL(                                                                                 \
                qPrintable(QStringLiteral("%1\n%2\n%3")                                            \
                               .arg(erro_.userText(), erro_.serverMessage(), erro_.statement()))); \
        }                                                                                          \
    } while (false)

// Drops every table of the test database, so that each test starts from an empty one.
inline void esvaziarBanco(Connection& conexao)
{
    for (const QString& tabela : conexao.tableNames())
        conexao.execute(QStringLiteral("DROP TABLE ") + quoteIdentifier(tabela));
}

// The user's text of the data error that `acao` raised; empty when it raised none.
inline QString textoDoErro(const std::function<void()>& acao)
{
    try {
        acao();
    } catch (const DbError& erro) {
        return erro.userText();
    }
    return {};
}
