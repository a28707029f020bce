#pragma once

#include <QLabel>

// A picture that acts as a button: a hand cursor, and a click on it alone reacts.
class Figura : public QLabel {
    Q_OBJECT
public:
    // `tema` names the desktop icon theme's picture; `reserva` is the bundled one, drawn when
    // the theme has none.
    Figura(const QString& tema, const QString& reserva, int lado, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicado();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
