#include "gestaodecadastros.h"

#include "connection.h"

QStringList GestaoDeCadastros::nomes()
{
    return conexao_.tableNames();
}

void GestaoDeCadastros::criar(const QString& cadastro, const QList<CampoNovo>& campos)
{
    CriarTabela(conexao_, cadastro, campos);
}

void GestaoDeCadastros::excluir(const QString& cadastro)
{
    ExcluirTabela(conexao_, cadastro);
}

Estrutura GestaoDeCadastros::estrutura(const QString& cadastro)
{
    RestaurarAlteracaoInterrompida(conexao_, cadastro);
    return LerEstrutura(conexao_, cadastro);
}

std::optional<ValoresSemConversao> GestaoDeCadastros::conferirConversao(const QString& cadastro,
                                                                        const CampoExistente& campo,
                                                                        TipoDeCampo para)
{
    return ::conferirConversao(conexao_, cadastro, campo, para);
}

qint64 GestaoDeCadastros::contarPreenchidos(const QString& cadastro, const QString& coluna)
{
    return ::contarPreenchidos(conexao_, cadastro, coluna);
}

void GestaoDeCadastros::alterar(const AlteracaoPedida& pedida, Espera* espera)
{
    AlterarTabela(conexao_, pedida, espera);
}

void GestaoDeCadastros::duplicar(const QString& origem, const QString& copia, bool comRegistros,
                                 Espera* espera)
{
    DuplicarTabela(conexao_, origem, copia, comRegistros, espera);
}
