#include "edicaonagrade.h"

#include "caixadecampo.h"
#include "guarda.h"
#include "tabledataset.h"

#include <QTableView>

EdicaoNaGrade::EdicaoNaGrade(TableDataset& dados, QObject* parent)
    : QStyledItemDelegate(parent), dados_(dados)
{
}

QWidget* EdicaoNaGrade::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                     const QModelIndex& index) const
{
    // A hidden column (the key) is never typed into, even when the cursor rests on it.
    if (const auto* vista = qobject_cast<const QTableView*>(parent->parentWidget());
        vista && vista->isColumnHidden(index.column()))
        return nullptr;
    executarGuardado([&] { dados_.moveTo(index.row()); });
    if (dados_.recNo() != index.row())
        return nullptr;  // the record left could not be saved: it stays current
    auto* caixa = new CaixaDeCampo(dados_, dados_.field(index.column()).nome, parent);
    caixa->setObjectName(QStringLiteral("celula_") + dados_.field(index.column()).nome);
    caixa->setFrame(false);
    caixa->mostrar();  // with the field's mask and limit
    return caixa;
}
