/*
 * Exports records by the ending of the file's name: CSV goes whole to Exportacao, while the other
 * two formats share one loop over EscritaDePlanilha. That loop turns each record into cells, hands
 * them to the writer and watches `cancelado`. The writer must finish its zip before `saida` puts
 * the file in place, so every earlier return leaves without that last step.
 */
#include "exportacaodeplanilha.h"

#include "arquivointeiro.h"
#include "celuladocampo.h"
#include "escritaods.h"
#include "escritaxlsx.h"
#include "planilha.h"
#include "tabledataset.h"

#include <QFileInfo>
#include <memory>

namespace {

// The columns are as wide as their header and the values of the first records need.
constexpr int kLinhasMedidas = 1000;
// Widths are counted in characters, and both limits are themselves allowed.
constexpr int kMenorLargura = 8;
constexpr int kMaiorLargura = 60;

// Gives one width for each field, in the order of `campos`. A header of 4 characters asks for 6
// and a longest line of 11 asks for 12, so the column gets 12; a line of 200 is held to 60. With
// no records the header alone decides.
std::vector<int> larguras(const TableDataset& dados, const std::vector<int>& campos)
{
    std::vector<int> medidas;
    for (const int campo : campos) {
        const Campo& c = dados.field(campo);
        qsizetype maior = c.nomeVisto().size() + 2;
        for (int r = 0; r < std::min(dados.recordCount(), kLinhasMedidas); ++r) {
            // A long text is measured by its longest line.
            const QString texto = planilha::textoDoCampo(c, dados.textAt(r, campo));
            for (const QStringView linha : QStringView(texto).split(u'\n'))
                maior = std::max(maior, linha.size() + 1);
        }
        medidas.push_back(int(std::clamp<qsizetype>(maior, kMenorLargura, kMaiorLargura)));
    }
    return medidas;
}

}  // namespace

ExportacaoDePlanilha::Formato ExportacaoDePlanilha::formatoDoNome(const QString& arquivo)
{
    // Only what follows the last dot counts, in either case: DADOS.XLSX is a workbook, while
    // dados.ods.bak and a name without a dot are CSV.
    const QString sufixo = QFileInfo(arquivo).suffix().toLower();
    if (sufixo == QLatin1String("xlsx"))
        return Formato::Xlsx;
    if (sufixo == QLatin1String("ods"))
        return Formato::Ods;
    return Formato::Csv;
}

QString ExportacaoDePlanilha::filtro()
{
    return tr(
        "Planilhas CSV (*.csv);;Pastas de trabalho do Excel (*.xlsx);;Planilhas "
        "OpenDocument (*.ods)");
}

Exportacao::Desfecho ExportacaoDePlanilha::exportar(const TableDataset& dados,
                                                    const std::vector<int>& campos,
                                                    const QString& arquivo, const QString& folha,
                                                    std::atomic<qint64>& feitos,
                                                    const std::atomic<bool>& cancelado)
{
    using Desfecho = Exportacao::Desfecho;
    const Formato formato = formatoDoNome(arquivo);
    if (formato == Formato::Csv)
        return Exportacao::exportar(dados, campos, arquivo, feitos, cancelado);
    ArquivoInteiro saida(arquivo);
    if (!saida.abrir())
        return {Desfecho::Falhou, saida.erro()};
    // Declared after `saida` so that it is destroyed first: its destructor may still close the zip
    // on that device.
    std::unique_ptr<EscritaDePlanilha> escrita;
    if (formato == Formato::Xlsx)
        escrita = std::make_unique<EscritaXlsx>(saida.dispositivo(), folha);
    else
        escrita = std::make_unique<EscritaOds>(saida.dispositivo(), folha);
    const auto falhou = [&] { return Desfecho{Desfecho::Falhou, escrita->erro()}; };
    // Copied once and in the order of `campos`, so that index c means the same column here, in the
    // widths and in the cells.
    std::vector<Campo> doArquivo;
    for (const int campo : campos)
        doArquivo.push_back(dados.field(campo));
    if (!escrita->cabecalho(doArquivo, larguras(dados, campos)))
        return falhou();
    // One row of cells serves every record, each cell being overwritten in turn.
    std::vector<CelulaDoCampo> celulas(campos.size());
    for (int r = 0; r < dados.recordCount(); ++r) {
        if (cancelado)
            return {Desfecho::Cancelado, {}};
        for (size_t c = 0; c < campos.size(); ++c)
            celulas[c] = CelulaDoCampo::de(doArquivo[c], dados.textAt(r, campos[c]));
        if (!escrita->linha(celulas))
            return falhou();
        // Progress is published at records 0, 1024, 2048 and so on, to spare the shared counter;
        // the full count is set only after the file is in place.
        if (r % 1024 == 0)
            feitos = r;
    }
    if (!escrita->concluir())
        return falhou();
    // The last moment a cancel is heeded: once put in place, the file is there.
    if (cancelado)
        return {Desfecho::Cancelado, {}};
    if (!saida.concluir())
        return {Desfecho::Falhou, saida.erro()};
    feitos = dados.recordCount();
    return {};
}
