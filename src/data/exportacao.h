#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <vector>

class TableDataset;

// Writes the dataset's visible records, in their order, to a spreadsheet file: a header line of
// the fields' names, then a line per record (see planilha.h). The file is written beside its
// place and put there only when complete, never through a link (see ArquivoInteiro), so a
// cancelled or failed export leaves the file of that name as it was. `feitos` follows the records
// written; `cancelado` stops it until the file is put in its place.
class Exportacao {
public:
    struct Desfecho {
        enum { Gravado, Cancelado, Falhou } como = Gravado;
        QString erro;  // why the file could not be written
    };
    static Desfecho exportar(const TableDataset& dados, const std::vector<int>& campos,
                             const QString& arquivo, std::atomic<qint64>& feitos,
                             const std::atomic<bool>& cancelado);
    // Writes lines of texts already as they should read (a summary), the same way: the first
    // line is the header.
    static Desfecho exportarLinhas(const std::vector<QStringList>& linhas, const QString& arquivo);
};
