/*
 * Lists the cadastros and drops the selected one once the user has said yes twice. Each time the
 * program shows the window the list is filled from `dados_`. A press of the button then runs from
 * the selection through `confirmado` to `excluir`, and ends by refreshing the main window's list
 * and this one. A refusal by the database is caught and told inside `excluir`, so it does not cut
 * that path short.
 */
#include "tfrmexcluircadastro.h"

#include "codigosdoservidor.h"
#include "dberror.h"
#include "devolverfoco.h"
#include "guarda.h"
#include "listacadastros.h"
#include "mensagens.h"
#include "nomeado.h"
#include "relatoriodeerros.h"
#include "tdmdados.h"

#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TFrmExcluirCadastro::TFrmExcluirCadastro(TDmDados& dados, Mensagens& mensagens,
                                         std::function<void()> atualizarListaPrincipal,
                                         QWidget* parent)
    : QDialog(parent),
      dados_(dados),
      mensagens_(mensagens),
      atualizarListaPrincipal_(std::move(atualizarListaPrincipal))
{
    setObjectName(QStringLiteral("FrmExcluirCadastro"));
    devolverFocoAoFechar(this);
    setWindowTitle(tr("Excluir Cadastros"));
    setFixedSize(912, 442);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    auto* layout = new QVBoxLayout(this);
    ListBox1 = nomeado(new ListaDeCadastros(this), "ListBox1");
    ListBox1->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(ListBox1);
    JvXPButton1 = nomeado(
        new QPushButton(tr("Excluir a estrutura do cadastro e todos os seus registros"), this),
        "JvXPButton1");
    // A push button in a QDialog is auto-default unless told otherwise, and Enter pressed in the
    // list could then start the deletion.
    JvXPButton1->setAutoDefault(false);
    layout->addWidget(JvXPButton1);
    connect(JvXPButton1, &QPushButton::clicked, this,
            guardado(this, &TFrmExcluirCadastro::JvXPButton1Click));
}

void TFrmExcluirCadastro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimized window is restored.
    // Only a show asked for by the program reads the list.
    if (!event->spontaneous())
        executarGuardado([this] { FormShow(); });
}

void TFrmExcluirCadastro::FormShow()
{
    ListarCadastros(ListBox1, dados_);
}

// Both answers must be positive. The && stops at the first refusal, so Cancelar in the warning
// means the second question is not asked.
bool TFrmExcluirCadastro::confirmado()
{
    return mensagens_.dialogo(
               this,
               tr("ATENÇÃO!!!  ESTE PROCESSO EXCLUIRÁ TODA A ESTRUTURA DO CADASTRO SELECIONADO E "
                  "TODOS OS REGISTROS ASSOCIADOS A ELE.  O CADASTRO PODE SER RECUPERADO EM "
                  "\"Cadastros excluídos…\", NO MENU GERENCIAR CADASTROS, ATÉ QUE SEJA EXCLUÍDO "
                  "DE LÁ PARA SEMPRE."),
               Mensagens::Tipo::Erro, Mensagens::Ok | Mensagens::Cancelar) == Mensagens::Ok &&
           mensagens_.dialogo(this, tr("Confirma a exclusão do cadastro e de seus registros?"),
                              Mensagens::Tipo::Confirmacao,
                              Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim;
}

// The DbError ends here so that the click handler goes on to refresh both lists after a failed
// deletion.
void TFrmExcluirCadastro::excluir(const QString& cadastro)
{
    try {
        dados_.Cadastros.excluir(cadastro);
    } catch (const DbError& erro) {
        // Runs before the code is examined, so the two codes that show no message to the user are
        // recorded too.
        registrarComando(erro);
        // A cadastro that another client dropped meanwhile is simply gone from the lists.
        if (erro.serverCode() != codigo::kTabelaDesconhecida &&
            erro.serverCode() != codigo::kTabelaInexistente)
            mensagens_.dialogo(this,
                               tr("Não foi possível excluir o cadastro %1.").arg(cadastro) +
                                   QLatin1Char('\n') + erro.serverMessage(),
                               Mensagens::Tipo::Erro, Mensagens::Ok);
    }
}

void TFrmExcluirCadastro::JvXPButton1Click()
{
    // Single selection leaves at most one item here, so first() below is the whole choice.
    const QList<QListWidgetItem*> selecionados = ListBox1->selectedItems();
    if (selecionados.isEmpty())
        mensagens_.mensagem(this, tr("Para excluir um cadastro primeiramente selecione-o abaixo e "
                                     "depois clique em excluir nesse menu"));
    else if (confirmado())
        excluir(cadastroDoItem(selecionados.first()));
    // Both lists show what the database now holds, whatever happened.
    atualizarListaPrincipal_();
    // The items taken from the selection are not used past this point, so the list is free to be
    // rebuilt.
    ListarCadastros(ListBox1, dados_);
}
