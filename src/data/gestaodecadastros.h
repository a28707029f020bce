#pragma once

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

    Estrutura estrutura(const QString& cadastro);
    std::optional<ValoresSemConversao> conferirConversao(const QString& cadastro,
                                                         const CampoExistente& campo,
                                                         TipoDeCampo para);
    qint64 contarPreenchidos(const QString& cadastro, const QString& coluna);
    void alterar(const QString& cadastro, const QString& comando, const Estrutura& antes,
                 const QList<Retipo>& retipos, Espera* espera);
    void duplicar(const QString& origem, const QString& copia, bool comRegistros, Espera* espera);

private:
    Connection& conexao_;
};
