#pragma once

#include "alteracaodetabela.h"
#include "esquema.h"
#include "estrutura.h"

#include <QStringList>

class Connection;
class Espera;

// The cadastros of the database, as the windows that manage them see them: their names, and
// making, reading, changing, copying and dropping their tables. Long work goes on a link of its
// own behind `espera`; a failure raises DbError with what the user is told and the server said.
class GestaoDeCadastros {
public:
    explicit GestaoDeCadastros(Connection& conexao) : conexao_(conexao) {}

    // The cadastros there are now, whoever made them.
    QStringList nomes();
    void criar(const QString& cadastro, const QList<CampoNovo>& campos);
    void excluir(const QString& cadastro);

    // The structure to edit: the fields of a change that was interrupted get their names back
    // first.
    Estrutura estrutura(const QString& cadastro);
    std::optional<ValoresSemConversao> conferirConversao(const QString& cadastro,
                                                         const CampoExistente& campo,
                                                         TipoDeCampo para);
    qint64 contarPreenchidos(const QString& cadastro, const QString& coluna);
    void alterar(const AlteracaoPedida& pedida, Espera* espera);
    void duplicar(const QString& origem, const QString& copia, bool comRegistros, Espera* espera);

private:
    Connection& conexao_;
};
