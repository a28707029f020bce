#pragma once

#include <QCoreApplication>
#include <QString>
#include <atomic>
#include <vector>

class TableDataset;

// Writes the dataset's visible records, in their order, to a spreadsheet file: a header line of
// the fields' names, then a line per record (see planilha.h). The file is written beside its
// place and put there only when complete, so a cancelled or failed export leaves the file of that
// name as it was. `feitos` follows the records written. Returns why the file could not be
// written; empty when it was, or when `cancelado` stopped it.
class Exportacao {
    Q_DECLARE_TR_FUNCTIONS(Exportacao)
public:
    static QString exportar(const TableDataset& dados, const std::vector<int>& campos,
                            const QString& arquivo, std::atomic<qint64>& feitos,
                            const std::atomic<bool>& cancelado);
};
