#include "exportacao.h"

#include "planilha.h"
#include "tabledataset.h"

#include <QSaveFile>

namespace {

constexpr qsizetype kBloco = 1 << 16;  // bytes gathered before each write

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
    const auto falhou = [](const QSaveFile& saida) {
        return Desfecho{Desfecho::Falhou, saida.errorString()};
    };
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        return falhou(saida);
    QByteArray bloco = planilha::kBom;
    acrescentarLinha(bloco, campos, [&](int campo) { return dados.field(campo).nomeVisto(); });
    for (int r = 0; r < dados.recordCount() && !cancelado; ++r) {
        acrescentarLinha(bloco, campos, [&](int campo) {
            return planilha::textoNoArquivo(dados.field(campo), dados.textAt(r, campo));
        });
        if (bloco.size() >= kBloco) {
            if (saida.write(bloco) != bloco.size())
                return falhou(saida);
            bloco.resize(0);  // keeps its memory for the next block
            feitos = r + 1;
        }
    }
    if (saida.write(bloco) != bloco.size())
        return falhou(saida);
    // The last moment a cancel is heeded: once committed, the file is in its place.
    if (cancelado) {
        saida.cancelWriting();
        return {Desfecho::Cancelado, {}};
    }
    if (!saida.commit())
        return falhou(saida);
    feitos = dados.recordCount();
    return {};
}
