#pragma once

#include "paginasemfaixas.h"
#include "quebradelinhas.h"

#include <QDate>
#include <QFont>
#include <optional>
#include <vector>

class TableDataset;

// Each record the dataset passes as a form: every field's name beside its value, as the
// record editor lays them out, long texts whole and their line breaks kept, in a frame. As
// many forms to a page as fit; a form never starts on one page and ends on the next, unless
// it alone is taller than a page. Every page names the cadastro and the date, and closes with
// "Página 3 de 12".
class RelatorioEmFichas : public PaginasEmFaixas {
public:
    RelatorioEmFichas(const TableDataset& dados, QString cadastro, QDate data);

    bool precisaDoTotal() const override { return true; }

protected:
    void medir(QPagedPaintDevice& dispositivo) override;
    qsizetype itens() const override;
    std::vector<Faixa> faixasDe(qsizetype item) override;
    double alturaDoCabecalho() const override { return linha_ * 1.6 + mm(3); }
    double alturaDoRodape() const override { return linha_ + mm(2); }
    void pintarCabecalho(QPainter& pintor, int pagina) override;
    void pintarRodape(QPainter& pintor, int pagina, int total, bool exato) override;

private:
    const TableDataset& dados_;
    QString cadastro_;
    QDate data_;
    std::vector<int> campos_;
    QFont fonte_;
    QFont negrito_;
    double linha_ = 0;
    double colunaDosNomes_ = 0;
    std::optional<QuebraDeLinhas> quebra_;
};
