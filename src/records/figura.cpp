#include "figura.h"

#include <QIcon>
#include <QMouseEvent>

Figura::Figura(const QString& tema, const QString& reserva, int lado, QWidget* parent)
    : QLabel(parent)
{
    const QIcon icone = tema.isEmpty() ? QIcon(reserva) : QIcon::fromTheme(tema, QIcon(reserva));
    setPixmap(icone.pixmap(QSize(lado, lado), devicePixelRatio()));
    setFixedSize(lado, lado);
    setCursor(Qt::PointingHandCursor);
}

void Figura::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicado();
}
