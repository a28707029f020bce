#include "edicaonagrade.h"

#include "caixadecampo.h"
#include "guarda.h"
#include "tabledataset.h"

#include <QTableView>

EdicaoNaGrade::EdicaoNaGrade(TableDataset& dados, QObject* parent)
    : QStyledItemDelegate(parent), dados_(dados)
{
    connect(this, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget* editor, EndEditHint como) {
                executarGuardado([&] { fechado(editor, como); });
            });
}

void EdicaoNaGrade::fechado(QWidget* editor, EndEditHint como)
{
    auto* caixa = qobject_cast<CaixaDeCampo*>(editor);
    if (como != RevertModelCache || !caixa)
        return;
    // A record that was only being looked at goes back to how it was stored.
    if (caixa->property("semEdicao").toBool())
        dados_.cancel();
    else
        dados_.setFieldText(dados_.fieldIndex(caixa->campo()),
                            caixa->property("textoAntes").toString());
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
    // What Escape gives back.
    caixa->setProperty("semEdicao", dados_.estado() == TableDataset::Estado::Navegando);
    caixa->setProperty("textoAntes", dados_.fieldText(index.column()));
    return caixa;
}
