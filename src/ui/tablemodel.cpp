#include "tablemodel.h"

#include "guarda.h"
#include "tabledataset.h"

#include <QFont>

TableModel::TableModel(TableDataset& dados, QObject* parent)
    : QAbstractTableModel(parent),
      dados_(dados),
      linhas_(dados.recordCount()),
      atual_(dados.recNo())
{
    connect(&dados_, &TableDataset::dadosRecarregados, this, &TableModel::recarregar);
    connect(&dados_, &TableDataset::registroAInserir, this,
            [this](int linha) { beginInsertRows({}, linha, linha); });
    connect(&dados_, &TableDataset::registroInserido, this, &TableModel::inserida);
    connect(&dados_, &TableDataset::registroARemover, this,
            [this](int linha) { beginRemoveRows({}, linha, linha); });
    connect(&dados_, &TableDataset::registroRemovido, this, &TableModel::removida);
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

void TableModel::recarregar()
{
    // The dataset has already replaced its records; views read them anew.
    beginResetModel();
    linhas_ = dados_.recordCount();
    atual_ = dados_.recNo();
    endResetModel();
}

void TableModel::inserida(int linha)
{
    ++linhas_;
    if (atual_ >= linha)
        ++atual_;
    endInsertRows();
}

void TableModel::removida(int linha)
{
    --linhas_;
    if (atual_ > linha)
        --atual_;
    else if (atual_ == linha)
        atual_ = -1;
    endRemoveRows();
}

void TableModel::linhaMudou(int linha)
{
    if (linha >= 0 && linha < rowCount() && columnCount() > 0)
        Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1));
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : linhas_;
}

int TableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : dados_.fieldCount();
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    // While the dataset holds its notifications, it may have fewer records than the views know.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || index.row() >= dados_.recordCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        // As the field's box shows it; the current record with what the user typed.
        if (index.row() == dados_.recNo())
            return dados_.displayText(index.column());
        return textoExibido(dados_.field(index.column()),
                            dados_.textAt(index.row(), index.column()));
    }
    if (role == Qt::FontRole && dados_.field(index.column()).tipo == TipoDeCampo::Email) {
        QFont endereco;  // as a link: the record's box writes to it
        endereco.setUnderline(true);
        return endereco;
    }
    if (role == Qt::TextAlignmentRole) {
        // Amounts line up by their places, as in a spreadsheet.
        const Campo& campo = dados_.field(index.column());
        const Qt::Alignment horizontal =
            formaDo(campo.tipo) == Forma::Decimal ? Qt::AlignRight : campo.alinhamento;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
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
