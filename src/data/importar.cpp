/*
 * Puts the checked lines of a file into a table, turning down first what could not be written
 * whole. The refusals that need no reading of the file come before the rest: no column taken, a
 * required field left without one, an engine without transactions. A file not checked with its
 * present columns is then checked again, and its valid lines go to GravacaoEmLote, along with two
 * callbacks: one moves the progress, the other compares the table's columns with those the values
 * were checked for.
 */
#include "importar.h"

#include "campo.h"
#include "dberror.h"
#include "espera.h"
#include "gravacaoemlote.h"
#include "importacao.h"
#include "tabelaaberta.h"

#include <QCoreApplication>

namespace {

// This file's texts, under the import's context for the translation tools.
struct Textos {
    Q_DECLARE_TR_FUNCTIONS(Importacao)
};

}  // namespace

void exigirComoConferidas(Connection& conexao, const QString& tabela,
                          const std::vector<Campo>& conferidos)
{
    // The columns are asked of the server here, through the link given, so the comparison is with
    // the table as that link sees it. Columns the file does not use are not compared.
    const ColunasDaTabela colunas = TabelaAberta::colunasNoServidor(conexao, tabela);
    for (const Campo& conferido : conferidos) {
        const auto coluna = std::find_if(colunas.begin(), colunas.end(), [&](const auto& c) {
            return c.nome.compare(conferido.nome, Qt::CaseInsensitive) == 0;
        });
        // The empty Campo only fills the place of a column that is gone; the test for `end()`
        // below decides that case before its type is looked at.
        const Campo agora = coluna == colunas.end()
                                ? Campo{}
                                : campoDaColuna(coluna->nome, coluna->tipo, coluna->comentario);
        if (coluna == colunas.end() || agora.tipo != conferido.tipo ||
            agora.tamanho != conferido.tamanho || agora.casasDecimais != conferido.casasDecimais)
            throw DbError(Textos::tr("A estrutura do cadastro %1 foi alterada por outro usuário "
                                     "depois que o arquivo foi conferido. Nada foi importado. "
                                     "Feche e abra o cadastro, e importe o arquivo de novo.")
                              .arg(tabela));
    }
}

QString faltamObrigatorios(const QStringList& campos)
{
    return Textos::tr(
               "Nenhuma coluna do arquivo vai para o campo obrigatório %1. Escolha a "
               "coluna desse campo, ou acrescente-a ao arquivo. Nada foi importado.")
        .arg(campos.join(QStringLiteral(", ")));
}

void exigirImportavel(Connection& conexao, const QString& tabela)
{
    if (!TabelaAberta::transacionalNoServidor(conexao, tabela))
        throw DbError(Textos::tr("O cadastro %1 está guardado numa tabela sem transações, onde "
                                 "uma importação interrompida deixaria parte do arquivo gravada. "
                                 "Nada foi importado.")
                          .arg(tabela));
}

int importar(Importacao& importacao, Connection& conexao, const QString& tabela, Espera* espera,
             std::atomic<qint64>& lido)
{
    const QStringList campos = importacao.camposIncluidos();
    if (campos.isEmpty())
        throw DbError(Textos::tr("Nenhuma coluna do arquivo corresponde a um campo do cadastro."));
    if (const QStringList sem = importacao.obrigatoriosSemColuna(); !sem.isEmpty())
        throw DbError(faltamObrigatorios(sem));
    exigirImportavel(conexao, tabela);  // the engine may have changed since it was read
    // The texts are given by position, so their order must stay that of the fields of
    // `GravacaoEmLote::Textos`.
    const GravacaoEmLote::Textos textos{
        Textos::tr("A importação falhou. Nada foi importado."),
        Textos::tr("O banco de dados recusou a linha %1 do arquivo. Nada foi importado."),
        Textos::tr("A importação foi cancelada. Nada foi importado."),
        Textos::tr("A ligação com o banco de dados caiu. Nada foi importado."),
        Textos::tr("A ligação com o banco de dados caiu enquanto a importação era confirmada, e "
                   "não foi possível saber se ela foi gravada. Confira o cadastro antes de "
                   "importar o arquivo de novo.")};
    if (!importacao.conferido()) {
        // The columns taken changed since the file was checked: it is checked again first.
        std::atomic<bool> cancelado = false;
        // Without `espera` nothing sets `cancelado`, and the check runs to its end on the calling
        // thread.
        const auto conferir = [&] { importacao.conferir(lido, cancelado); };
        if (espera)
            espera->aguardar(conferir, [&] { cancelado = true; });
        else
            conferir();
        // A cancelled check holds just part of the file's lines, and writing them would pass for a
        // whole import.
        if (cancelado)
            throw DbError(textos.cancelado);
    }
    // Counted after the check above, which may have replaced the lines kept.
    const int total = importacao.linhasValidasLidas().quantas();
    const qint64 tamanho = importacao.tamanho();
    GravacaoEmLote lote(conexao, espera, textos);
    const std::vector<Campo> conferidos = importacao.camposConferidos();
    // Progress is scaled from lines to the file's size: with a size of 1000 and 50 of 200 lines
    // done, `lido` is 250. With no valid line it goes straight to the full size, which also avoids
    // a division by zero.
    return lote.inserir(
        tabela, importacao.colunaChave(), campos, importacao.linhasValidasLidas(),
        [&](int feitas) { lido = total > 0 ? tamanho * feitas / total : tamanho; },
        [&](Connection& propria) { exigirComoConferidas(propria, tabela, conferidos); });
}
