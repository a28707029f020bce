/*
 * Draws one fixed-size picture as a button, taken from the desktop theme or else from the bundled
 * file. trocar() renders and keeps the pixmap, and paintEvent() only centres it and adds the focus
 * frame.
 */
#include "figura.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionFocusRect>

Figura::Figura(const QString& tema, const QString& reserva, int lado, const QString& nome,
               QWidget* parent)
    : QAbstractButton(parent)
{
    setFixedSize(lado, lado);
    // Must follow setFixedSize(), because trocar() renders the icon at the widget's current
    // size().
    trocar(tema, reserva, nome);
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab, but a click leaves the keyboard in the box being typed.
    setFocusPolicy(Qt::TabFocus);
}

void Figura::trocar(const QString& tema, const QString& reserva, const QString& nome)
{
    const QIcon icone = tema.isEmpty() ? QIcon(reserva) : QIcon::fromTheme(tema, QIcon(reserva));
    figura_ = icone.pixmap(size(), devicePixelRatio());
    setAccessibleName(nome);
    update();
}

void Figura::paintEvent(QPaintEvent*)
{
    QPainter pintor(this);
    // In logical pixels: a 32-pixel pixmap at ratio 2 is centred as 16.
    const QSize tamanho = figura_.deviceIndependentSize().toSize();
    pintor.drawPixmap(QPoint((width() - tamanho.width()) / 2, (height() - tamanho.height()) / 2),
                      figura_);
    if (hasFocus()) {
        QStyleOptionFocusRect opcao;
        opcao.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opcao, &pintor, this);
    }
}
