#pragma once

#include <QWidget>

class QToolButton;
class TableDataset;

// The record navigator: first, prior, next and last record. First and prior are off at the
// beginning of the records, next and last at their end, all four while the dataset is closed.
class NavegadorDeRegistros : public QWidget {
    Q_OBJECT
public:
    explicit NavegadorDeRegistros(TableDataset& dados, QWidget* parent = nullptr);

    QToolButton* nbFirst;
    QToolButton* nbPrior;
    QToolButton* nbNext;
    QToolButton* nbLast;

    void atualizarBotoes();

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* botao(const char* nome, const QString& figura);
    void retraduzir();

    TableDataset& dados_;
};
