#include "alteracaodetabela.h"

#include "codigosdoservidor.h"
#include "connection.h"
#include "dberror.h"
#include "encerramento.h"
#include "esquema.h"
#include "identificador.h"
#include "ligacaopropria.h"
#include "nomes.h"
#include "tabelaaberta.h"

#include <QCoreApplication>
#include <atomic>

namespace {

// This file's texts, under the structure's context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Estrutura)
};

// The change stopped with nothing changed, for a reason the user is told as it is.
class AlteracaoRecusada : public DbError {
public:
    using DbError::DbError;
};

bool mesmaEstrutura(const Estrutura& a, const Estrutura& b)
{
    if (a.chave != b.chave || a.campos.size() != b.campos.size())
        return false;
    for (qsizetype i = 0; i < a.campos.size(); ++i)
        if (a.campos[i].nome != b.campos[i].nome || a.campos[i].tipoSql != b.campos[i].tipoSql)
            return false;
    return true;
}

// Renames every column of the table that a change took out of reach back to its name, unless
// a column of that name is there.
void restaurar(Connection& conexao, const QString& cadastro)
{
    const Estrutura estrutura = LerEstrutura(conexao, cadastro);
    QStringList nomes;
    for (const CampoExistente& campo : estrutura.campos)
        nomes.append(campo.nome);
    QStringList clausulas;
    for (const QString& nome : std::as_const(nomes)) {
        const QString antes = nomeAntesDaAlteracao(nome);
        if (!antes.isEmpty() && !nomes.contains(antes, Qt::CaseInsensitive))
            clausulas.append(QStringLiteral("RENAME COLUMN %1 TO %2")
                                 .arg(quoteIdentifier(nome), quoteIdentifier(antes)));
    }
    if (!clausulas.isEmpty())
        conexao.execute(QStringLiteral("ALTER TABLE %1 %2")
                            .arg(TabelaDoCadastro(cadastro), clausulas.join(QStringLiteral(", "))));
}

// The steps of one change, on the link of its own.
class Alteracao {
public:
    Alteracao(Connection& link, const AlteracaoPedida& pedida) : link_(link), pedida_(pedida)
    {
        retipos_ = retiposDe(pedida.antes, pedida.depois);
        for (const CampoExistente& campo : excluidosDe(pedida.antes, pedida.depois))
            excluidos_.append(campo.nome);
        for (const Retipo& retipo : std::as_const(retipos_))
            congelados_.append(retipo.campo.nome);
        congelados_.append(excluidos_);
    }

    void executar()
    {
        restaurar(link_, pedida_.cadastro);
        if (!mesmaEstrutura(LerEstrutura(link_, pedida_.cadastro), pedida_.antes))
            throw AlteracaoRecusada(textoDeOutraEstrutura());
        congelar();
        try {
            conferir();
            reescreverValores();
            const QString comando = comandoAlterarTabela(
                pedida_.cadastro, pedida_.novoNome, comNomesEmAlteracao(pedida_.antes),
                comOriginaisEmAlteracao(pedida_.depois), pedida_.novoNomeDigitado);
            if (!comando.isEmpty())  // a type the designer cannot change asked as it was
                link_.execute(comando);
        } catch (const DbError& erro) {
            if (erro.connectionLost())
                throw;  // what the server did is asked on another link
            restaurar(link_, pedida_.cadastro);
            throw;
        }
    }

    const QString& cadastro() const { return pedida_.cadastro; }

    // After the link was lost, on `outra`: whether the change is there. When it is not, the
    // columns get their names back.
    bool conferirDepoisDaQueda(Connection& outra)
    {
        const QString onde =
            pedida_.novoNome != pedida_.cadastro &&
                    outra.tableNames().contains(pedida_.novoNome, Qt::CaseInsensitive)
                ? pedida_.novoNome
                : pedida_.cadastro;
        if (onde == pedida_.novoNome && comoPedida(LerEstrutura(outra, onde)))
            return true;
        restaurar(outra, onde);
        return false;
    }

private:
    // Every field named and typed as the change asked: a retype keeps the name.
    bool comoPedida(const Estrutura& agora) const
    {
        if (agora.campos.size() != pedida_.depois.size())
            return false;
        for (qsizetype i = 0; i < agora.campos.size(); ++i)
            if (agora.campos[i].nome != pedida_.depois[i].nome ||
                agora.campos[i].tipo != pedida_.depois[i].tipo)
                return false;
        return true;
    }

    QString textoDeOutraEstrutura() const
    {
        return Textos::tr(
                   "A estrutura do cadastro %1 foi alterada por outro usuário enquanto "
                   "você o editava. Nada foi alterado: abra o Editar de novo.")
            .arg(pedida_.cadastro);
    }

    // Out of every other writer's reach: a save that names one of these columns fails, and
    // the program's users are told that the structure changed.
    void congelar()
    {
        if (congelados_.isEmpty())
            return;
        QStringList clausulas;
        for (const QString& nome : std::as_const(congelados_)) {
            if (nome.size() + 2 > kMaiorNome)
                throw AlteracaoRecusada(
                    Textos::tr("O nome do campo %1 é longo demais para que ele seja alterado ou "
                               "excluído com segurança. Dê a ele um nome mais curto primeiro. "
                               "Nada foi alterado.")
                        .arg(nome));
            clausulas.append(
                QStringLiteral("RENAME COLUMN %1 TO %2")
                    .arg(quoteIdentifier(nome), quoteIdentifier(nomeEmAlteracao(nome))));
        }
        link_.execute(
            QStringLiteral("ALTER TABLE %1 %2")
                .arg(TabelaDoCadastro(pedida_.cadastro), clausulas.join(QStringLiteral(", "))));
    }

    // The values saved since the checks the user saw, now that no one else can write them.
    void conferir()
    {
        if (!mesmaEstrutura(LerEstrutura(link_, pedida_.cadastro),
                            comNomesEmAlteracao(pedida_.antes)))
            throw AlteracaoRecusada(textoDeOutraEstrutura());
        for (const Retipo& retipo : std::as_const(retipos_)) {
            CampoExistente campo = retipo.campo;
            campo.nome = nomeEmAlteracao(campo.nome);
            if (conferirConversao(link_, pedida_.cadastro, campo, retipo.para))
                throw AlteracaoRecusada(
                    Textos::tr("Enquanto a alteração era confirmada, outro usuário gravou no "
                               "campo %1 valores que não se convertem para o novo tipo. Nada foi "
                               "alterado: peça a alteração de novo para vê-los.")
                        .arg(retipo.campo.nome));
        }
        for (const QString& nome : std::as_const(excluidos_)) {
            const qint64 aceitos = pedida_.perdasAceitas.value(nome);
            const qint64 agora = contarPreenchidos(link_, pedida_.cadastro, nomeEmAlteracao(nome));
            if (agora > aceitos)
                throw AlteracaoRecusada(
                    Textos::tr("Enquanto a alteração era confirmada, outro usuário preencheu o "
                               "campo %1, que seria excluído: ele tem agora %2 valores "
                               "preenchidos, e não %3. Nada foi alterado: peça a alteração de "
                               "novo para confirmar a perda.")
                        .arg(nome)
                        .arg(agora)
                        .arg(aceitos));
        }
    }

    // The values a retype writes anew, in a transaction that the ALTER TABLE ends: a value that
    // does not come out in the new type's form undoes them all.
    void reescreverValores()
    {
        const bool algum = std::any_of(retipos_.cbegin(), retipos_.cend(), [](const Retipo& r) {
            return reescritoAoMudar(r.campo.tipo, r.para);
        });
        if (!algum)
            return;
        if (!TabelaAberta::transacionalNoServidor(link_, pedida_.cadastro))
            throw AlteracaoRecusada(
                Textos::tr("O cadastro %1 está guardado numa tabela sem transações, onde os "
                           "valores reescritos para o novo tipo não poderiam ser desfeitos. "
                           "Nada foi alterado.")
                    .arg(pedida_.cadastro));
        link_.execute(QStringLiteral("START TRANSACTION"));
        try {
            for (const Retipo& retipo : std::as_const(retipos_))
                reescrever(link_, pedida_.cadastro, nomeEmAlteracao(retipo.campo.nome),
                           retipo.campo.tipo, retipo.para);
        } catch (const DbError& erro) {
            if (!erro.connectionLost())
                link_.execute(QStringLiteral("ROLLBACK"));
            throw;
        }
    }

    Estrutura comNomesEmAlteracao(Estrutura estrutura) const
    {
        for (CampoExistente& campo : estrutura.campos)
            if (congelados_.contains(campo.nome))
                campo.nome = nomeEmAlteracao(campo.nome);
        return estrutura;
    }

    QList<CampoEditado> comOriginaisEmAlteracao(QList<CampoEditado> campos) const
    {
        for (CampoEditado& campo : campos)
            if (congelados_.contains(campo.original))
                campo.original = nomeEmAlteracao(campo.original);
        return campos;
    }

    Connection& link_;
    const AlteracaoPedida& pedida_;
    QList<Retipo> retipos_;
    QStringList excluidos_;
    QStringList congelados_;  // retyped and dropped
};

// After the change's link was lost or its wait cancelled: whether the server made the change,
// asked once the statement is surely over, behind the waiting window. Returns true when it is
// there; false when it is not (its columns have their names back); raises DbError when that
// cannot be known. On a cluster the change cannot be stopped once it runs: it ends on every node,
// and this waits for it.
bool feitaDepoisDaQueda(Connection& conexao, Espera* espera, Alteracao& alteracao,
                        const OrigemDoComando& origem, const DbError& queda)
{
    bool feita = false;
    std::atomic<bool> desistiu = false;
    try {
        LigacaoPropria outra(conexao);
        outra.aguardar(
            espera,
            [&] {
                encerrarNaOrigem(outra.conexao(), origem);
                feita = alteracao.conferirDepoisDaQueda(outra.conexao());
            },
            desistiu);
        return feita;
    } catch (const DbError&) {
        // Not known: said below.
    }
    throw DbError(
        Textos::tr("A ligação com o banco de dados caiu durante a alteração do cadastro %1, e não "
                   "foi possível saber se ela foi feita: o servidor a aplica inteira ou nada "
                   "dela. Confira o cadastro antes de alterá-lo de novo (se um campo aparecer "
                   "entre ~, o Editar do cadastro lhe devolve o nome).")
            .arg(alteracao.cadastro()),
        queda.serverMessage(), queda.serverCode(), queda.statement());
}

}  // namespace

AlteracaoFeita AlterarTabela(Connection& conexao, const AlteracaoPedida& pedida, Espera* espera)
{
    LigacaoPropria propria(conexao, LigacaoPropria::Leitura::SemLimite);
    Connection& link = propria.conexao();
    Alteracao alteracao(link, pedida);
    OrigemDoComando origem;
    std::atomic<bool> cancelado = false;
    try {
        propria.aguardar(
            espera,
            [&] {
                origem = OrigemDoComando::daLigacao(link, Servidor::ler(link));
                link.pinLink(true);  // a link opened again would not be the one a cancel ends
                alteracao.executar();
            },
            cancelado);
        return AlteracaoFeita::Normalmente;
    } catch (const AlteracaoRecusada&) {
        throw;
    } catch (const DbError& erro) {
        if (erro.connectionLost() || cancelado) {
            // Done before the cancel or the fall reached it, or beyond the reach of a cancel.
            if (feitaDepoisDaQueda(conexao, espera, alteracao, origem, erro))
                return cancelado ? AlteracaoFeita::ApesarDoCancelamento
                                 : AlteracaoFeita::Normalmente;
            throw DbError(
                (cancelado ? Textos::tr("A alteração do cadastro %1 foi cancelada. Nada foi "
                                        "alterado.")
                           : Textos::tr("A ligação com o banco de dados caiu durante a "
                                        "alteração do cadastro %1. Nada foi alterado."))
                    .arg(pedida.cadastro),
                erro.serverMessage(), erro.serverCode(), erro.statement());
        }
        const QString texto =
            travaEsgotada(erro)
                ? Textos::tr(
                      "O cadastro %1 está em uso por outro usuário (uma gravação ou uma "
                      "importação em andamento). Nada foi alterado: tente de novo em "
                      "instantes.")
                : Textos::tr("Não foi possível alterar o cadastro %1. Nada foi alterado.");
        throw DbError(texto.arg(pedida.cadastro), erro.serverMessage(), erro.serverCode(),
                      erro.statement());
    }
}

void RestaurarAlteracaoInterrompida(Connection& conexao, const QString& cadastro)
{
    restaurar(conexao, cadastro);
}
