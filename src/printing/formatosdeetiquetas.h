#pragma once

#include <QPageSize>
#include <QString>
#include <span>

// A sheet of labels: its paper, the grid of labels on it and where the grid sits, in
// millimetres from the sheet's top left corner.
struct FormatoDeEtiqueta {
    QString codigo;  // the sheet's code as the shops sell it; empty for the user's own
    QPageSize::PageSizeId papel = QPageSize::A4;
    int colunas = 1;
    int linhas = 1;
    double largura = 0;  // of one label
    double altura = 0;
    double margemSuperior = 0;    // to the first row's top
    double margemEsquerda = 0;    // to the first column's left
    double espacoHorizontal = 0;  // between two labels side by side
    double espacoVertical = 0;    // between two rows

    int porFolha() const { return colunas * linhas; }
    // The caption a list shows: code, grid and label size ("6180 — 3 × 10, 25,4 × 66,7 mm").
    QString descricao() const;
};

// The sheets sold in Brazilian shops, by code.
std::span<const FormatoDeEtiqueta> formatosDeEtiquetas();
