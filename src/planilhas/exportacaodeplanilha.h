#pragma once

#include "exportacao.h"

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <vector>

class TableDataset;

// Writes the dataset's visible records to a spreadsheet in the format its name ends with:
// ".xlsx", ".ods", or else the text file of Exportacao. Like that one, the file is written beside
// its place and put there only when complete, never through a link, so that a cancelled or
// failed export leaves the file of that name as it was.
class ExportacaoDePlanilha {
    Q_DECLARE_TR_FUNCTIONS(ExportacaoDePlanilha)
public:
    enum class Formato { Csv, Xlsx, Ods };
    static Formato formatoDoNome(const QString& arquivo);
    // The file dialog's list of formats, CSV first.
    static QString filtro();

    static Exportacao::Desfecho exportar(const TableDataset& dados, const std::vector<int>& campos,
                                         const QString& arquivo, const QString& folha,
                                         std::atomic<qint64>& feitos,
                                         const std::atomic<bool>& cancelado);
};
