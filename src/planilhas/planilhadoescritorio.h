#pragma once

#include "folhaemtexto.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <atomic>
#include <memory>

class LeituraOds;
class LeituraXlsx;
class ZipNaMemoria;

// A file the user offers as a spreadsheet: a text file (CSV), a workbook of the office programs
// (.xlsx, .ods), or something else, which is refused with a word on what it seems to be. Each
// sheet is read into the lines the CSV import reads (see FolhaEmTexto), so that from there on
// every file is imported alike.
class PlanilhaDoEscritorio {
    Q_DECLARE_TR_FUNCTIONS(PlanilhaDoEscritorio)
public:
    enum class Tipo { Texto, Xlsx, Ods };

    // `nome`: the file's name, for the messages. Raises PlanilhaRecusada for a file that is no
    // spreadsheet, or a workbook cut short, damaged, or too large once unpacked.
    PlanilhaDoEscritorio(QByteArray bytes, QString nome, const Limites& limites = {});
    ~PlanilhaDoEscritorio();

    Tipo tipo() const { return tipo_; }
    // The workbook's sheets, in its order; none for a text file.
    QStringList folhas() const;
    // How far `emTexto` counts its progress.
    qint64 tamanho(int folha) const;
    // The text file as it is, or a sheet's lines; `lido` follows the reading. Raises
    // PlanilhaRecusada, also when `cancelado` turns true.
    QByteArray emTexto(int folha, std::atomic<qint64>& lido, const std::atomic<bool>& cancelado);

    // What a file's first bytes say it is, when no spreadsheet: "um documento PDF"; empty for a
    // zip (its parts tell) and for what may be text.
    static QString oQueParece(QByteArrayView bytes);

private:
    QByteArray bytes_;
    QString nome_;
    Tipo tipo_ = Tipo::Texto;
    std::unique_ptr<ZipNaMemoria> zip_;
    std::unique_ptr<LeituraXlsx> xlsx_;
    std::unique_ptr<LeituraOds> ods_;
};
