#pragma once

#include "fontedepaginas.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class QTextDocument;
class TableDataset;

// A form letter: one letter for each record the dataset passes, from a text (plain or HTML)
// in which «Campo» stands for the record's value of the field of that name (the name as the
// user typed it, in any case). Each letter starts on a page of its own and runs on as long as
// it is. A value goes in as text, never as markup.
class MalaDireta : public FonteDePaginas {
public:
    MalaDireta(const TableDataset& dados, QString modelo, bool html);
    ~MalaDireta() override;

    // The letter of a record, its marks filled in: plain text, or HTML with the values escaped.
    QString carta(qsizetype registro) const;
    // The names between « and » that no field has.
    QStringList marcasDesconhecidas() const;

    void pintar(int pagina, QPainter& pintor) override;

protected:
    void comecar(QPagedPaintDevice& dispositivo) override;
    bool proximaPagina() override;
    int estimar() const override;

private:
    QTextDocument& documento(qsizetype registro);

    const TableDataset& dados_;
    QString modelo_;
    bool html_;
    QPagedPaintDevice* dispositivo_ = nullptr;
    double largura_ = 0;
    double altura_ = 0;
    std::vector<std::pair<qsizetype, int>> paginas_;  // record and its letter's page, per page
    qsizetype registroGuardado_ = -1;
    std::unique_ptr<QTextDocument> documento_;
};
