#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <vector>

// The values of many rows of the same columns, in the server's text form, kept as compactly as
// the file they came from: each value has its size before it, in one byte below 127, in blocks
// of a fixed size, that the parts of a check fill each on its own thread and that are joined
// without a copy.
class LinhasGuardadas {
public:
    explicit LinhasGuardadas(int colunas = 0) : colunas_(colunas) {}

    int colunas() const { return colunas_; }
    int quantas() const { return quantas_; }
    // Adds a row of one value per column (none: NULL); `origem` is where it came from (a file's
    // line), to name the row the server refuses.
    void acrescentar(const std::vector<std::optional<QByteArray>>& valores, int origem);
    // Takes the rows of `seguintes` after these, moving their blocks.
    void juntar(LinhasGuardadas&& seguintes);
    // Where the row `linha` (from 0) came from.
    int origem(int linha) const;

    // The values one after another, row by row, as views into the rows kept.
    class Leitura {
    public:
        explicit Leitura(const LinhasGuardadas& linhas) : linhas_(linhas) {}
        // The next value (none: NULL); only while values are left.
        std::optional<QByteArrayView> proximo();

    private:
        const LinhasGuardadas& linhas_;
        size_t bloco_ = 0;
        qsizetype posicao_ = 0;
    };

private:
    struct Bloco {
        QByteArray valores;
        std::vector<int> origens;  // one per row
    };

    int colunas_;
    int quantas_ = 0;
    std::vector<Bloco> blocos_;
};
