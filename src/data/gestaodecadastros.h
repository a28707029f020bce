#pragma once

#include "alteracaodetabela.h"
#include "esquema.h"
#include "estrutura.h"

#include <QHash>
#include <QStringList>
#include <functional>

class Connection;
class Espera;

// The cadastros of the database, as the windows that manage them see them: their names, and
// making, reading, changing, copying and dropping their tables. Long work goes on a link of its
// own behind `espera`; a failure raises DbError with what the user is told and the server said.
class GestaoDeCadastros {
public:
    explicit GestaoDeCadastros(Connection& conexao) : conexao_(conexao) {}

    // Where every question to the server is waited for; the long work of `alterar` and
    // `duplicar` waits behind the one it is given.
    void setEspera(Espera* espera) { espera_ = espera; }

    // Opens the link to the server, when it is not open, behind the wait: a server that does
    // not answer holds it until the connect time-out.
    void conectar();
    // The cadastros there are now, whoever made them.
    QStringList nomes();
    // The names as the user typed them, for the cadastros whose table keeps one.
    QHash<QString, QString> nomesDigitados();
    void criar(const QString& cadastro, const QList<CampoNovo>& campos,
               const QString& nomeDigitado = {});
    // Takes the cadastro out of the list, recoverable with its records and their history
    // under the name of a deleted cadastro, until it is brought back or deleted for good.
    void excluir(const QString& cadastro);
    // The tables of the cadastros deleted and recoverable.
    QStringList excluidos();
    void restaurarExcluido(const QString& tabela, const QString& cadastro);
    void apagarExcluido(const QString& tabela);

    // The structure to edit: the fields of a change that was interrupted get their names back
    // first.
    Estrutura estrutura(const QString& cadastro);
    std::optional<ValoresSemConversao> conferirConversao(const QString& cadastro,
                                                         const CampoExistente& campo,
                                                         TipoDeCampo para);
    std::optional<ValoresSemConversao> conferirObrigatorio(const QString& cadastro,
                                                           const QString& coluna);
    std::optional<ValoresSemConversao> conferirUnico(const QString& cadastro,
                                                     const QString& coluna);
    QStringList valoresDistintos(const QString& cadastro, const QString& coluna, int limite);
    qint64 contarPreenchidos(const QString& cadastro, const QString& coluna);
    AlteracaoFeita alterar(const AlteracaoPedida& pedida, Espera* espera);
    void duplicar(const QString& origem, const QString& copia, bool comRegistros, Espera* espera);

private:
    // Runs `passo` behind the wait; the user's Cancelar ends it with nothing changed.
    void noServidor(const std::function<void()>& passo);

    Connection& conexao_;
    Espera* espera_ = nullptr;
};
