#pragma once

#include <QAbstractTableModel>

class TableDataset;

// The dataset's visible records as a table for item views: one row per record, one column per
// field, each value as the field's box shows it. Rows are read from the dataset as they are
// drawn; a record put in or taken out is one row put in or taken out, and only a new set of
// records resets the views. Editing a cell makes its record current and changes the value as a
// bound control does.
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
    void recarregar();
    void inserida(int linha);
    void removida(int linha);

    TableDataset& dados_;
    // The rows as the views were last told of them: while the dataset holds its
    // notifications, its records may have changed unseen.
    int linhas_;
    int atual_;
};
