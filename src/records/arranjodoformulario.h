#pragma once

#include <QList>
#include <QObject>

class QWidget;

// The record form's boxes grow with the form's width, keeping the margin they were designed
// with at the right, and never end before where they were designed to end; the captions stay
// where they are.
class ArranjoDoFormulario : public QObject {
    Q_OBJECT
public:
    // `caixas` are the form's boxes, placed on `formulario` and listed as they are created.
    ArranjoDoFormulario(QWidget& formulario, const QList<QWidget*>& caixas, int fimDesenhado,
                        int larguraDesenhada, int menorCaixa);

    // Fits the boxes to the form's width now.
    void ajustar();

protected:
    bool eventFilter(QObject* objeto, QEvent* event) override;

private:
    QWidget& formulario_;
    const QList<QWidget*>& caixas_;
    int fimDesenhado_;
    int margem_;
    int menorCaixa_;
};
