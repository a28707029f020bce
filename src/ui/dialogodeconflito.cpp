/*
 * Asks the user how to settle a conflict over a record and turns the button pressed into a
 * Decisao. The constructor builds the dialog from top to bottom: the message for the kind of
 * conflict, a table when there are fields to compare, then the buttons. The buttons go through
 * adicionarBotao(), whose click handler stores the decision and closes the dialog. resolvedor()
 * wraps the whole exchange in a callable that shows the dialog and returns its decision.
 */
#include "dialogodeconflito.h"

#include "nomeado.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

DialogoDeConflito::DialogoDeConflito(const Conflito& conflito, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DialogoDeConflito"));
    setWindowTitle(tr("Atenção"));
    auto* layout = new QVBoxLayout(this);
    QString texto;
    switch (conflito.tipo) {
        case Conflito::Tipo::Alterado:
            texto = tr("Outro usuário alterou este registro enquanto você o editava.");
            break;
        case Conflito::Tipo::Excluido:
            texto = tr("Este registro foi excluído por outro usuário.");
            break;
        case Conflito::Tipo::AlteradoAntesDeExcluir:
            texto =
                tr("Outro usuário alterou este registro depois que você o leu. Excluir mesmo "
                   "assim?");
            break;
    }
    auto* aviso = nomeado(new QLabel(texto), "Aviso");
    aviso->setWordWrap(true);
    layout->addWidget(aviso);

    if (!conflito.campos.empty()) {
        // Only Alterado has typed values to compare, so it gets four columns and the other kinds
        // three.
        const bool digitado = conflito.tipo == Conflito::Tipo::Alterado;
        QStringList titulos{tr("Campo"), tr("Como você leu"), tr("Como está agora")};
        if (digitado)
            titulos.append(tr("Como você digitou"));
        Campos =
            nomeado(new QTableWidget(int(conflito.campos.size()), int(titulos.size())), "Campos");
        Campos->setHorizontalHeaderLabels(titulos);
        Campos->verticalHeader()->hide();
        Campos->setEditTriggers(QAbstractItemView::NoEditTriggers);
        Campos->setSelectionMode(QAbstractItemView::NoSelection);
        for (int i = 0; i < int(conflito.campos.size()); ++i) {
            const Conflito::Campo& campo = conflito.campos[size_t(i)];
            // The order must match the titles. The column count bounds the loop below, so with
            // three columns the typed value is left out.
            const QStringList valores{campo.nome, campo.lido, campo.atual, campo.digitado};
            for (int c = 0; c < Campos->columnCount(); ++c)
                Campos->setItem(i, c, new QTableWidgetItem(valores[c]));
        }
        // The widths come from the cells, so this has to wait until they are filled.
        Campos->resizeColumnsToContents();
        Campos->horizontalHeader()->setStretchLastSection(true);
        layout->addWidget(Campos);
    }

    // A second switch, because the buttons must be added after the table: the first one creates
    // the box at the end of the layout.
    switch (conflito.tipo) {
        case Conflito::Tipo::Alterado:
            adicionarBotao(tr("Manter as minhas alterações"), "BtnManter", Decisao::ManterMinhas);
            adicionarBotao(tr("Usar os valores atuais"), "BtnUsarAtuais", Decisao::UsarAtuais);
            break;
        case Conflito::Tipo::Excluido:
            adicionarBotao(tr("Gravar como novo registro"), "BtnGravarComoNovo",
                           Decisao::GravarComoNovo);
            adicionarBotao(tr("Descartar a alteração"), "BtnDescartar", Decisao::Descartar);
            break;
        case Conflito::Tipo::AlteradoAntesDeExcluir:
            // ManterMinhas stands here for going ahead with the user's own deletion.
            adicionarBotao(tr("Excluir mesmo assim"), "BtnExcluir", Decisao::ManterMinhas);
            break;
    }
    adicionarBotao(tr("Cancelar"), "BtnCancelar", Decisao::Cancelar);
    setMinimumWidth(520);
}

void DialogoDeConflito::adicionarBotao(const QString& texto, const char* nome, Decisao decisao)
{
    // The first call finds no box and creates it. Adding it to the layout makes it a child of the
    // dialog, so later calls find the same one.
    auto* caixa = findChild<QDialogButtonBox*>();
    if (!caixa) {
        caixa = new QDialogButtonBox;
        layout()->addWidget(caixa);
    }
    auto* botao = nomeado(new QPushButton(texto), nome);
    // Cancelar, the safe choice, is where Escape and Enter go.
    caixa->addButton(botao, decisao == Decisao::Cancelar ? QDialogButtonBox::RejectRole
                                                         : QDialogButtonBox::ActionRole);
    botao->setDefault(decisao == Decisao::Cancelar);
    // The result code only tells Cancelar from the rest, so the choice itself is kept in decisao_.
    // Escape and the close box do not pass here and leave decisao_ at its initial Cancelar.
    connect(botao, &QPushButton::clicked, this, [this, decisao] {
        decisao_ = decisao;
        done(decisao == Decisao::Cancelar ? Rejected : Accepted);
    });
}

ResolvedorDeConflito DialogoDeConflito::resolvedor()
{
    return [](const Conflito& conflito) {
        DialogoDeConflito dialogo(conflito, QApplication::activeWindow());
        dialogo.exec();
        return dialogo.decisao();
    };
}
