#pragma once

#include "folhaemtexto.h"

#include <QStringList>
#include <atomic>
#include <map>

class QXmlStreamReader;
class ZipNaMemoria;

// The sheets of an OpenDocument spreadsheet (.ods) as FolhaEmTexto writes them, each cell by
// the type it declares (a number, percent, amount, date, time, yes/no or text; a formula's value
// as last calculated). Rows and cells repeated by the file are written as often as they repeat,
// but the empty ones that fill a sheet to its end never are.
class LeituraOds {
    Q_DECLARE_TR_FUNCTIONS(LeituraOds)
public:
    // Reads the list of sheets; raises PlanilhaRecusada.
    LeituraOds(ZipNaMemoria& zip, QString nome, const Limites& limites);

    const QStringList& folhas() const { return folhas_; }
    qint64 tamanho() const;
    QByteArray emTexto(int folha, std::atomic<qint64>& lido, const std::atomic<bool>& cancelado);

private:
    // Notes the number formats of codes ("000149") and the cell styles that use them.
    void estilo(const QXmlStreamReader& xml);
    // The digits a cell style fills with zeros, or 0.
    int zeros(const QString& estilo) const;

    ZipNaMemoria& zip_;
    QString nome_;
    Limites limites_;
    QStringList folhas_;
    QString numeroAberto_;
    std::map<QString, int> zerosDoFormato_;
    std::map<QString, QString> formatoDoEstilo_;
};
