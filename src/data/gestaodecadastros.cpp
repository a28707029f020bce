/*
 * Runs questions and changes about the database's tables as steps behind a wait, on one shared
 * connection. Most methods declare their result, hand noServidor a lambda that fills it by
 * reference, and return it once the wait is over. Deleting a cadastro renames its table to a name
 * that ehExcluido recognises, and that same test splits the server's table names into the live
 * list and the recoverable one. alterar and duplicar do not pass through noServidor: they hand on
 * the wait they are given.
 */
#include "gestaodecadastros.h"

#include "connection.h"
#include "dberror.h"
#include "espera.h"
#include "historico.h"
#include "nomes.h"

#include <QCoreApplication>
#include <QDateTime>

// The steps run here share one cancel message, which tells the user that nothing was changed; work
// that needs a wait of its own goes by alterar or duplicar instead.
void GestaoDeCadastros::noServidor(const std::function<void()>& passo)
{
    aguardarNoBanco(
        espera_, conexao_, passo,
        QCoreApplication::translate("GestaoDeCadastros", "Cancelado. Nada foi alterado."));
}

void GestaoDeCadastros::conectar()
{
    noServidor([&] { conexao_.open(); });
}

QStringList GestaoDeCadastros::nomes()
{
    QStringList nomes;
    noServidor([&] { nomes = conexao_.tableNames(); });
    nomes.removeIf(ehExcluido);
    return nomes;
}

QStringList GestaoDeCadastros::excluidos()
{
    QStringList nomes;
    noServidor([&] { nomes = conexao_.tableNames(); });
    // removeIf drops what the test matches, so the negation keeps exactly the names that nomes()
    // removes.
    nomes.removeIf([](const QString& nome) { return !ehExcluido(nome); });
    return nomes;
}

// The reverse of the rename in excluir. RENAME TABLE fails when the target exists, so a cadastro
// made meanwhile under the same name is not overwritten.
void GestaoDeCadastros::restaurarExcluido(const QString& tabela, const QString& cadastro)
{
    noServidor([&] {
        conexao_.execute(QStringLiteral("RENAME TABLE %1 TO %2")
                             .arg(TabelaDoCadastro(tabela), TabelaDoCadastro(cadastro)));
    });
}

// The caller must pass a table name as excluidos() lists it: the name goes on as given, without
// being tested by ehExcluido here.
void GestaoDeCadastros::apagarExcluido(const QString& tabela)
{
    noServidor([&] { ExcluirTabela(conexao_, tabela); });
}

QHash<QString, QString> GestaoDeCadastros::nomesDigitados()
{
    QHash<QString, QString> digitados;
    noServidor([&] {
        for (const BoundRow& linha : conexao_.select(
                 QStringLiteral("SELECT TABLE_NAME, TABLE_COMMENT FROM information_schema.TABLES "
                                "WHERE TABLE_SCHEMA = ? AND TABLE_COMMENT <> ''"),
                 {nomeDoBanco().toUtf8()})) {
            // A cell may be NULL, and both are dereferenced below, so such a row is skipped. A
            // table whose comment yields no typed name is left out as well: callers must expect
            // names missing from the hash.
            if (linha.size() < 2 || !linha[0] || !linha[1])
                continue;
            const QString nome = QString::fromUtf8(*linha[0]);
            const QString digitado = nomeDigitadoDaTabela(QString::fromUtf8(*linha[1]), nome);
            if (!digitado.isEmpty())
                digitados.insert(nome, digitado);
        }
    });
    return digitados;
}

void GestaoDeCadastros::criar(const QString& cadastro, const QList<CampoNovo>& campos,
                              const QString& nomeDigitado)
{
    noServidor([&] {
        CriarTabela(conexao_, cadastro, campos, nomeDigitado);
        // A new cadastro keeps its history from its first record, where the server can. The
        // cadastro stands without it when the server refuses (a user who may not make
        // triggers): its Histórico then says so, and offers it again.
        try {
            // The table must exist before its history is asked about, and guardar runs only when
            // the answer is NaoGuardado.
            if (historico::situacao(conexao_, cadastro).tipo ==
                historico::Situacao::Tipo::NaoGuardado)
                historico::guardar(conexao_, cadastro);
        } catch (const DbError& erro) {
            // A refusal is swallowed because the cadastro itself was made, but a lost link is no
            // refusal and still has to reach the caller.
            if (erro.connectionLost())
                throw;
        }
    });
}

void GestaoDeCadastros::excluir(const QString& cadastro)
{
    // One statement: the cadastro is in the list or among the deleted ones, never both or
    // neither.
    noServidor([&] {
        // The time of the deletion, in whole seconds, takes part in making the new name. If that
        // name were taken, the rename would fail rather than replace the table deleted earlier.
        conexao_.execute(QStringLiteral("RENAME TABLE %1 TO %2")
                             .arg(TabelaDoCadastro(cadastro),
                                  TabelaDoCadastro(nomeDeExcluido(
                                      cadastro, QDateTime::currentSecsSinceEpoch()))));
    });
}

Estrutura GestaoDeCadastros::estrutura(const QString& cadastro)
{
    Estrutura estrutura;
    noServidor([&] {
        // This must come before the reading, or the structure would show the names an interrupted
        // change left behind. Asking for the structure can therefore write to the table.
        RestaurarAlteracaoInterrompida(conexao_, cadastro);
        estrutura = LerEstrutura(conexao_, cadastro);
    });
    return estrutura;
}

std::optional<ValoresSemConversao> GestaoDeCadastros::conferirConversao(const QString& cadastro,
                                                                        const CampoExistente& campo,
                                                                        TipoDeCampo para)
{
    std::optional<ValoresSemConversao> sem;
    // The leading :: is needed: inside the class the plain name finds this method, which hides the
    // free function, and the call would not compile. The same holds for the four methods below.
    noServidor([&] { sem = ::conferirConversao(conexao_, cadastro, campo, para); });
    return sem;
}

std::optional<ValoresSemConversao> GestaoDeCadastros::conferirObrigatorio(const QString& cadastro,
                                                                          const QString& coluna)
{
    std::optional<ValoresSemConversao> sem;
    noServidor([&] { sem = ::conferirObrigatorio(conexao_, cadastro, coluna); });
    return sem;
}

std::optional<ValoresSemConversao> GestaoDeCadastros::conferirUnico(const QString& cadastro,
                                                                    const QString& coluna)
{
    std::optional<ValoresSemConversao> sem;
    noServidor([&] { sem = ::conferirUnico(conexao_, cadastro, coluna); });
    return sem;
}

QStringList GestaoDeCadastros::valoresDistintos(const QString& cadastro, const QString& coluna,
                                                int limite)
{
    QStringList valores;
    noServidor([&] { valores = ::valoresDistintos(conexao_, cadastro, coluna, limite); });
    return valores;
}

qint64 GestaoDeCadastros::contarPreenchidos(const QString& cadastro, const QString& coluna)
{
    qint64 preenchidos = 0;
    noServidor([&] { preenchidos = ::contarPreenchidos(conexao_, cadastro, coluna); });
    return preenchidos;
}

// Waits behind the `espera` of this call, not espera_, so the cancel message of noServidor plays
// no part here.
AlteracaoFeita GestaoDeCadastros::alterar(const AlteracaoPedida& pedida, Espera* espera)
{
    return AlterarTabela(conexao_, pedida, espera);
}

void GestaoDeCadastros::duplicar(const QString& origem, const QString& copia, bool comRegistros,
                                 Espera* espera)
{
    DuplicarTabela(conexao_, origem, copia, comRegistros, espera);
}
