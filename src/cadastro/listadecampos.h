#pragma once

#include <QTableWidget>

// The designer's list of fields: a Tipo column that only the type choices change and a Nome
// column typed in place. Every keystroke typed into a Nome cell reaches it, however soon after
// the click that chose the cell; Tab walks down the Nome cells and, past the last one (or
// before the first), leaves the list for the next control of the window.
class ListaDeCampos : public QTableWidget {
public:
    ListaDeCampos(int colunaDoNome, QWidget* parent = nullptr);

    // Widens a column, never below `minima`, until each of `textos` fits it on one line, as the
    // list itself draws a cell, in whatever font the system gives.
    void ajustarColuna(int coluna, const QStringList& textos, int minima);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers teclas) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint dica) override;

private:
    int colunaDoNome_;
};
