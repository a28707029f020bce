/*
 * Puts tables of a copy file back, leaving the present ones untouched until the last step. On a
 * link of its own, a restore checks the file, takes a lock on the server, drops leftovers, copies
 * the present state if something will be replaced, builds the new tables under provisional names
 * and swaps them in with one RENAME TABLE. Two lists of provisional names, one for new tables and
 * one for replaced ones, tell the cleanup what to drop after a failure or a success. The forecast
 * only reads, and the cleanup at the next start uses the same lock and name prefix.
 */
#include "restauracao.h"

#include "codigosdoservidor.h"
#include "comandosdacopia.h"
#include "connection.h"
#include "dberror.h"
#include "identificador.h"
#include "ligacaopropria.h"
#include "membrosgzip.h"
#include "pastadecopias.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

namespace {

// This file's texts, under one context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Restauracao)
};

// A table whose name starts with this is taken for a leftover and dropped, so no restored table
// may be given such a name; conferirPedidas refuses it.
const QString kPrefixo = QStringLiteral("~restauracao~");
// The server's named lock that one restore at a time holds, so that another one's tables are
// never taken for what a restore cut short left behind.
const QByteArray kTrava = QByteArrayLiteral("tabelora.restauracao");

// A table being built (`n`) or the one it replaces, set aside (`v`).
QString nomeProvisorio(char papel)
{
    // The random number makes a clash with a leftover practically impossible. The name has at most
    // 13 + 2 + 16 = 31 characters, within the server's limit of 64.
    return kPrefixo + QLatin1Char(papel) + QLatin1Char('~') +
           QString::number(QRandomGenerator::global()->generate64(), 16);
}

QString nativo(const QString& arquivo)
{
    return QDir::toNativeSeparators(arquivo);
}

// Holds the named lock of restores on the link while it lives. A server that has no such locks
// (a node of a cluster may refuse them) leaves restores unguarded rather than impossible.
class TravaDaRestauracao {
public:
    explicit TravaDaRestauracao(Connection& conexao) : conexao_(conexao)
    {
        try {
            // The timeout of 0 makes the server answer at once: 1 when the lock was taken, 0 when
            // another session holds it. Reaching the next line at all shows that the server has
            // such locks.
            obtida_ = conexao_.select(QStringLiteral("SELECT GET_LOCK(?, 0)"), {kTrava})[0][0] ==
                      QByteArray("1");
            suportada_ = true;
        } catch (const DbError& erro) {
            // A lost link says nothing about whether locks exist, so it must not pass for a server
            // without them.
            if (erro.connectionLost())
                throw;
        }
    }
    ~TravaDaRestauracao()
    {
        if (!obtida_)
            return;
        try {
            conexao_.select(QStringLiteral("SELECT RELEASE_LOCK(?)"), {kTrava});
        } catch (const DbError&) {
            // A lost link has lost the lock with it.
        }
    }
    TravaDaRestauracao(const TravaDaRestauracao&) = delete;
    TravaDaRestauracao& operator=(const TravaDaRestauracao&) = delete;

    // False only when the server knows such locks and did not give this one.
    bool livre() const { return obtida_ || !suportada_; }

private:
    Connection& conexao_;
    bool obtida_ = false;
    bool suportada_ = false;
};

void excluirProvisorias(Connection& conexao, const QStringList& tabelas)
{
    // IF EXISTS lets the same list be dropped a second time when a first pass stopped halfway, as
    // executar does.
    for (const QString& tabela : tabelas)
        conexao.execute(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(tabela));
}

void excluirSobras(Connection& conexao)
{
    QStringList sobras;
    for (const QString& tabela : conexao.tableNames())
        if (ehDaRestauracao(tabela))
            sobras.append(tabela);
    excluirProvisorias(conexao, sobras);
}

[[noreturn]] void estranha(const QString& arquivo)
{
    throw DbError(Textos::tr("A cópia %1 tem comandos que não são de uma cópia de segurança do "
                             "Tabelora, e não foi restaurada.")
                      .arg(nativo(arquivo)));
}

CopiaCancelada cancelada()
{
    return CopiaCancelada(Textos::tr("Cancelado. Nenhum cadastro foi alterado."));
}

// The restore's steps, on its link, from the waiting thread.
class Restauracao {
public:
    Restauracao(Connection& link, ConnectionSettings comLimite, const QString& arquivo,
                const QList<Restaurada>& tabelas, const PastaDeCopias& pasta,
                const std::function<void(qint64)>& aoAvancar, const std::atomic<bool>& cancelado)
        : link_(link),
          comLimite_(std::move(comLimite)),
          arquivo_(arquivo),
          pedidas_(tabelas),
          pasta_(pasta),
          aoAvancar_(aoAvancar),
          cancelado_(cancelado)
    {
    }

    RestauracaoFeita executar()
    {
        link_.open();
        // The lock and the session belong to this link: a link lost is not replaced.
        link_.pinLink(true);
        // Declared before the lock, so it runs after the lock's destructor: RELEASE_LOCK still
        // goes through the pinned link that holds it.
        const auto soltar = qScopeGuard([&] { link_.pinLink(false); });
        std::atomic<qint64> lidos = 0;
        // The file is checked before the lock is asked for and before a table is touched. The
        // summary it gives is what the later steps look their tables up in.
        resumo_ = conferirCopia(arquivo_, &lidos, &cancelado_);
        avancar(100);
        // From here on each requested table is known to be in `resumo_`, so its pointer can be
        // followed without a test.
        conferirPedidas();
        const TravaDaRestauracao trava(link_);
        if (!trava.livre())
            throw DbError(
                Textos::tr("Outra restauração está sendo feita neste servidor agora. "
                           "Tente de novo quando ela terminar."));
        // The lock must be held by now, or a restore running elsewhere would lose the tables it is
        // building. The names are listed after this, so `existentes_` holds no leftovers.
        excluirSobras(link_);
        existentes_ = link_.tableNames();
        RestauracaoFeita feita;
        // When no destination exists yet, nothing will be replaced: no copy is made and
        // `copiaAntes` keeps its default value.
        if (std::any_of(pedidas_.cbegin(), pedidas_.cend(),
                        [&](const Restaurada& r) { return existentes_.contains(r.destino); }))
            feita.copiaAntes = copiarAntes();
        // The scale of 1000 is shared out by step: up to 100 for the check, 400 after the copy,
        // 980 for the building and 1000 at the end.
        avancar(400);
        try {
            construir();
            // Catches a cancel that came after the last statement was loaded, while it still costs
            // nothing but provisional tables.
            if (cancelado_)
                throw cancelada();
            trocar();
        } catch (...) {
            descartarProvisorias();
            throw;
        }
        // What was replaced is in the copy made before: its tables go now. One left by a
        // server that stopped here goes at the next start.
        try {
            excluirProvisorias(link_, antigas_);
        } catch (const DbError&) {
            try {
                // The restore is already done, so a failure here is not raised. A new link makes a
                // second try, in case the first was lost after the swap.
                Connection outra(comLimite_);
                excluirProvisorias(outra, antigas_);
            } catch (const DbError&) {
            }
        }
        avancar(1000);
        for (const Restaurada& r : std::as_const(pedidas_))
            feita.registros += resumo_.tabela(r.tabela)->registros;
        return feita;
    }

private:
    void avancar(qint64 porMil)
    {
        if (aoAvancar_)
            aoAvancar_(porMil);
    }

    void conferirPedidas()
    {
        QStringList destinos;
        for (const Restaurada& r : std::as_const(pedidas_)) {
            if (!resumo_.tabela(r.tabela))
                throw DbError(Textos::tr("A cópia %1 não tem o cadastro %2.")
                                  .arg(nativo(arquivo_), r.tabela));
            // Two tables sent to one name would collide in the swap. Refusing that here saves the
            // copy and the whole load.
            if (r.destino.isEmpty() || destinos.contains(r.destino) || ehDaRestauracao(r.destino))
                throw DbError(Textos::tr("O nome %1 não pode ser dado a um cadastro restaurado.")
                                  .arg(r.destino));
            destinos.append(r.destino);
        }
    }

    CopiaFeita copiarAntes()
    {
        // copiarBanco leaves its link in a session of its own, while `link_` holds the lock and is
        // pinned, so the copy gets another link.
        Connection outra(comLimite_);
        try {
            return copiarBanco(
                outra, pasta_, TipoDeCopia::AntesDeRestaurar, QDateTime::currentDateTime(),
                [&](const AvancoDaCopia& a) {
                    // The total is an estimate: it may be 0, which cannot divide, or too low,
                    // which the cap absorbs. With 1000 rows expected, 500 read give 100 + 150 =
                    // 250, and 1500 stay at 100 + 300 = 400.
                    if (a.linhasPrevistas > 0)
                        avancar(100 + std::min<qint64>(300, a.linhas * 300 / a.linhasPrevistas));
                },
                &cancelado_);
        } catch (const CopiaCancelada&) {
            // CopiaCancelada is a DbError too, so it has to be caught first, or a cancel would be
            // told as a failed copy.
            throw cancelada();
        } catch (const DbError& erro) {
            // Said in full here: no other reason is added to it.
            throw DbError(Textos::tr("A restauração não foi feita, e nenhum cadastro mudou: antes "
                                     "de substituir um cadastro, é feita uma cópia do estado "
                                     "atual, e ela falhou.") +
                              QLatin1Char('\n') + erro.userText(),
                          erro.serverMessage(), 0, erro.statement());
        }
    }

    void construir()
    {
        link_.execute(comandoDaSessao());
        // Asked only when a requested table carries history, so a server without this setting can
        // still take back the others.
        if (std::any_of(pedidas_.cbegin(), pedidas_.cend(), [&](const Restaurada& r) {
                return resumo_.tabela(r.tabela)->comHistorico;
            }))
            ligarInsercaoDeHistorico();
        qint64 total = 0;
        // Progress is weighed by each table's bytes in the file, not by its rows.
        for (const Restaurada& r : std::as_const(pedidas_))
            total += resumo_.tabela(r.tabela)->fim - resumo_.tabela(r.tabela)->inicio;
        qint64 antes = 0;
        for (const Restaurada& r : std::as_const(pedidas_)) {
            const TabelaNaCopia& tabela = *resumo_.tabela(r.tabela);
            // The name is noted before the table exists, so a load that fails halfway still has
            // its table dropped. The order follows `pedidas_`, and trocar pairs the two by index.
            provisorias_.append(nomeProvisorio('n'));
            carregar(tabela, provisorias_.last(), [&](qint64 lidos) {
                if (total > 0)
                    avancar(400 + (antes + lidos) * 580 / total);
            });
            antes += tabela.fim - tabela.inicio;
        }
    }

    void ligarInsercaoDeHistorico()
    {
        try {
            link_.execute(QStringLiteral("SET SESSION system_versioning_insert_history = 1"));
        } catch (const DbError& erro) {
            // Only an unknown variable means that the server is too old; another error, such as a
            // missing permission, goes up as it came.
            if (erro.serverCode() != codigo::kVariavelDesconhecida)
                throw;
            throw DbError(Textos::tr("Este servidor de banco de dados não aceita o histórico dos "
                                     "cadastros de volta: ele precisa ser um MariaDB 10.11 ou mais "
                                     "novo."),
                          erro.serverMessage(), erro.serverCode(), erro.statement());
        }
    }

    // Builds the table of the copy under the name `provisoria`: its structure, then its rows
    // in one transaction, which the server loads into an empty table in bulk.
    void carregar(const TabelaNaCopia& tabela, const QString& provisoria,
                  const std::function<void(qint64)>& lidos)
    {
        QFile entrada(arquivo_);
        if (!entrada.open(QIODevice::ReadOnly))
            throw DbError(Textos::tr("Não foi possível abrir o arquivo %1.").arg(nativo(arquivo_)),
                          entrada.errorString());
        // The range covers only this table's members, so its rows are read without going through
        // the tables before it.
        LeitorGzip leitor(entrada, tabela.inicio, tabela.fim);
        SeparadorDeComandos separador;
        bool criada = false;
        for (;;) {
            bool inteiro = true;
            const QByteArray pedaco = leitor.proximo(inteiro);
            // The file was checked earlier but is read again here, and it may have changed in
            // between.
            if (!inteiro)
                throw DbError(Textos::tr("A cópia de segurança %1 está danificada: foi alterada ou "
                                         "cortada depois de feita, e não pode ser usada.")
                                  .arg(nativo(arquivo_)));
            if (pedaco.isEmpty())
                break;
            // A piece may end in the middle of a statement; the separator keeps the rest until the
            // next piece completes it.
            separador.acrescentar(pedaco);
            while (const std::optional<QByteArray> texto = separador.proximo()) {
                if (cancelado_)
                    throw cancelada();
                const std::optional<ComandoDaTabela> comando = comandoDaTabela(*texto, tabela.nome);
                // No statement runs unless it is recognised as one for this table and comes in its
                // turn. Before the table is created an insert is refused (true != false);
                // afterwards only inserts pass, so a second CREATE is refused too (false != true).
                if (!comando || (comando->comando == Comando::Inserir) != criada)
                    estranha(arquivo_);
                // The copy's DROP is accepted but not run: the provisional name is new and has
                // nothing to drop.
                if (comando->comando == Comando::Excluir)
                    continue;
                link_.execute(QString::fromUtf8(paraATabela(*comando, provisoria)));
                if (comando->comando == Comando::Criar) {
                    // CREATE TABLE commits by itself, so the transaction for the rows can only
                    // start after it.
                    criada = true;
                    link_.execute(QStringLiteral("START TRANSACTION"));
                }
            }
            lidos(leitor.lidos());
        }
        // A table without rows passes, since its CREATE is enough. A section without one, or one
        // that ends inside a statement, does not, and its rows are never committed.
        if (!criada || !separador.terminado())
            estranha(arquivo_);
        link_.execute(QStringLiteral("COMMIT"));
    }

    // Every table to its place in one statement.
    void trocar()
    {
        QStringList pares;
        for (qsizetype i = 0; i < pedidas_.size(); ++i) {
            const QString& destino = pedidas_[i].destino;
            // The server carries out the pairs from left to right, so the old table must step
            // aside before the new one takes its name: `a` TO the `v` name, then the `n` name TO
            // `a`. If one pair fails, the server undoes those before it.
            if (existentes_.contains(destino)) {
                antigas_.append(nomeProvisorio('v'));
                pares.append(quoteIdentifier(destino) + QStringLiteral(" TO ") +
                             quoteIdentifier(antigas_.last()));
            }
            pares.append(quoteIdentifier(provisorias_[i]) + QStringLiteral(" TO ") +
                         quoteIdentifier(destino));
        }
        try {
            link_.execute(QStringLiteral("RENAME TABLE ") + pares.join(QStringLiteral(", ")));
        } catch (const DbError& erro) {
            // With the link alive and no cancel, the error is the server's own refusal and nothing
            // was renamed. Otherwise the error does not tell which, and the server has to be
            // asked.
            if (!erro.connectionLost() && !cancelado_)
                throw;
            // The answer was lost: the tables built are where they were, or all in place.
            if (!trocadas())
                throw;
        }
        // The new tables now have their final names; an empty list keeps descartarProvisorias from
        // having anything to drop.
        provisorias_.clear();
    }

    bool trocadas()
    {
        try {
            Connection olhar(comLimite_);
            // One name is enough to tell, since the rename moves all of the tables or none. The
            // question needs a new link because `link_` may be the one that was lost.
            return !olhar.tableNames().contains(provisorias_.first());
        } catch (const DbError& erro) {
            throw DbError(Textos::tr("Não foi possível saber se a restauração foi concluída: o "
                                     "banco de dados parou de responder no último passo. Abra o "
                                     "programa de novo e confira os cadastros; nenhum ficou pela "
                                     "metade."),
                          erro.serverMessage());
        }
    }

    void descartarProvisorias()
    {
        if (provisorias_.isEmpty())
            return;
        try {
            // `link_` may be what failed, so another link does the dropping. Its errors are
            // swallowed, so that the one that stopped the restore is what reaches the caller.
            Connection outra(comLimite_);
            excluirProvisorias(outra, provisorias_);
        } catch (const DbError&) {
            // A server that is gone keeps them until the next start removes them.
        }
    }

    Connection& link_;
    ConnectionSettings comLimite_;
    QString arquivo_;
    QList<Restaurada> pedidas_;
    const PastaDeCopias& pasta_;
    const std::function<void(qint64)>& aoAvancar_;
    const std::atomic<bool>& cancelado_;
    ResumoDaCopia resumo_;
    QStringList existentes_;
    QStringList provisorias_;
    // Filled while the swap is being written, so these names exist on the server only once it has
    // succeeded; executar reads the list only after that.
    QStringList antigas_;
};

// What the user is told of a restore that failed, from the server's answer; what the restore
// said in full itself (no server code) is not added to.
DbError falhaDaRestauracao(const DbError& erro)
{
    QString motivo = erro.userText();
    if (travaEsgotada(erro))
        motivo = Textos::tr(
            "Um dos cadastros está aberto por outro usuário. Tente de novo quando "
            "ele o fechar.");
    return DbError(Textos::tr("A restauração não foi feita, e nenhum cadastro mudou.") +
                       QLatin1Char('\n') + motivo,
                   erro.serverMessage(), erro.serverCode(), erro.statement());
}

}  // namespace

PrevisaoDaRestauracao preverRestauracao(Connection& principal, const QString& arquivo,
                                        Espera* espera, std::atomic<qint64>* lidos)
{
    LigacaoPropria ligacao(principal);
    std::atomic<bool> cancelado = false;
    PrevisaoDaRestauracao previsao{arquivo, {}, {}, {}};
    try {
        ligacao.aguardar(
            espera,
            [&] {
                previsao.resumo = conferirCopia(arquivo, lidos, &cancelado);
                Connection& conexao = ligacao.conexao();
                previsao.existentes = conexao.tableNames();
                for (const TabelaNaCopia& tabela : std::as_const(previsao.resumo.tabelas)) {
                    TabelaParaRestaurar t{tabela, std::nullopt};
                    // A table that is not in the database keeps no count at all, which is
                    // different from one that is there with 0 rows.
                    if (previsao.existentes.contains(tabela.nome))
                        t.registrosAgora = conexao
                                               .select(QStringLiteral("SELECT COUNT(*) FROM ") +
                                                           quoteIdentifier(tabela.nome),
                                                       {})[0][0]
                                               .value_or(QByteArray())
                                               .toLongLong();
                    previsao.tabelas.append(t);
                }
            },
            cancelado);
    } catch (const DbError& erro) {
        // A cancel may surface as whatever error the interrupted step gives, so the flag decides,
        // not the kind of error.
        if (cancelado)
            throw CopiaCancelada(Textos::tr("Cancelado."));
        throw;
    }
    return previsao;
}

RestauracaoFeita restaurar(Connection& principal, const QString& arquivo,
                           const QList<Restaurada>& tabelas, const PastaDeCopias& pasta,
                           Espera* espera, const std::function<void(qint64)>& aoAvancar)
{
    // A COMMIT that loads a large table in bulk may take longer than a read is let wait.
    LigacaoPropria ligacao(principal, LigacaoPropria::Leitura::SemLimite);
    // For the helper links: the copy made before, the look after a lost answer and the cleanups.
    // They keep the usual settings, unlike the link that loads the rows.
    const ConnectionSettings comLimite = principal.currentHostSettings();
    std::atomic<bool> cancelado = false;
    RestauracaoFeita feita;
    try {
        ligacao.aguardar(
            espera,
            [&] {
                feita = Restauracao(ligacao.conexao(), comLimite, arquivo, tabelas, pasta,
                                    aoAvancar, cancelado)
                            .executar();
            },
            cancelado);
    } catch (const CopiaCancelada&) {
        throw;
    } catch (const DbError& erro) {
        if (cancelado)
            throw cancelada();
        // A code of 0 marks an error whose text is already complete, such as a damaged file or a
        // failed copy before the restore. Only the server's own errors get the general sentence
        // added.
        if (erro.serverCode() == 0)
            throw;
        throw falhaDaRestauracao(erro);
    }
    return feita;
}

void limparRestauracaoInterrompida(Connection& conexao)
{
    // When another restore holds the lock, this returns without waiting and leaves its tables
    // alone; they are in use, not leftovers.
    const TravaDaRestauracao trava(conexao);
    if (trava.livre())
        excluirSobras(conexao);
}

bool ehDaRestauracao(const QString& tabela)
{
    // The same test picks what to drop and which destinations to refuse, so the two cannot drift
    // apart.
    return tabela.startsWith(kPrefixo);
}
