#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A picture that acts as a button: drawn as the picture alone, with a hand cursor, it is a real
// button to the keyboard (Tab reaches it, Space presses it) and to assistive tools, which read
// its name.
class Figura : public QAbstractButton {
    Q_OBJECT
public:
    // `tema` names the desktop icon theme's picture; `reserva` is the bundled one, drawn when
    // the theme has none. `nome` is what assistive tools read.
    Figura(const QString& tema, const QString& reserva, int lado, const QString& nome,
           QWidget* parent = nullptr);

    const QPixmap& pixmap() const { return figura_; }
    // Another picture and name, for a button whose command changes (a toggle).
    void trocar(const QString& tema, const QString& reserva, const QString& nome);
    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap figura_;
};
