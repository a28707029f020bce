#pragma once

#include "conflito.h"
#include "fontederegistros.h"
#include "gravador.h"
#include "tabelaaberta.h"

#include <QCoreApplication>
#include <functional>
#include <optional>

class Connection;
class Espera;

// Writes one record of an open table: an INSERT of the fields that have values, an UPDATE of
// the fields changed, a DELETE, each found by the key column and, but for the INSERT, applied
// only while the row still holds every value that was read (or that the server can compare
// exactly). Each write goes through one Gravador, which sends it at most once; a write whose
// outcome could not be learnt stays pending, with its record, until it is resolved. When
// another user changed or deleted the record meanwhile, the user is asked what to do.
class GravacaoDeRegistros {
    Q_DECLARE_TR_FUNCTIONS(GravacaoDeRegistros)
public:
    explicit GravacaoDeRegistros(Connection& conexao);

    // Where every statement and question to the server is waited for (and may be cancelled).
    void setEspera(Espera* espera)
    {
        espera_ = espera;
        gravador_.setEspera(espera);
    }
    // Who is asked when another user changed or deleted the record being saved or deleted;
    // without one, ConflitoDeEdicao is raised and nothing is written.
    void setResolvedorDeConflito(ResolvedorDeConflito resolvedor)
    {
        resolvedor_ = std::move(resolvedor);
    }

    FonteDeRegistros::Desfecho gravar(TabelaAberta& tabela, RegistroEmGravacao& registro);
    void excluir(TabelaAberta& tabela, RegistroEmGravacao& registro);

    bool temPendente() const { return gravador_.temPendente(); }
    // `tabela`: the table whose records are held, of which a record written is read again;
    // none when they were let go.
    std::optional<PendenteResolvido> resolverPendente(TabelaAberta* tabela);
    void esquecerPendente(uint32_t linha);
    // The records were let go: a pending write stays, resolved at the next contact.
    void esquecerRegistros() { pendente_.reset(); }

private:
    // The record whose write is pending, and what was sent for it.
    struct Pendente {
        uint32_t linha;
        Escrita::Tipo tipo;
        ValoresEscritos valores;
        std::vector<Campo> campos;
    };
    // What a round of saving a changed record came to.
    enum class Rodada { DeNovo, Gravado, Descartado };

    // Runs `passo`, questions to the server about the record being written, behind the wait;
    // the user's Cancelar leaves the record in edition.
    void noServidor(const std::function<void()>& passo);
    // The identity to send a write under again, as TabelaAberta::novaIdentidade.
    std::optional<IdentidadeDaTabela> novaIdentidade(TabelaAberta& tabela,
                                                     const IdentidadeDaTabela& enviada,
                                                     const QStringList& usadas);
    void inserir(TabelaAberta& tabela, RegistroEmGravacao& registro);
    // `identidade`: the table's identity the change is sent under, renewed when the table
    // changed only in columns the change does not name.
    Rodada alterarUmaVez(TabelaAberta& tabela, RegistroEmGravacao& registro,
                         IdentidadeDaTabela& identidade);
    Escrita novaEscrita(const TabelaAberta& tabela, const std::vector<Campo>& campos,
                        Escrita::Tipo tipo, const QString& comando) const;
    // Sends a write of the record; when its outcome cannot be known, remembers it.
    Gravacao enviar(TabelaAberta& tabela, const Escrita& escrita,
                    const RegistroEmGravacao& registro, const ValoresEscritos& valores);
    // Why a write conditioned on what was read found no row: the table is another (raises), the
    // record was deleted (empty), or values changed (the row as it stands).
    BoundRow linhaNoServidor(TabelaAberta& tabela, const std::vector<Campo>& campos,
                             const QByteArray& chave);
    // Another user changed or deleted the record being saved.
    Rodada conflitoAoAlterar(TabelaAberta& tabela, RegistroEmGravacao& registro,
                             const QByteArray& chaveLida);
    Decisao perguntar(const Conflito& conflito, const QString& texto);
    // The record holds the values written, as the server keeps them.
    void guardarGravados(const TabelaAberta& tabela, RegistroEmGravacao& registro,
                         const QByteArray& chave, const ValoresEscritos& valores);
    // Reads the row written again into the record; when that fails, it takes the values
    // written, which are what the server holds.
    void relerDepoisDeGravar(const TabelaAberta& tabela, RegistroEmGravacao& registro,
                             const QByteArray& chave, const ValoresEscritos& escritos);

    Connection& conexao_;
    Espera* espera_ = nullptr;
    Gravador gravador_{conexao_};
    std::optional<Pendente> pendente_;
    ResolvedorDeConflito resolvedor_;
};
