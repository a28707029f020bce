#include "listacadastros.h"

#include "tdmdados.h"

#include <QCollator>
#include <QKeyEvent>
#include <QResizeEvent>

namespace {

// Names sort as a Portuguese reader expects: letters before case, accents next to their letter.
class ItemDeCadastro : public QListWidgetItem {
public:
    explicit ItemDeCadastro(const QString& nome) : QListWidgetItem(nome)
    {
        setToolTip(nome);  // a long name is cut to its column's width
    }

    bool operator<(const QListWidgetItem& other) const override
    {
        static const QCollator collator = [] {
            QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        const int order = collator.compare(text(), other.text());
        return order != 0 ? order < 0 : text() < other.text();
    }
};

}  // namespace

ListaDeCadastros::ListaDeCadastros(QWidget* parent) : QListWidget(parent)
{
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSortingEnabled(true);
    viewport()->setCursor(Qt::PointingHandCursor);
    ajustarColunas();
}

void ListaDeCadastros::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    ajustarColunas();
}

void ListaDeCadastros::keyPressEvent(QKeyEvent* event)
{
    const bool abrir = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                       event->key() == Qt::Key_Space;
    if (abrir && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentItem()) {
        currentItem()->setSelected(true);
        Q_EMIT aberturaPedida();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListaDeCadastros::ajustarColunas()
{
    const int largura = viewport()->width() / kColunas;
    setGridSize(QSize(qMax(1, largura), kAlturaDoItem));
}

void ListarCadastros(QListWidget* lista, TDmDados& dados)
{
    lista->clear();
    for (const QString& nome : dados.listarTabelas())
        lista->addItem(new ItemDeCadastro(nome));
}
