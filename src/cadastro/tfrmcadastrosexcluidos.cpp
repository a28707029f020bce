/*
 * Lists the deleted cadastros and restores one or deletes it for good. The name and the moment of
 * deletion shown in each row are both worked out from the deleted table's name, which the row
 * keeps as its data and the actions use to find the table. Choosing a row fills in the name to
 * restore under, and after either action listar builds the list again from the database's current
 * state.
 */
#include "tfrmcadastrosexcluidos.h"

#include "gestaodecadastros.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "nomes.h"
#include "regrasdenomes.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TFrmCadastrosExcluidos::TFrmCadastrosExcluidos(GestaoDeCadastros& cadastros, Mensagens& mensagens,
                                               std::function<void()> atualizarListaPrincipal,
                                               QWidget* parent)
    : QDialog(parent),
      cadastros_(cadastros),
      mensagens_(mensagens),
      atualizarListaPrincipal_(std::move(atualizarListaPrincipal))
{
    setObjectName(QStringLiteral("FrmCadastrosExcluidos"));
    setWindowTitle(tr("Cadastros excluídos"));
    resize(560, 400);
    auto* layout = new QVBoxLayout(this);
    Excluidos = nomeado(new QListWidget(this), "Excluidos");
    layout->addWidget(Excluidos, 1);
    auto* linha = new QHBoxLayout;
    LblNome = new QLabel(tr("&Restaurar com o nome:"), this);
    Nome = nomeado(new QLineEdit(this), "Nome");
    LblNome->setBuddy(Nome);
    linha->addWidget(LblNome);
    linha->addWidget(Nome, 1);
    layout->addLayout(linha);
    auto* botoes = new QDialogButtonBox(this);
    BtnRestaurar = botoes->addButton(tr("Res&taurar"), QDialogButtonBox::ActionRole);
    BtnRestaurar->setObjectName(QStringLiteral("BtnRestaurar"));
    BtnApagar = botoes->addButton(tr("E&xcluir para sempre"), QDialogButtonBox::ActionRole);
    BtnApagar->setObjectName(QStringLiteral("BtnApagar"));
    BtnFechar = botoes->addButton(tr("&Fechar"), QDialogButtonBox::RejectRole);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    // In a QDialog an auto-default button can become the one that Enter presses; restoring and
    // deleting are kept out of that choice.
    for (QPushButton* b : {BtnRestaurar, BtnApagar})
        b->setAutoDefault(false);
    layout->addWidget(botoes);
    connect(BtnRestaurar, &QPushButton::clicked, this,
            guardado(this, &TFrmCadastrosExcluidos::BtnRestaurarClick));
    connect(BtnApagar, &QPushButton::clicked, this,
            guardado(this, &TFrmCadastrosExcluidos::BtnApagarClick));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // click() does nothing on a disabled button, so Enter has no effect here while no row is
    // chosen.
    connect(Nome, &QLineEdit::returnPressed, BtnRestaurar, &QPushButton::click);
    connect(Excluidos, &QListWidget::currentItemChanged, this, [this] {
        Nome->setText(cadastroDoExcluido(tabelaEscolhida()));
        for (QPushButton* b : {BtnRestaurar, BtnApagar})
            b->setEnabled(!tabelaEscolhida().isEmpty());
    });
    // Last, after the connections: choosing the first row must already reach the handler that
    // fills Nome.
    executarGuardado([this] { listar(); });
}

// The table behind the current row, not the text shown; empty when there is no current row, which
// the callers take as nothing to do.
QString TFrmCadastrosExcluidos::tabelaEscolhida() const
{
    const QListWidgetItem* item = Excluidos->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void TFrmCadastrosExcluidos::listar()
{
    Excluidos->clear();
    QStringList tabelas = cadastros_.excluidos();
    // The most recently deleted first.
    std::sort(tabelas.begin(), tabelas.end(), [](const QString& a, const QString& b) {
        // Moments are seconds since the epoch, so the greater is the later: 2000 comes before
        // 1000. The comparison must stay strict, as std::sort requires.
        return momentoDoExcluido(a) > momentoDoExcluido(b);
    });
    for (const QString& tabela : tabelas) {
        // Given the list as parent, the item is added to it at once and belongs to it.
        auto* item =
            new QListWidgetItem(tr("%1 — excluído em %2")
                                    .arg(cadastroDoExcluido(tabela),
                                         QDateTime::fromSecsSinceEpoch(momentoDoExcluido(tabela))
                                             .toString(QStringLiteral("dd/MM/yyyy HH:mm"))),
                                Excluidos);
        item->setData(Qt::UserRole, tabela);
    }
    if (Excluidos->count() > 0) {
        // Comes after the loop because the change of current row makes the handler read the
        // table's name from the item's data, which must be set by then.
        Excluidos->setCurrentRow(0);
        Excluidos->setFocus();
    } else {
        // A list that is empty from the start has no change of current row, so the handler does
        // not run and the buttons would stay enabled as they were created.
        Nome->clear();
        BtnRestaurar->setEnabled(false);
        BtnApagar->setEnabled(false);
        BtnFechar->setFocus();
    }
}

void TFrmCadastrosExcluidos::BtnRestaurarClick()
{
    const QString tabela = tabelaEscolhida();
    if (tabela.isEmpty())
        return;
    // The normalised name is the one compared with the existing cadastros and restored;
    // recusaDoNome takes the text as typed, so that it can judge what the user entered.
    const QString cadastro = NormalizarNome(Nome->text().trimmed());
    QString recusa = RegrasDeNomes::recusaDoNome(Nome->text());
    if (recusa.isEmpty())
        recusa = RegrasDeNomes::recusaDeNomeExistente(cadastro, cadastros_.nomes());
    if (!recusa.isEmpty()) {
        // Nothing has been changed yet: the dialog stays open with the refused name selected,
        // ready to be typed over.
        mensagens_.mensagem(this, recusa);
        Nome->setFocus();
        Nome->selectAll();
        return;
    }
    // If this throws, the lines below are skipped, so success is told only after the restoration
    // has returned.
    cadastros_.restaurarExcluido(tabela, cadastro);
    atualizarListaPrincipal_();
    listar();
    mensagens_.mensagem(
        this, tr("O cadastro %1 foi restaurado com todos os seus registros.").arg(cadastro));
}

void TFrmCadastrosExcluidos::BtnApagarClick()
{
    const QString tabela = tabelaEscolhida();
    // Any answer other than Sim keeps the table.
    if (tabela.isEmpty() ||
        mensagens_.dialogo(this,
                           tr("Excluir para sempre o cadastro %1 e todos os seus registros? Esta "
                              "exclusão não pode ser desfeita.")
                               .arg(cadastroDoExcluido(tabela)),
                           Mensagens::Tipo::Confirmacao,
                           Mensagens::Sim | Mensagens::Nao) != Mensagens::Sim)
        return;
    cadastros_.apagarExcluido(tabela);
    listar();
}
