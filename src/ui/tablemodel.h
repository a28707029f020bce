#pragma once

#include <QAbstractTableModel>

class TableDataset;

// The dataset's visible records as a table for item views: one row per record, one column per
// field, each value as the field's box shows it. Rows are read from the dataset as they are
// drawn. Editing a cell makes its record current and changes the value as a bound control does.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TableModel(TableDataset& dados, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void linhaMudou(int linha);

    TableDataset& dados_;
    int atual_ = -1;
};
