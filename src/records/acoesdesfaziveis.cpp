/*
 * Builds the undo and redo steps for a saved record, a deleted one and a batch of changes. Each
 * step is a name with two closures, kept to run later, so a record is known by its key's value and
 * looked up again with localizar, never by its position. Changes to one record go through the
 * dataset's own edit, post and delete; bringing back deleted records and undoing batches go
 * through historico on the connection, after which the dataset must be read again. The closures
 * hold this object's pointer, so it must outlive them.
 */
#include "acoesdesfaziveis.h"

#include "dberror.h"
#include "esperadobanco.h"
#include "historico.h"
#include "mensagens.h"
#include "tabledataset.h"

#include <QLocale>

// Expects the right record to be current already and a value in valores for each field of the
// dataset.
void AcoesDesfaziveis::trazerValores(TableDataset& dados, const BoundRow& valores)
{
    dados.concluirEdicao();
    // Every field that differs takes the value, as typed: the save then checks, as any other,
    // what another user changed since the record was read.
    for (int i = 0; i < dados.fieldCount(); ++i) {
        // The copy without its mask gives the text free of mask formatting, the form compared with
        // fieldText and passed to setFieldText.
        Campo semMascara = dados.field(i);
        semMascara.mascara.clear();
        const QString texto = textoDoValor(semMascara, valores[size_t(i)]);
        // The key is left alone, and fields that already match are not touched.
        if (!semMascara.chave && texto != dados.fieldText(i))
            dados.setFieldText(i, texto);
    }
    try {
        dados.post();
    } catch (...) {
        // Nothing of it stays typed: the record shows what the server holds, and the same
        // values can be brought again.
        dados.cancel();
        throw;
    }
}

int AcoesDesfaziveis::chave() const
{
    for (int i = 0; i < dados_.fieldCount(); ++i)
        if (dados_.field(i).chave)
            return i;
    throw DbError(tr("O cadastro não tem uma coluna-chave; nada pode ser desfeito."));
}

// Takes the first field that is not the key and has a value: with the key first and the values 7,
// null and Caderno, the name is Caderno. If none has one, a general wording stands in.
QString AcoesDesfaziveis::nomeDoRegistro(const BoundRow& valores) const
{
    for (int i = 0; i < dados_.fieldCount() && size_t(i) < valores.size(); ++i)
        if (!dados_.field(i).chave && valores[size_t(i)] && !valores[size_t(i)]->isEmpty())
            return textoDoValor(dados_.field(i), valores[size_t(i)]);
    return tr("um registro");
}

// Leaves the record with this key as the current one, which the callers count on when they then
// delete or edit. The first pass searches the records as loaded; only if it fails are they read
// again for a second pass, and a second miss throws.
void AcoesDesfaziveis::localizar(const QByteArray& valor) const
{
    const int c = chave();
    for (int vez = 0; vez < 2; ++vez) {
        for (int posicao = 0; posicao < dados_.recordCount(); ++posicao)
            if (dados_.textAt(posicao, c).toUtf8() == valor) {
                dados_.moveTo(posicao);
                return;
            }
        if (vez == 0)
            dados_.refresh();  // brought back meanwhile, or by the undo itself
    }
    throw DbError(dados_.filtered()
                      ? tr("O registro não está entre os mostrados pelo filtro; desligue o "
                           "filtro e tente de novo.")
                      : tr("O registro não existe mais: outro usuário o excluiu."));
}

void AcoesDesfaziveis::restaurar(const QByteArray& valor) const
{
    const std::vector<Campo> campos = dados_.campos();
    EsperaDoBanco espera(tr("Restaurando o registro…"));
    aguardarNoBanco(
        &espera, conexao_,
        [&] { historico::restaurarExcluidos(conexao_, dados_.tableName(), campos, {valor}); },
        tr("A restauração foi cancelada; o registro não foi restaurado."));
    localizar(valor);
}

PilhaDeDesfazer::Acao AcoesDesfaziveis::gravacao(const BoundRow& antes, const BoundRow& depois,
                                                 bool novo) const
{
    const QByteArray valor = depois[size_t(chave())].value_or(QByteArray());
    // Undoing an insertion deletes the record; redoing it restores that same record from the
    // history instead of inserting a new one, so the key stays valid for the next undo.
    if (novo)
        return {tr("inclusão de %1").arg(nomeDoRegistro(depois)),
                [this, valor] {
                    localizar(valor);
                    dados_.deleteRecord();
                },
                [this, valor] { restaurar(valor); }};
    // Both rows are captured by value: if a field went from 10 to 12, undo types 10 and redo types
    // 12 into the record with this key.
    return {tr("alteração de %1").arg(nomeDoRegistro(antes)),
            [this, valor, antes] {
                localizar(valor);
                trazerValores(dados_, antes);
            },
            [this, valor, depois] {
                localizar(valor);
                trazerValores(dados_, depois);
            }};
}

// The reverse of an insertion: undo restores, redo finds the record and deletes it again.
PilhaDeDesfazer::Acao AcoesDesfaziveis::exclusao(const BoundRow& antes) const
{
    const QByteArray valor = antes[size_t(chave())].value_or(QByteArray());
    return {tr("exclusão de %1").arg(nomeDoRegistro(antes)), [this, valor] { restaurar(valor); },
            [this, valor] {
                localizar(valor);
                dados_.deleteRecord();
            }};
}

PilhaDeDesfazer::Acao AcoesDesfaziveis::lote(const QString& nome, const QString& inicio,
                                             const QString& fim) const
{
    // The records are found by their versions, whatever statements wrote them: those of this
    // user begun within the batch. Undone, they go back to what they held before it; redone, to
    // what the batch left, unless another write changed them since the undo.
    struct Estado {
        std::vector<QByteArray> chaves;
        QString desfeitoEm;
    };
    // Shared by the two closures: undo writes the keys and its own moment, redo reads them, so a
    // redo makes sense only after an undo.
    auto estado = std::make_shared<Estado>();
    // Takes the records back to momento and spares those changed after desde. For a batch from
    // 10:00 to 10:05 undone at 10:20, undo goes back to 10:00 with 10:05 as the limit, and redo
    // goes to 10:05 with 10:20 as the limit.
    const auto voltar = [this](const std::vector<QByteArray>& chaves, const QString& momento,
                               const QString& desde, QString* agora) {
        const std::vector<Campo> campos = dados_.campos();
        dados_.concluirEdicao();
        historico::Volta volta;
        EsperaDoBanco espera(tr("Desfazendo…"));
        aguardarNoBanco(
            &espera, conexao_,
            [&] {
                volta = historico::voltarAoMomento(conexao_, dados_.tableName(), campos, chaves,
                                                   momento, desde);
                // Read right after the restore, so that the undo's own writes do not count as
                // later changes when it is redone.
                if (agora)
                    *agora = historico::agora(conexao_);
            },
            tr("Cancelado; nada foi mudado."));
        dados_.refresh();
        if (volta.alteradosDepois > 0)
            mensagens_.mensagem(janela_, tr("%1 registro(s) alterado(s) por outro usuário "
                                            "depois ficaram como estão.")
                                             .arg(QLocale().toString(volta.alteradosDepois)));
        return volta;
    };
    return {nome,
            [this, estado, inicio, fim, voltar] {
                const std::vector<Campo> campos = dados_.campos();
                std::vector<QByteArray> chaves;
                EsperaDoBanco espera(tr("Procurando os registros…"));
                aguardarNoBanco(
                    &espera, conexao_,
                    [&] {
                        chaves = historico::escritosEntre(conexao_, dados_.tableName(), campos,
                                                          inicio, fim);
                    },
                    tr("Cancelado; nada foi mudado."));
                // Keeps the keys voltar hands back, not the whole list found, so redo works on
                // those alone.
                estado->chaves = voltar(chaves, inicio, fim, &estado->desfeitoEm).chaves;
            },
            [estado, fim, voltar] { voltar(estado->chaves, fim, estado->desfeitoEm, nullptr); }};
}
