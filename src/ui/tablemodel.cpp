#include "tablemodel.h"

#include "guarda.h"
#include "tabledataset.h"

TableModel::TableModel(TableDataset& dados, QObject* parent)
    : QAbstractTableModel(parent), dados_(dados)
{
    connect(&dados_, &TableDataset::dadosRecarregados, this, [this] {
        // The dataset has already replaced its records; views read them anew.
        beginResetModel();
        atual_ = dados_.recNo();
        endResetModel();
    });
    connect(&dados_, &TableDataset::registroMudou, this, [this] {
        // Leaving a record may have saved or dropped its values; show both rows as they are.
        linhaMudou(std::exchange(atual_, dados_.recNo()));
        linhaMudou(atual_);
    });
    connect(&dados_, &TableDataset::valorMudou, this, [this](int campo) {
        const QModelIndex celula = index(dados_.recNo(), campo);
        Q_EMIT dataChanged(celula, celula);
    });
}

void TableModel::linhaMudou(int linha)
{
    if (linha >= 0 && linha < rowCount() && columnCount() > 0)
        Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : dados_.recordCount();
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : dados_.fieldCount();
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // As the field's box shows it; the current record with what the user typed.
        if (index.row() == dados_.recNo())
            return dados_.displayText(index.column());
        return textoExibido(dados_.field(index.column()),
                            dados_.textAt(index.row(), index.column()));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(dados_.field(index.column()).alinhamento | Qt::AlignVCenter);
    return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    return dados_.field(section).nomeExibido();
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    // Views call this from inside Qt's event delivery: a refused move or value goes to the
    // error report, and the view keeps the cell as it was.
    bool feito = false;
    executarGuardado([&] {
        dados_.moveTo(index.row());
        dados_.setFieldText(index.column(), value.toString());
        feito = true;
    });
    return feito;
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    return QAbstractTableModel::flags(index) |
           (index.isValid() ? Qt::ItemIsEditable : Qt::NoItemFlags);
}
