#pragma once

#include "escritadeplanilha.h"

#include <QByteArray>
#include <memory>

class QIODevice;
class QuaZip;
class QuaZipFile;

// An Office Open XML workbook (.xlsx) written into `saida` as a zip, its sheet streamed into
// the zip row by row, so that a million records take no more memory than one. Numbers and
// amounts are numbers with the Brazilian formats ("#.##0,00", "R$ #.##0,00"), dates and times
// are dates and times, yes/no are booleans, texts are kept in their cells (long ones wrap at
// their line breaks); the header row stays in view, the columns as wide as asked.
class EscritaXlsx : public EscritaDePlanilha {
    Q_DECLARE_TR_FUNCTIONS(EscritaXlsx)
public:
    EscritaXlsx(QIODevice& saida, const QString& folha);
    ~EscritaXlsx() override;

    bool cabecalho(const std::vector<Campo>& campos, const std::vector<int>& larguras) override;
    bool linha(const std::vector<CelulaDoCampo>& celulas) override;
    bool concluir() override;
    QString erro() const override { return erro_; }

private:
    bool parte(const QString& nome, const QByteArray& bytes);
    bool descarregar(bool sempre);
    void numero(size_t coluna, const char* atributos, QByteArrayView valor);
    void texto(size_t coluna, const QString& texto, int estilo);
    bool falhou();

    std::unique_ptr<QuaZip> zip_;
    std::unique_ptr<QuaZipFile> folha_;
    QString nome_;
    QByteArray bloco_;
    std::vector<QByteArray> colunas_;   // "A", "B", … "AA"
    std::vector<int> estilosDecimais_;  // each column's style for its numbers
    std::vector<bool> longos_;
    int linha_ = 0;
    QByteArray numeroDaLinha_;
    QString erro_;
};
