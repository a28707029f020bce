#include "tabelanobanco.h"

#include "connection.h"
#include "leituradatabela.h"

#include <QCoreApplication>

TabelaNoBanco::TabelaNoBanco(Connection& conexao) : conexao_(conexao) {}

TabelaLida TabelaNoBanco::ler(const QString& tabela)
{
    fechar();
    LeituraDaTabela lida = lerTabela(conexao_, tabela);
    aberta_.emplace(std::move(lida.tabela));
    return std::move(lida.registros);
}

TabelaLida TabelaNoBanco::reler()
{
    TabelaAberta& aberta = exigirAberta();
    aberta.exigirConhecida();
    return std::move(lerTabela(conexao_, aberta.nome(), &aberta).registros);
}

void TabelaNoBanco::fechar()
{
    aberta_.reset();
    gravacao_.esquecerRegistros();
}

void TabelaNoBanco::exigirMesmaEstrutura() const
{
    if (aberta_)
        aberta_->exigirConhecida();
}

TabelaAberta& TabelaNoBanco::exigirAberta()
{
    if (!aberta_)
        throw DbError(QCoreApplication::translate("TableDataset", "O cadastro não está aberto."));
    return *aberta_;
}

FonteDeRegistros::Desfecho TabelaNoBanco::gravar(RegistroEmGravacao& registro)
{
    return gravacao_.gravar(exigirAberta(), registro);
}

void TabelaNoBanco::excluir(RegistroEmGravacao& registro)
{
    gravacao_.excluir(exigirAberta(), registro);
}

std::optional<PendenteResolvido> TabelaNoBanco::resolverPendente()
{
    return gravacao_.resolverPendente(aberta_ ? &*aberta_ : nullptr);
}
