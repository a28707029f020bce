#pragma once

#include "escritadeplanilha.h"

#include <QXmlStreamWriter>
#include <memory>

class QIODevice;
class QuaZip;
class QuaZipFile;

// An OpenDocument spreadsheet (.ods) written into `saida` as a zip: its sheet streamed into the
// zip row by row, so that a million records take no more memory than one. Cells keep their
// types and the Brazilian formats, as EscritaXlsx writes them; the header row stays in view.
class EscritaOds : public EscritaDePlanilha {
    Q_DECLARE_TR_FUNCTIONS(EscritaOds)
public:
    EscritaOds(QIODevice& saida, const QString& folha);
    ~EscritaOds() override;

    bool cabecalho(const std::vector<Campo>& campos, const std::vector<int>& larguras) override;
    bool linha(const std::vector<CelulaDoCampo>& celulas) override;
    bool concluir() override;
    QString erro() const override { return erro_; }

private:
    bool parte(const QString& nome, const QByteArray& bytes, bool guardada = false);
    void texto(const QString& texto);
    bool falhou();

    std::unique_ptr<QuaZip> zip_;
    std::unique_ptr<QuaZipFile> conteudo_;
    QXmlStreamWriter xml_;
    QString folha_;
    std::vector<QString> estilos_;  // each column's cell style for numbers
    QString erro_;
};
