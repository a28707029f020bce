#pragma once

#include "formatosdeetiquetas.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class TableDataset;

// The settings of labels: the sheet by its code and size, or the user's own ("Personalizada":
// rows, columns, label size, margins and gaps); the fields to print and their order; the label
// of the sheet to start on; and a test page with the outlines, to check the sheet first.
class TFrmEtiquetas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEtiquetas(const TableDataset& dados, QWidget* parent = nullptr);

    QLabel* LblFormato;
    QComboBox* CmbFormato;
    QSpinBox* EdtColunas;
    QSpinBox* EdtLinhas;
    QDoubleSpinBox* EdtLargura;
    QDoubleSpinBox* EdtAltura;
    QDoubleSpinBox* EdtMargemSuperior;
    QDoubleSpinBox* EdtMargemEsquerda;
    QDoubleSpinBox* EdtEspacoHorizontal;
    QDoubleSpinBox* EdtEspacoVertical;
    QLabel* LblCampos;
    QListWidget* LstCampos;
    QPushButton* BtnSubir;
    QPushButton* BtnDescer;
    QLabel* LblInicio;
    QSpinBox* EdtInicio;
    QPushButton* BtnTeste;
    QDialogButtonBox* Botoes;

    FormatoDeEtiqueta formato() const;
    std::vector<int> campos() const;
    int inicio() const;

Q_SIGNALS:
    void paginaDeTeste();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retraduzir();
    void mostrarFormato();
    void mover(int passo);

    QLabel* rotulos_[8];
};
