#include "textoaoentrar.h"

#include <QEvent>
#include <QLineEdit>

namespace {

class ManterTexto : public QObject {
public:
    explicit ManterTexto(QLineEdit* caixa) : QObject(caixa), caixa_(caixa)
    {
        caixa->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* event) override
    {
        if (objeto != caixa_ || event->type() != QEvent::FocusIn)
            return false;
        // The box's own handling first (it selects all on Tab), then the selection undone.
        caixa_->event(event);
        caixa_->deselect();
        caixa_->end(false);
        return true;
    }

private:
    QLineEdit* caixa_;
};

}  // namespace

void manterTextoAoEntrar(QLineEdit* caixa)
{
    new ManterTexto(caixa);
}
