/*
 * Stretches a form's boxes to its width: a resize of the watched form runs ajustar over the
 * caller's list, which is held by reference and so must outlive this object.
 */
#include "arranjodoformulario.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>

ArranjoDoFormulario::ArranjoDoFormulario(QWidget& formulario, const QList<QWidget*>& caixas,
                                         int fimDesenhado, int larguraDesenhada, int menorCaixa)
    : QObject(&formulario),
      formulario_(formulario),
      caixas_(caixas),
      fimDesenhado_(fimDesenhado),
      margem_(larguraDesenhada - fimDesenhado),
      menorCaixa_(menorCaixa)
{
    formulario_.installEventFilter(this);
}

void ArranjoDoFormulario::ajustar()
{
    // With a designed end of 400 in a width of 420 the margin is 20: a form 600 wide ends its
    // boxes at 580, one 300 wide still at 400.
    const int fim = std::max(fimDesenhado_, formulario_.width() - margem_);
    for (QWidget* caixa : caixas_)
        caixa->resize(std::max(fim - caixa->x(), menorCaixa_), caixa->height());
}

bool ArranjoDoFormulario::eventFilter(QObject* objeto, QEvent* event)
{
    if (objeto == &formulario_ && event->type() == QEvent::Resize)
        ajustar();
    return QObject::eventFilter(objeto, event);
}
