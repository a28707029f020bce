#include "listadecampos.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

ListaDeCampos::ListaDeCampos(int colunaDoNome, QWidget* parent)
    : QTableWidget(parent), colunaDoNome_(colunaDoNome)
{
    // A click on the current cell opens its editor at once (see mouseReleaseEvent) instead of
    // after the double-click interval: an editor opened that late would replace what the user
    // had typed meanwhile with the cell's old text.
    setEditTriggers(CurrentChanged | DoubleClicked | EditKeyPressed | AnyKeyPressed);
}

void ListaDeCampos::ajustarColuna(int coluna, const QStringList& textos, int minima)
{
    QStyleOptionViewItem opcao;
    initViewItemOption(&opcao);
    opcao.features |= QStyleOptionViewItem::HasDisplay;
    int largura = minima;
    for (const QString& texto : textos) {
        opcao.text = texto;
        const int grade = showGrid() ? 1 : 0;
        largura = std::max(largura, itemDelegate()->sizeHint(opcao, {}).width() + grade);
    }
    setColumnWidth(coluna, largura);
}

void ListaDeCampos::mouseReleaseEvent(QMouseEvent* event)
{
    QTableWidget::mouseReleaseEvent(event);
    const QModelIndex onde = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && onde.isValid() && onde == currentIndex() &&
        (onde.flags() & Qt::ItemIsEditable) && state() != EditingState)
        edit(onde);
}

QModelIndex ListaDeCampos::moveCursor(CursorAction acao, Qt::KeyboardModifiers teclas)
{
    if (acao != MoveNext && acao != MovePrevious)
        return QTableWidget::moveCursor(acao, teclas);
    const QModelIndex atual = currentIndex();
    int linha = atual.row();
    if (atual.column() == colunaDoNome_ || acao == MovePrevious)
        linha += acao == MoveNext ? 1 : -1;
    // No cell beyond the ends: the view then hands the focus on to the window.
    if (!atual.isValid() || linha < 0 || linha >= rowCount())
        return {};
    return model()->index(linha, colunaDoNome_);
}

void ListaDeCampos::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica)
{
    const QModelIndex antes = currentIndex();
    QTableWidget::closeEditor(editor, dica);
    // Tab in the last cell's editor (Shift+Tab in the first's) goes on out of the list.
    const bool avancar = dica == QAbstractItemDelegate::EditNextItem;
    if ((avancar || dica == QAbstractItemDelegate::EditPreviousItem) && currentIndex() == antes)
        QWidget::focusNextPrevChild(avancar);
}
