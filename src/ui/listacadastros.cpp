/*
 * Shows the database's tables as a sorted list in columns. ListarCadastros() adds items that
 * display one text and carry the table's name under Qt::UserRole, which cadastroDoItem() and
 * itemDoCadastro() read back. Insertions update the longest name's width and resizes change the
 * viewport; both lead to ajustarColunas(), which sets the grid.
 */
#include "listacadastros.h"

#include "tdmdados.h"

#include <QCollator>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>
#include <algorithm>

namespace {

// Names sort as a Portuguese reader expects: letters before case, accents next to their letter.
class ItemDeCadastro : public QListWidgetItem {
public:
    ItemDeCadastro(const QString& tabela, const QString& nome) : QListWidgetItem(nome)
    {
        // The shown text can differ from the table's name, so the name travels with the item.
        setData(Qt::UserRole, tabela);
        setToolTip(nome);  // a name longer than the widest column is cut
    }

    bool operator<(const QListWidgetItem& other) const override
    {
        static const QCollator collator = [] {
            QCollator c(QLocale(QLocale::Portuguese, QLocale::Brazil));
            c.setCaseSensitivity(Qt::CaseInsensitive);
            return c;
        }();
        const int order = collator.compare(text(), other.text());
        // Names the collator holds equal, such as "Cor" and "cor", fall back to a plain
        // comparison, which puts "Cor" first and keeps the order definite.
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
    // The keypad's Enter carries KeypadModifier, so that one is ignored; with Ctrl, Shift or Alt
    // the key goes to the base class.
    if (abrir && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && currentItem()) {
        // The current item may be unselected, so it is selected before a receiver of the signal
        // looks at the selection.
        currentItem()->setSelected(true);
        Q_EMIT aberturaPedida();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ListaDeCadastros::rowsInserted(const QModelIndex& parent, int start, int end)
{
    QListWidget::rowsInserted(parent, start, end);
    // The count equals the rows just inserted only when the list was empty before: the first item
    // after a clear gives 1 == 0 - 0 + 1.
    if (count() == end - start + 1)
        maiorNome_ = 0;  // the list was cleared: the names are measured anew
    for (int i = start; i <= end; ++i)
        if (const QListWidgetItem* novo = item(i))
            maiorNome_ = std::max(maiorNome_, fontMetrics().horizontalAdvance(novo->text()));
    ajustarColunas();
}

void ListaDeCadastros::ajustarColunas()
{
    // Room for the item's own margins beside the text.
    const int nome = std::min(
        maiorNome_ + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 8, kMaiorColuna);
    // With a viewport 800 wide, a quarter is 200: a name needing 260 widens the columns to 260,
    // and one needing 500 is held at 360.
    const int largura = std::max(viewport()->width() / kColunas, nome);
    setGridSize(QSize(qMax(1, largura), kAlturaDoItem));
}

void ListarCadastros(QListWidget* lista, TDmDados& dados)
{
    lista->clear();
    const QStringList tabelas = dados.listarTabelas();
    const QHash<QString, QString> digitados = dados.Cadastros.nomesDigitados();
    // A table with no typed name on record is shown under its own name.
    for (const QString& tabela : tabelas)
        lista->addItem(new ItemDeCadastro(tabela, digitados.value(tabela, tabela)));
}

QString cadastroDoItem(const QListWidgetItem* item)
{
    return item ? item->data(Qt::UserRole).toString() : QString();
}

QListWidgetItem* itemDoCadastro(const QListWidget* lista, const QString& cadastro)
{
    for (int i = 0; i < lista->count(); ++i)
        if (cadastroDoItem(lista->item(i)) == cadastro)
            return lista->item(i);
    return nullptr;
}
