/*
 * Turns records or ready-made lines into semicolon-separated text and passes the bytes to an
 * ArquivoInteiro, which is opened, written to and then concluded, in that order. Both exports
 * build their lines through the same helper and start with the same mark, so their files share one
 * format. A return before the concluding step leaves the destination untouched.
 */
#include "exportacao.h"

#include "arquivointeiro.h"
#include "planilha.h"
#include "tabledataset.h"

#include <numeric>

namespace {

constexpr qsizetype kBloco = 1 << 16;  // bytes gathered before each write

// `texto` is called once for each number in `campos`, in order, so the caller decides what a
// number means: a field of the dataset or a position in a list.
void acrescentarLinha(QByteArray& saida, const std::vector<int>& campos,
                      const std::function<QString(int)>& texto)
{
    for (size_t i = 0; i < campos.size(); ++i) {
        if (i > 0)
            saida += ';';
        planilha::acrescentarCampo(saida, texto(campos[i]));
    }
    saida += "\r\n";
}

}  // namespace

Exportacao::Desfecho Exportacao::exportar(const TableDataset& dados, const std::vector<int>& campos,
                                          const QString& arquivo, std::atomic<qint64>& feitos,
                                          const std::atomic<bool>& cancelado)
{
    const auto falhou = [](const ArquivoInteiro& saida) {
        return Desfecho{Desfecho::Falhou, saida.erro()};
    };
    ArquivoInteiro saida(arquivo);
    if (!saida.abrir())
        return falhou(saida);
    QByteArray bloco = planilha::kBom;
    acrescentarLinha(bloco, campos, [&](int campo) {
        return planilha::semFormula(dados.field(campo).nomeVisto());
    });
    for (int r = 0; r < dados.recordCount() && !cancelado; ++r) {
        acrescentarLinha(bloco, campos, [&](int campo) {
            return planilha::textoNoArquivo(dados.field(campo), dados.textAt(r, campo));
        });
        // A block may pass 65536 bytes by part of a line, since the size is checked between
        // records. `feitos` moves only after a successful write, so it never counts records still
        // in memory.
        if (bloco.size() >= kBloco) {
            if (!saida.escrever(bloco))
                return falhou(saida);
            bloco.resize(0);  // keeps its memory for the next block
            feitos = r + 1;
        }
    }
    // Writes what the loop left below a full block, which is the header alone when there are no
    // records.
    if (!saida.escrever(bloco))
        return falhou(saida);
    // The last moment a cancel is heeded: once put in place, the file is there.
    if (cancelado)
        return {Desfecho::Cancelado, {}};
    if (!saida.concluir())
        return falhou(saida);
    feitos = dados.recordCount();
    return {};
}

Exportacao::Desfecho Exportacao::exportarLinhas(const std::vector<QStringList>& linhas,
                                                const QString& arquivo)
{
    ArquivoInteiro saida(arquivo);
    if (!saida.abrir())
        return {Desfecho::Falhou, saida.erro()};
    QByteArray bytes = planilha::kBom;
    for (const QStringList& linha : linhas) {
        std::vector<int> colunas(size_t(linha.size()));
        std::iota(colunas.begin(), colunas.end(), 0);
        acrescentarLinha(bytes, colunas, [&](int i) { return planilha::semFormula(linha[i]); });
    }
    // A failed write skips `concluir`, so an incomplete file is not put in place.
    if (!saida.escrever(bytes) || !saida.concluir())
        return {Desfecho::Falhou, saida.erro()};
    return {};
}
