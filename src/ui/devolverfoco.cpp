#include "devolverfoco.h"

#include <QEvent>
#include <QWidget>

namespace {

class DevolucaoDeFoco : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        // A hide that the program asked for; the system's own (a minimised window) is left alone.
        if (evento->type() == QEvent::Hide && !evento->spontaneous())
            if (QWidget* dono = static_cast<QWidget*>(objeto)->parentWidget())
                if (QWidget* abaixo = dono->window(); abaixo->isVisible())
                    abaixo->activateWindow();
        return false;
    }
};

}  // namespace

void devolverFocoAoFechar(QWidget* janela)
{
    janela->installEventFilter(new DevolucaoDeFoco(janela));
}
