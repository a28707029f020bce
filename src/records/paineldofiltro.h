#pragma once

#include "condicoes.h"
#include "seguirdigitacao.h"

#include <QGroupBox>
#include <vector>

class Mensagens;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TableDataset;

// The record editor's filter: lines of "campo, operador, valor", each after the first joined to
// the one before by "E" or "OU" (any of the runs joined by "E" passes a record). Applied by
// Enter in a value or by Aplicar; Limpar shows every record again.
class PainelDoFiltro : public QGroupBox {
    Q_OBJECT
public:
    PainelDoFiltro(TableDataset& dados, Mensagens& mensagens, QWidget* parent = nullptr);

    // One line of the panel.
    struct Linha {
        QWidget* faixa;
        QComboBox* juncao;  // E / OU; hidden on the first line
        QComboBox* campo;
        QComboBox* operador;
        QLineEdit* valor;
        QLineEdit* ate;  // the second value of "entre"
        QPushButton* remover;
    };
    const std::vector<Linha>& linhas() const { return linhas_; }
    QPushButton* BtnCondicao;
    QPushButton* BtnAplicar;
    QPushButton* BtnLimpar;

    // The fields of the open table, after it was opened; the lines start anew.
    void prepararCampos();
    // Lines that say the conditions of `filtro`, as a saved view brings it.
    void mostrar(const FiltroDeCondicoes& filtro);
    // The conditions the lines say; raises DbError for a line without a field.
    FiltroDeCondicoes filtro() const;
    // Adds a line and gives it the keyboard.
    Linha& acrescentarLinha();
    void aplicar();
    void limpar();
    // The keyboard to the first line's field.
    void focar();

Q_SIGNALS:
    void aplicado();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retraduzir();
    void preencherOperadores(Linha& linha);
    void mostrarValores(Linha& linha);
    void removerLinha(QWidget* faixa);
    void aplicarDigitado(uint64_t vez);

    TableDataset& dados_;
    Mensagens& mensagens_;
    QVBoxLayout* lista_;
    std::vector<Linha> linhas_;
    SeguirDigitacao seguir_;
};
