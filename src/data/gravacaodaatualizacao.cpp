/*
 * Writes to a table, in one transaction, the changed and the new records that the comparison with
 * a file found. The changed ones are read and locked in blocks and checked against the values
 * compared; if none differs, grouped UPDATEs run, and the new records are inserted after them. The
 * work is one lambda given to GravacaoEmLote, and a second lambda tells whether the writing is
 * there when the answer to the COMMIT was lost. They share `primeiraChave`, which the insertion is
 * given and the second lambda looks up.
 */
#include "gravacaodaatualizacao.h"

#include "atualizacaopelaplanilha.h"
#include "connection.h"
#include "dberror.h"
#include "gravacaoemlote.h"
#include "identificador.h"
#include "importar.h"

#include <QCoreApplication>
#include <QHash>
#include <memory>

namespace {

// Gives tr() the translation context AtualizacaoPelaPlanilha, which a free function does not have
// by itself.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(AtualizacaoPelaPlanilha)
};

// Records are locked and compared this many at a time.
constexpr int kChavesPorLeitura = 500;
// Statements of different sets of fields kept prepared at once.
constexpr int kComandosPreparados = 32;
// Records changed by one statement, whose every field changed is chosen among as many cases, and
// the most values a statement takes.
constexpr size_t kRegistrosPorAtualizacao = 200;
// Stays under the 65535 placeholders that MySQL accepts in one prepared statement.
constexpr size_t kValoresPorComando = 60000;
// Lines named in a message.
constexpr int kLinhasNomeadas = 10;

// Twelve lines give the first ten and "…"; exactly ten give no "…".
QString listaDeLinhas(const std::vector<int>& linhas)
{
    QStringList nomes;
    for (size_t i = 0; i < linhas.size() && i < kLinhasNomeadas; ++i)
        nomes.append(QString::number(linhas[i]));
    if (linhas.size() > kLinhasNomeadas)
        nomes.append(QStringLiteral("…"));
    return nomes.join(QStringLiteral(", "));
}

// The positions keep the order of `mudancas`. Records are grouped by comparing these lists, so the
// same fields in another order make another group, and position q means the same field throughout
// a group.
QList<int> camposMudados(const AtualizacaoPelaPlanilha::Alterado& alterado)
{
    QList<int> campos;
    for (const AtualizacaoPelaPlanilha::Mudanca& m : alterado.mudancas)
        campos.append(m.campo);
    return campos;
}

}  // namespace

AtualizacaoGravada gravarAtualizacao(const AtualizacaoPelaPlanilha& comparada,
                                     GravarDaPlanilha oQue, Connection& conexao,
                                     const QString& tabela, Espera* espera,
                                     std::atomic<qint64>& feitos)
{
    const std::vector<Campo>& campos = comparada.campos();
    QStringList nomes;
    QStringList colunas;
    for (const Campo& campo : campos) {
        nomes.append(campo.nome);
        colunas.append(quoteIdentifier(campo.nome));
    }
    exigirImportavel(conexao, tabela);
    // True only when the choice allows changes and there are some, which is what lets estaGravada
    // take the first changed record without testing for an empty list.
    const bool alterar = oQue != GravarDaPlanilha::SoNovos && !comparada.alterados().empty();
    const bool acrescentar = oQue != GravarDaPlanilha::SoAlteracoes && !comparada.novos().empty();
    const QString chave = quoteIdentifier(comparada.colunaChave());

    LinhasGuardadas novas(int(campos.size()));
    if (acrescentar)
        for (const int l : comparada.novos())
            novas.acrescentar(comparada.linhas()[size_t(l)], comparada.origens()[size_t(l)]);

    // The texts are filled in by position, so their order must follow the struct's fields. The
    // last two differ in what is known: a link lost before the COMMIT wrote nothing, one lost
    // during it leaves the outcome open.
    const GravacaoEmLote::Textos textos{
        Textos::tr("A atualização falhou. Nada foi gravado."),
        Textos::tr("O banco de dados recusou a linha %1 do arquivo. Nada foi gravado."),
        Textos::tr("A atualização foi cancelada. Nada foi gravado."),
        Textos::tr("A ligação com o banco de dados caiu. Nada foi gravado."),
        Textos::tr("A ligação com o banco de dados caiu enquanto a atualização era confirmada, e "
                   "não foi possível saber se ela foi gravada. Confira o cadastro antes de "
                   "atualizar pelo arquivo de novo.")};
    GravacaoEmLote lote(conexao, espera, textos);
    AtualizacaoGravada gravada;
    std::optional<quint64> primeiraChave;
    const auto exigirEstrutura = [&](Connection& propria) {
        exigirComoConferidas(propria, tabela, campos);
    };
    const auto passos = [&](Connection& propria) {
        // The result and the count start from nothing inside the step, so a run of it never adds
        // to what an earlier run left.
        gravada = {};
        feitos = 0;
        exigirEstrutura(propria);
        if (alterar) {
            // Another user's change since the comparison is told by the record's values as
            // they are now, read holding the record until the COMMIT.
            const auto& alterados = comparada.alterados();
            // Filled over all the blocks before anything is thrown, so the error counts every
            // record that differs. No UPDATE has run by then.
            std::vector<int> mudados;
            for (size_t inicio = 0; inicio < alterados.size(); inicio += kChavesPorLeitura) {
                if (lote.cancelado())
                    throw DbError(textos.cancelado);
                // The last block may be shorter: 1200 records are read as 500, 500 and 200.
                const size_t fim = std::min(alterados.size(), inicio + kChavesPorLeitura);
                std::vector<BoundValue> chaves;
                for (size_t a = inicio; a < fim; ++a)
                    chaves.push_back(alterados[a].chave);
                // The key comes first and the fields follow in the order of `campos`, so field i
                // is in column i + 1. The four texts go to a single arg() call, which does not
                // search inserted names for further %n marks.
                const BoundRows agora = propria.select(
                    QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4) FOR UPDATE")
                        .arg(chave, colunas.join(QStringLiteral(", ")), quoteIdentifier(tabela),
                             QStringList(qsizetype(chaves.size()), QStringLiteral("?")).join(u',')),
                    chaves);
                // The server may return the rows in any order and leaves out deleted records, so
                // they are found by the bytes of their key, not by position.
                QHash<QByteArray, size_t> porChave;
                for (size_t r = 0; r < agora.size(); ++r)
                    porChave.insert(agora[r].valor(0), r);
                // As a single save: the fields the file changes must still hold what was
                // compared, and the matched field still the line's value; another user's change
                // of other fields stays.
                const int casado = comparada.campo();
                for (size_t a = inicio; a < fim; ++a) {
                    const auto achado = porChave.constFind(*alterados[a].chave);
                    // A record not found makes this false at once, and the && here and in the loop
                    // below then keeps `achado` from being dereferenced.
                    bool igual = achado != porChave.cend() &&
                                 AtualizacaoPelaPlanilha::mesmoValor(
                                     campos[size_t(casado)], agora[*achado][size_t(casado) + 1],
                                     alterados[a].casado);
                    for (const AtualizacaoPelaPlanilha::Mudanca& m : alterados[a].mudancas)
                        igual = igual && AtualizacaoPelaPlanilha::mesmoValor(
                                             campos[size_t(m.campo)],
                                             agora[*achado][size_t(m.campo) + 1], m.antes);
                    if (!igual)
                        mudados.push_back(alterados[a].linha);
                }
            }
            if (!mudados.empty())
                throw DbError(
                    Textos::tr("%1 registro(s) foram alterados ou excluídos por outro usuário "
                               "depois da prévia (linhas %2 do arquivo). Nada foi gravado. "
                               "Confira esses registros e atualize pelo arquivo de novo.")
                        .arg(mudados.size())
                        .arg(listaDeLinhas(mudados)));
            // Records whose file changes the same fields go together, many in one statement:
            // each field set by the record's key. A full statement of each set of fields is
            // prepared once.
            QHash<QList<int>, std::shared_ptr<Connection::Preparado>> cheios;
            std::vector<BoundValue> valores;
            size_t inicio = 0;
            // Only neighbours are grouped: records changing fields A, A, B, A make three
            // statements, not two.
            while (inicio < alterados.size()) {
                if (lote.cancelado())
                    throw DbError(textos.cancelado);
                const QList<int> quais = camposMudados(alterados[inicio]);
                // Each record takes two values per field, in the CASEs, and one in the WHERE. With
                // 3 fields, 60000 / 7 is 8571 and the limit of 200 records rules; with 150 fields,
                // 60000 / 301 gives 199. The max keeps at least one record, so the loop advances.
                const size_t porComando = std::max<size_t>(
                    1, std::min<size_t>(kRegistrosPorAtualizacao,
                                        kValoresPorComando / (2 * size_t(quais.size()) + 1)));
                size_t fim = inicio + 1;
                while (fim < alterados.size() && fim - inicio < porComando &&
                       camposMudados(alterados[fim]) == quais)
                    ++fim;
                valores.clear();
                // The values must follow the placeholders of comandoDe: field by field, the key
                // and new value of each record, then the keys of the WHERE. Two records changing A
                // and B give k1 a1 k2 a2 k1 b1 k2 b2 k1 k2.
                for (qsizetype q = 0; q < quais.size(); ++q)
                    for (size_t a = inicio; a < fim; ++a) {
                        valores.push_back(alterados[a].chave);
                        valores.push_back(alterados[a].mudancas[size_t(q)].depois);
                    }
                for (size_t a = inicio; a < fim; ++a)
                    valores.push_back(alterados[a].chave);
                // For two records a field becomes "col = CASE key WHEN ? THEN ? WHEN ? THEN ? ELSE
                // col END". Without the ELSE, a row matching no case would be set to NULL. The
                // text depends only on the fields and the number of records, so a full statement
                // can be used again with other values.
                const auto comandoDe = [&](size_t quantos) {
                    const QString quando =
                        QStringList(qsizetype(quantos), QStringLiteral("WHEN ? THEN ?")).join(u' ');
                    QStringList atribuicoes;
                    for (const int c : quais)
                        atribuicoes.append(QStringLiteral("%1 = CASE %2 %3 ELSE %1 END")
                                               .arg(colunas[c], chave, quando));
                    return QStringLiteral("UPDATE %1 SET %2 WHERE %3 IN (%4)")
                        .arg(quoteIdentifier(tabela), atribuicoes.join(QStringLiteral(", ")), chave,
                             QStringList(qsizetype(quantos), QStringLiteral("?")).join(u','));
                };
                // With 200 per statement, a run of 450 records executes the prepared statement
                // twice and sends the last 50 by a statement of their own, since the number of
                // placeholders differs.
                if (fim - inicio == porComando) {
                    // The server keeps a bounded number of prepared statements per link.
                    if (cheios.size() >= kComandosPreparados && !cheios.contains(quais))
                        cheios.clear();
                    // Looking up an unknown set inserts an empty pointer, filled just below. The
                    // clearing has to come before this line, as it would leave the reference
                    // dangling.
                    std::shared_ptr<Connection::Preparado>& cheio = cheios[quais];
                    if (!cheio)
                        cheio = propria.prepare(comandoDe(porComando));
                    cheio->execute(valores);
                } else {
                    propria.execute(comandoDe(fim - inicio), valores);
                }
                // Keeps the values from before the change, under field names rather than
                // positions, once the statement has succeeded.
                for (size_t a = inicio; a < fim; ++a) {
                    AtualizacaoGravada::Alterado feito{alterados[a].chave, {}};
                    for (const AtualizacaoPelaPlanilha::Mudanca& m : alterados[a].mudancas)
                        feito.antes.emplace_back(campos[size_t(m.campo)].nome, m.antes);
                    gravada.alterados.push_back(std::move(feito));
                }
                feitos += qint64(fim - inicio);
                inicio = fim;
            }
        }
        if (acrescentar) {
            // The count of the insertion goes on from the changed records: after 300 of them, n =
            // 40 shows 340.
            const qint64 antes = feitos;
            lote.inserirNa(
                propria, tabela, comparada.colunaChave(), nomes, novas,
                [&](int n) { feitos = antes + n; }, exigirEstrutura, primeiraChave, gravada.novos);
        }
        // The structure is checked again as the last act of the step, so a difference found now
        // still raises before the COMMIT.
        exigirEstrutura(propria);
    };
    // A lost COMMIT's answer: the first record changed holds the new values, or the first record
    // added is there.
    const auto estaGravada = [&](Connection& perguntando) {
        // One record is enough to ask about, since the transaction wrote all or none. Changes are
        // asked about first, and added records only when there were no changes.
        if (alterar) {
            const AtualizacaoPelaPlanilha::Alterado& primeiro = comparada.alterados().front();
            const BoundRows agora = perguntando.select(
                QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                    .arg(colunas.join(QStringLiteral(", ")), quoteIdentifier(tabela), chave),
                {primeiro.chave});
            if (agora.empty())
                return false;
            // The key is not selected here, so field i is in column i, without the + 1 of the
            // locking read.
            for (const AtualizacaoPelaPlanilha::Mudanca& mudanca : primeiro.mudancas)
                if (!AtualizacaoPelaPlanilha::mesmoValor(campos[size_t(mudanca.campo)],
                                                         agora[0][size_t(mudanca.campo)],
                                                         mudanca.depois))
                    return false;
            return true;
        }
        // Without a first key there is nothing to look for, and the answer is that nothing was
        // written.
        return primeiraChave && !perguntando
                                     .select(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                                                 .arg(quoteIdentifier(tabela), chave),
                                             {QByteArray::number(*primeiraChave)})
                                     .empty();
    };
    // With nothing to write no transaction is opened, and the result returned is empty.
    if (alterar || acrescentar)
        lote.emTransacao(passos, estaGravada);
    return gravada;
}
