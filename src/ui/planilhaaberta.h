#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <optional>

class Mensagens;
class QWidget;

// A spreadsheet file the user chose, as the lines the CSV import reads: a text file as it is;
// of a workbook (.xlsx, .ods), the sheet the user picks when it has several, read behind a
// window with its progress and Cancelar. A file that cannot be read, or is no spreadsheet, is
// refused with a word to the user, and gives nothing; so does a cancelled reading.
class PlanilhaAberta {
    Q_DECLARE_TR_FUNCTIONS(PlanilhaAberta)
public:
    static std::optional<QByteArray> ler(QWidget* dono, Mensagens& mensagens,
                                         const QString& arquivo);
    // The file dialog's list of what it shows.
    static QString filtro();
};
