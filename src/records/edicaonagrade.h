#pragma once

#include <QStyledItemDelegate>

class TableDataset;

// Edits a cell of the record table in the same box the form uses, bound to the cell's field:
// the cell's record becomes current first (saving the one left, as the form's moves do), and
// what is typed goes to the dataset as it is typed, through the field's mask and rules. Escape
// gives the cell back the value it had when its editing began.
class EdicaoNaGrade : public QStyledItemDelegate {
public:
    EdicaoNaGrade(TableDataset& dados, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    // The box follows the record by itself, and has written every keystroke already.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

private:
    void fechado(QWidget* editor, EndEditHint como);

    TableDataset& dados_;
};
