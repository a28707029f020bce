#pragma once

#include "fontederegistros.h"
#include "gravacaoderegistros.h"
#include "leituradatabela.h"
#include "tabelaaberta.h"

#include <optional>

class Connection;
class Espera;

// A table of the server as the source of the records in memory: it reads the table, remembers
// which table it read, and writes its records through GravacaoDeRegistros.
class TabelaNoBanco : public FonteDeRegistros {
public:
    explicit TabelaNoBanco(Connection& conexao);

    // Where every statement is waited for: the table's reading as well as its writes.
    void setEspera(Espera* espera)
    {
        espera_ = espera;
        gravacao_.setEspera(espera);
    }
    void setResolvedorDeConflito(ResolvedorDeConflito resolvedor)
    {
        gravacao_.setResolvedorDeConflito(std::move(resolvedor));
    }

    TabelaLida ler(const QString& tabela) override;
    TabelaLida reler() override;
    void fechar() override;
    void exigirMesmaEstrutura() const override;
    Desfecho gravar(RegistroEmGravacao& registro) override;
    void excluir(RegistroEmGravacao& registro) override;
    bool temPendente() const override { return gravacao_.temPendente(); }
    std::optional<PendenteResolvido> resolverPendente() override;
    void esquecerPendente(uint32_t linha) override { gravacao_.esquecerPendente(linha); }

private:
    TabelaAberta& exigirAberta();
    // Reads the table behind the wait; the user's Cancelar leaves the records as they were.
    LeituraDaTabela lerAguardando(const QString& tabela, TabelaAberta* anterior);

    Connection& conexao_;
    Espera* espera_ = nullptr;
    GravacaoDeRegistros gravacao_{conexao_};
    std::optional<TabelaAberta> aberta_;
};
