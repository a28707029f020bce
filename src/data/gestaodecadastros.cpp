#include "gestaodecadastros.h"

#include "connection.h"
#include "dberror.h"
#include "espera.h"

#include <QCoreApplication>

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
    return nomes;
}

void GestaoDeCadastros::criar(const QString& cadastro, const QList<CampoNovo>& campos)
{
    noServidor([&] { CriarTabela(conexao_, cadastro, campos); });
}

void GestaoDeCadastros::excluir(const QString& cadastro)
{
    noServidor([&] { ExcluirTabela(conexao_, cadastro); });
}

Estrutura GestaoDeCadastros::estrutura(const QString& cadastro)
{
    Estrutura estrutura;
    noServidor([&] {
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
    noServidor([&] { sem = ::conferirConversao(conexao_, cadastro, campo, para); });
    return sem;
}

qint64 GestaoDeCadastros::contarPreenchidos(const QString& cadastro, const QString& coluna)
{
    qint64 preenchidos = 0;
    noServidor([&] { preenchidos = ::contarPreenchidos(conexao_, cadastro, coluna); });
    return preenchidos;
}

AlteracaoFeita GestaoDeCadastros::alterar(const AlteracaoPedida& pedida, Espera* espera)
{
    return AlterarTabela(conexao_, pedida, espera);
}

void GestaoDeCadastros::duplicar(const QString& origem, const QString& copia, bool comRegistros,
                                 Espera* espera)
{
    DuplicarTabela(conexao_, origem, copia, comRegistros, espera);
}
