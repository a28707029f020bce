/*
 * Joins the reading of a table, the memory of which table was read and the writing of its records
 * over one connection. ler fills aberta_, and reler, gravar and excluir work against it, raising
 * DbError when nothing is open.
 */
#include "tabelanobanco.h"

#include "connection.h"
#include "espera.h"

#include <QCoreApplication>

TabelaNoBanco::TabelaNoBanco(Connection& conexao) : conexao_(conexao) {}

LeituraDaTabela TabelaNoBanco::lerAguardando(const QString& tabela, TabelaAberta* anterior)
{
    // The awaited function returns nothing, so the result comes out through this optional; a wait
    // that ends without a reading has to leave by an exception, since the value is taken below
    // without a test.
    std::optional<LeituraDaTabela> lida;
    aguardarNoBanco(
        espera_, conexao_, [&] { lida.emplace(lerTabela(conexao_, tabela, anterior)); },
        QCoreApplication::translate("TableDataset", "A leitura do cadastro foi cancelada."));
    return std::move(*lida);
}

TabelaLida TabelaNoBanco::ler(const QString& tabela)
{
    // Closing first means that a failed or cancelled read leaves no table open, rather than the
    // earlier one.
    fechar();
    LeituraDaTabela lida = lerAguardando(tabela, nullptr);
    aberta_.emplace(std::move(lida.tabela));
    return std::move(lida.registros);
}

TabelaLida TabelaNoBanco::reler()
{
    TabelaAberta& aberta = exigirAberta();
    aberta.exigirConhecida();
    // Only the records are taken from the result; aberta_ is not replaced by the table just read.
    return std::move(lerAguardando(aberta.nome(), &aberta).registros);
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
    // A pending write can be resolved with no table open, in which case a null pointer is passed.
    return gravacao_.resolverPendente(aberta_ ? &*aberta_ : nullptr);
}
