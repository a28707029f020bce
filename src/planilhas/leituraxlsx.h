#pragma once

#include "folhaemtexto.h"

#include <QStringList>
#include <atomic>
#include <vector>

class ZipNaMemoria;

// The sheets of an Office Open XML workbook (.xlsx) as FolhaEmTexto writes them. Each cell is
// read by its own type: a number, or a date or time when its format says so (in the workbook's
// date system, from 1900 or from 1904), a yes/no, a text (kept once for the workbook, or in the
// cell), a formula's value as last calculated, an error's text ("#DIV/0!").
class LeituraXlsx {
    Q_DECLARE_TR_FUNCTIONS(LeituraXlsx)
public:
    // Reads the list of sheets, their formats and the texts they share; raises PlanilhaRecusada.
    LeituraXlsx(ZipNaMemoria& zip, QString nome, const Limites& limites);

    const QStringList& folhas() const { return folhas_; }
    // The bytes `emTexto` unpacks for a sheet, the measure of its progress.
    qint64 tamanho(int folha) const;
    // Raises PlanilhaRecusada; stops when `cancelado` turns true, raising it too.
    QByteArray emTexto(int folha, std::atomic<qint64>& lido, const std::atomic<bool>& cancelado);

    // How a cell's format shows its number.
    enum class Forma { Numero, Percentual, Data, Hora, DataHora };
    static Forma formaDoFormato(int numero, const QString& codigo);

private:
    void lerEstilos(const QString& parte);
    void lerTextos(const QString& parte);

    ZipNaMemoria& zip_;
    QString nome_;
    Limites limites_;
    bool de1904_ = false;
    bool doCalc_ = false;  // written by LibreOffice Calc, whose days before March 1900 are its own
    QStringList folhas_;
    QStringList partesDasFolhas_;
    std::vector<Forma> formas_;  // by the cell's style number
    std::vector<int> zeros_;     // the digits a code's format fills with zeros ("000000"), or 0
    QStringList textos_;         // shared by the cells
};
