#pragma once

#include "dberror.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Connection;

// Raised when the table is no longer the one whose records were read: another client changed
// its columns, or dropped it and made another under the same name.
class EstruturaAlterada : public DbError {
public:
    explicit EstruturaAlterada(const QString& tabela);
};

// The table whose records are held, as it was when they were read: its name, its columns (name
// and declared type), its creation time, which a change of its columns or its making again
// renews, and its engine. Once another client is found to have changed it, nothing more is
// written into it: controls bound to the fields as they were would put values in the wrong
// columns.
class TabelaAberta {
public:
    TabelaAberta(QString nome, QStringList colunas, QByteArray criacao, bool transacional);

    const QString& nome() const { return nome_; }
    const QStringList& colunas() const { return colunas_; }
    // The table's engine has transactions (as its records were read).
    bool transacional() const { return transacional_; }

    // Raises EstruturaAlterada once the table was found changed.
    void exigirConhecida() const;
    // Asks the server whether the table is still this one; raises EstruturaAlterada when not.
    void exigirMesma(Connection& conexao);
    // The same table, read again: raises EstruturaAlterada when its columns or its creation
    // differ from these.
    void exigirColunas(const QStringList& colunas);
    void exigirIgual(const TabelaAberta& relida);

    // The identity of a table as it stands: empty when the table does not exist.
    static QByteArray criacaoNoServidor(Connection& conexao, const QString& tabela);
    // Whether the table's engine, as it stands, has transactions.
    static bool transacionalNoServidor(Connection& conexao, const QString& tabela);
    static bool motorTransacional(const QByteArray& motor);

private:
    [[noreturn]] void alterada();

    QString nome_;
    QStringList colunas_;
    QByteArray criacao_;
    bool transacional_;
    bool alterada_ = false;
};
