#pragma once

#include "dberror.h"
#include "valores.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Connection;

// A column of a table: its name, its declared type and its comment (where the program keeps
// the field's marker), as the server lists them.
struct ColunaDaTabela {
    QString nome;
    QString tipo;
    QString comentario;
    bool operator==(const ColunaDaTabela&) const = default;
};
using ColunasDaTabela = std::vector<ColunaDaTabela>;

// Raised when the table is no longer the one whose records were read: another client changed
// its columns, or dropped it and made another under the same name.
class EstruturaAlterada : public DbError {
public:
    explicit EstruturaAlterada(const QString& tabela);
};

// The identity of a table as the server names it: its creation time, which any change of its
// columns or its making again renews, in whole seconds. It tells every later change apart only
// once the server's clock has left the second it names (`firme`): until then, a second change
// within that second would carry the same time.
struct IdentidadeDaTabela {
    BoundValue criacao;  // none: the engine keeps no time
    bool firme = false;
};

// The table whose records are held, as it was when they were read: its name, its columns (name
// and declared type), its identity and its engine. Once another client is found to have changed
// it, nothing more is written into it: controls bound to the fields as they were would put
// values in the wrong columns, and a value typed for one type would be stored as another.
class TabelaAberta {
public:
    TabelaAberta(QString nome, ColunasDaTabela colunas, IdentidadeDaTabela identidade,
                 bool transacional);

    const QString& nome() const { return nome_; }
    const ColunasDaTabela& colunas() const { return colunas_; }
    // The table's engine has transactions (as its records were read).
    bool transacional() const { return transacional_; }
    // The server kept the history of its records when it was read: who deletes one is then
    // written to its last version.
    bool comHistorico() const { return comHistorico_; }
    void setComHistorico(bool com) { comHistorico_ = com; }

    // The identity as read, which a write is sent under.
    const IdentidadeDaTabela& identidade() const { return identidade_; }
    // A condition, for the WHERE of a statement on the table, true only while the table has
    // `identidade` and its columns `usadas` are as they were read: evaluated by the statement
    // itself, with the table held for it, so that no change can come between it and the write.
    // Its values are added to `parametros`.
    QString condicaoDeIdentidade(const IdentidadeDaTabela& identidade, const QStringList& usadas,
                                 std::vector<BoundValue>& parametros) const;
    // After a write sent under `enviada` found no row: the table's identity now, when it changed
    // only in columns other than `usadas` (another user added a column, or retyped one the write
    // does not name), to send it again under; nothing when the table did not change. Raises
    // EstruturaAlterada when one of `usadas` is no longer as it was read, or the table is gone.
    std::optional<IdentidadeDaTabela> novaIdentidade(Connection& conexao,
                                                     const IdentidadeDaTabela& enviada,
                                                     const QStringList& usadas);

    // Raises EstruturaAlterada once the table was found changed.
    void exigirConhecida() const;
    // Asks the server whether the table is still this one, by its identity and its columns;
    // raises EstruturaAlterada when not.
    void exigirMesma(Connection& conexao);
    // The same table, read again: raises EstruturaAlterada when its columns or its identity
    // differ from these.
    void exigirColunas(const ColunasDaTabela& colunas);
    void exigirIgual(const TabelaAberta& relida);

    // The columns of a table as they stand, in its order.
    static ColunasDaTabela colunasNoServidor(Connection& conexao, const QString& tabela);
    // The identity of a table as it stands; nothing when the table does not exist.
    static std::optional<IdentidadeDaTabela> identidadeNoServidor(Connection& conexao,
                                                                  const QString& tabela);
    // `lida`, read with the columns `colunas`, made firm: once the server's clock has left its
    // second, asked again with the columns, no change can have come between that the identity
    // would not tell. Waits up to about a second; nothing when the table changed meanwhile. An
    // engine that keeps no time gives an identity that never gets firm.
    static std::optional<IdentidadeDaTabela> firmar(Connection& conexao, const QString& tabela,
                                                    const IdentidadeDaTabela& lida,
                                                    const ColunasDaTabela& colunas);
    // Whether the table's engine, as it stands, has transactions.
    static bool transacionalNoServidor(Connection& conexao, const QString& tabela);
    static bool motorTransacional(const QByteArray& motor);

private:
    [[noreturn]] void alterada();
    // Raises EstruturaAlterada when one of `usadas` is not in `colunas` as it was read.
    void exigirUsadas(const ColunasDaTabela& colunas, const QStringList& usadas);

    QString nome_;
    ColunasDaTabela colunas_;
    IdentidadeDaTabela identidade_;
    bool transacional_;
    bool comHistorico_ = false;
    bool alterada_ = false;
};
