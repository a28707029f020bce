#pragma once

#include "camposdaimpressao.h"
#include "paginasemfaixas.h"
#include "quebradelinhas.h"

#include <QDate>
#include <QFont>
#include <QString>
#include <optional>
#include <vector>

class TableDataset;

// What a list report prints: the cadastro's name, the filter in words and the date in its
// header; the columns, in order; and the field whose value groups the records, if any.
struct OpcoesDaLista {
    QString cadastro;
    QString filtro;  // empty: every record
    QDate data;
    std::vector<int> colunas;
    int agrupar = -1;
};

// The records the dataset passes, in its order, one line each under the columns' captions,
// each column as wide as its content allows and long texts wrapped within it; numbers and
// money right-aligned and grouped. Grouped by a field, each group (in the order its first
// record comes) opens with the value as a heading and closes with its count and the sums of
// its money and number columns; the end gives the count and sums of all. Every page repeats
// the header and closes with "Página 3 de 12".
class RelatorioEmLista : public PaginasEmFaixas {
public:
    RelatorioEmLista(const TableDataset& dados, OpcoesDaLista opcoes);

    // Whether the columns at their natural widths need an A4 in landscape.
    static bool pedePaisagem(const TableDataset& dados, const std::vector<int>& colunas);
    // A4, 10 mm margins, in the orientation asked.
    static void prepararPagina(QPagedPaintDevice& dispositivo, bool paisagem);

    bool precisaDoTotal() const override { return true; }

protected:
    void medir(QPagedPaintDevice& dispositivo) override;
    qsizetype itens() const override;
    std::vector<Faixa> faixasDe(qsizetype item) override;
    double alturaDoCabecalho() const override { return alturaDoCabecalho_; }
    double alturaDoRodape() const override { return alturaDoRodape_; }
    void pintarCabecalho(QPainter& pintor, int pagina) override;
    void pintarRodape(QPainter& pintor, int pagina, int total, bool exato) override;

private:
    struct Coluna {
        int campo;
        Campo forma;  // without masks
        double x = 0;
        double largura = 0;
        bool direita = false;
        bool somada = false;
        std::optional<QuebraDeLinhas> quebra;
    };

    // The natural width of each column, in millimetres, from its caption and a sample of its
    // values.
    static std::vector<double> largurasNaturais(const TableDataset& dados,
                                                const std::vector<int>& colunas,
                                                QPaintDevice& dispositivo);
    void agruparRegistros();
    qsizetype registroNaOrdem(qsizetype i) const;
    int grupoDe(qsizetype i) const;
    Faixa linhaDoRegistro(qsizetype registro);
    Faixa titulo(const QString& texto);
    Faixa totais(const QString& rotulo, qsizetype de, qsizetype ate);
    QString textoDaCelula(const Coluna& coluna, qsizetype registro) const;

    const TableDataset& dados_;
    OpcoesDaLista opcoes_;
    QPaintDevice* dispositivo_ = nullptr;  // measured for
    std::vector<Coluna> colunas_;
    std::vector<uint32_t> ordem_;     // records grouped; empty: the dataset's own order
    std::vector<qsizetype> inicios_;  // where each group starts in the order, and the end
    QFont fonte_;
    QFont negrito_;
    QFont titulo_;
    double linha_ = 0;
    double folga_ = 0;
    double alturaDoCabecalho_ = 0;
    double alturaDoRodape_ = 0;
};
