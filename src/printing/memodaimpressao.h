#pragma once

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// The printout's lines as blocks, one a record, given outright or made only when asked for: a
// printout of every record of a large table holds how to make each block, not its lines.
class MemoDaImpressao {
public:
    using Gerador = std::function<QStringList(qsizetype)>;

    void clear() { partes_.clear(); }
    // One block of lines given outright.
    void append(QStringList bloco);
    // `quantos` blocks, the i-th made by `gerador(i)` when it is read; `linhasPorBloco` is about
    // how many lines each takes, for estimates. What the generator reads must stay as it is
    // while the memo is printed.
    void appendBlocos(qsizetype quantos, Gerador gerador, qsizetype linhasPorBloco);

    qsizetype blocos() const;
    QStringList bloco(qsizetype i) const;
    // About how many lines every block together takes, without making them.
    qsizetype linhasEstimadas() const;
    // Every line, in order: for small printouts and for checking them.
    QStringList todas() const;
    bool isEmpty() const { return blocos() == 0; }

private:
    struct Parte {
        qsizetype inicio;  // blocks before this part
        qsizetype quantos;
        std::vector<QStringList> dados;  // blocks given outright; empty for a generated part
        Gerador gerador;
        qsizetype linhasPorBloco;
        qsizetype linhas;  // lines given outright
    };
    std::vector<Parte> partes_;
};
