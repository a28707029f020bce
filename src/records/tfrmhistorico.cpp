/*
 * Shows the versions kept of the dataset's current record and puts a chosen one back. ler() fills
 * situacao_, versoes_ and atualExiste_ from the database and mostrar() draws them, so they run in
 * that order, at opening and again after the history starts being kept. A row's index in the tree
 * is also its index in versoes_, newest first, and restoring relies on this. While atualExiste_ is
 * set, row 0 is the record as it stands and cannot be restored.
 */
#include "tfrmhistorico.h"

#include "acoesdesfaziveis.h"
#include "connection.h"
#include "esperadobanco.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "tabledataset.h"
#include "tipodecampo.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Gives the index of the first field marked as key, or -1 when there is none; ler() then reads no
// versions, having no value to find the record by.
int campoChave(const std::vector<Campo>& campos)
{
    for (size_t i = 0; i < campos.size(); ++i)
        if (campos[i].chave)
            return int(i);
    return -1;
}

QString quando(const QDateTime& momento)
{
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

}  // namespace

TFrmHistorico::TFrmHistorico(TableDataset& TblDados, Connection& conexao, Mensagens& mensagens,
                             QWidget* parent)
    : QDialog(parent), TblDados(TblDados), conexao_(conexao), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("TFrmHistorico"));
    setWindowTitle(tr("Histórico do registro"));
    resize(760, 480);
    auto* layout = new QVBoxLayout(this);
    Situacao = nomeado(new QLabel(this), "Situacao");
    Situacao->setWordWrap(true);
    layout->addWidget(Situacao);
    Versoes = nomeado(new QTreeWidget(this), "Versoes");
    Versoes->setColumnCount(3);
    Versoes->setHeaderLabels({tr("Quando"), tr("Quem"), tr("O que mudou (antes → depois)")});
    Versoes->setRootIsDecorated(false);
    Versoes->setAlternatingRowColors(true);
    Versoes->setWordWrap(true);
    // Rows differ in height: a version that changed three fields has three lines in the last
    // column.
    Versoes->setUniformRowHeights(false);
    Versoes->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    Versoes->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    Versoes->header()->setStretchLastSection(true);
    layout->addWidget(Versoes);
    auto* botoes = new QDialogButtonBox(this);
    BtnGuardar =
        botoes->addButton(tr("&Guardar o histórico deste cadastro"), QDialogButtonBox::ActionRole);
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnRestaurar = botoes->addButton(tr("&Restaurar esta versão"), QDialogButtonBox::ActionRole);
    BtnRestaurar->setObjectName(QStringLiteral("BtnRestaurar"));
    BtnFechar = botoes->addButton(tr("&Fechar"), QDialogButtonBox::RejectRole);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    layout->addWidget(botoes);
    connect(BtnGuardar, &QPushButton::clicked, this,
            guardado(this, &TFrmHistorico::BtnGuardarClick));
    connect(BtnRestaurar, &QPushButton::clicked, this,
            guardado(this, &TFrmHistorico::BtnRestaurarClick));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // This also runs while mostrar() rebuilds the tree, when there may be no current row; i is
    // then -1 and the button goes off. Row 0 can be restored only when the record itself is gone.
    connect(Versoes, &QTreeWidget::currentItemChanged, this, [this] {
        const int i =
            Versoes->currentItem() ? Versoes->indexOfTopLevelItem(Versoes->currentItem()) : -1;
        BtnRestaurar->setEnabled(i >= 0 && !(i == 0 && atualExiste_));
    });
    // click() does nothing on a disabled button, so activating the current version restores
    // nothing.
    connect(Versoes, &QTreeWidget::itemActivated, BtnRestaurar, &QPushButton::click);
    ler();
    mostrar();
}

void TFrmHistorico::ler()
{
    const std::vector<Campo> lidos = TblDados.campos();
    const int chave = campoChave(lidos);
    // Emptied before the wait, so a read that does not finish leaves no versions from an earlier
    // one.
    versoes_.clear();
    atualExiste_ = false;
    EsperaDoBanco espera(tr("Lendo o histórico do registro…"));
    aguardarNoBanco(
        &espera, conexao_,
        [&] {
            situacao_ = historico::situacao(conexao_, TblDados.tableName());
            // situacao_ is already set for mostrar() to explain. Versions are read only when the
            // history is kept and there is a key field, a record and a key value; an empty key
            // names no record.
            if (situacao_.tipo != historico::Situacao::Tipo::Guardado || chave < 0 ||
                TblDados.recordCount() == 0 || TblDados.fieldText(chave).isEmpty())
                return;
            versoes_ = historico::versoesDoRegistro(conexao_, TblDados.tableName(), lidos,
                                                    TblDados.fieldText(chave).toUtf8());
        },
        tr("A leitura do histórico foi cancelada."));
    // The newest version is the record as it is now, but when another user deleted it since.
    atualExiste_ = !versoes_.empty() && !versoes_.front().fim.isValid();
}

// Works by position: campos[i] and valores[i] of both versions must be the same field, so both
// have to be read with the same field list. The result has at least one line, even when no value
// differs.
QStringList TFrmHistorico::mudancas(const std::vector<Campo>& campos,
                                    const historico::Versao& versao,
                                    const historico::Versao* anterior)
{
    // With nothing before it, the author tells two cases apart: a version without one was there
    // when the history began, and one with an author is an insertion.
    if (!anterior)
        return {versao.autor.isEmpty() ? tr("Como estava quando o histórico começou")
                                       : tr("Incluído")};
    QStringList linhas;
    for (size_t i = 0; i < campos.size(); ++i) {
        const Campo& campo = campos[i];
        if (campo.chave || mesmoValor(campo.tipo, anterior->valores[i], versao.valores[i]))
            continue;
        const auto texto = [&](const BoundValue& valor) {
            return valor ? textoDoValor(campo, valor) : tr("(vazio)");
        };
        // A field Cidade going from null to Recife gives "Cidade: (vazio) → Recife". The three
        // texts go into one arg() call, which fills them in a single pass, so a "%2" inside a
        // value stays as typed.
        linhas.append(
            QStringLiteral("%1: %2 → %3")
                .arg(campo.nomeExibido(), texto(anterior->valores[i]), texto(versao.valores[i])));
    }
    if (linhas.isEmpty())
        linhas.append(tr("Gravado sem mudar os valores"));
    return linhas;
}

void TFrmHistorico::mostrar()
{
    const bool guardado = situacao_.tipo == historico::Situacao::Tipo::Guardado;
    Situacao->setText(guardado ? tr("%n versão(ões) deste registro, a mais nova primeiro.", "",
                                    int(versoes_.size()))
                               : situacao_.motivo);
    // Offered only for NaoGuardado; in the other state without a history the label just gives the
    // reason.
    BtnGuardar->setVisible(situacao_.tipo == historico::Situacao::Tipo::NaoGuardado);
    Versoes->setEnabled(guardado);
    Versoes->clear();
    const std::vector<Campo> lidos = TblDados.campos();
    for (size_t i = 0; i < versoes_.size(); ++i) {
        const historico::Versao& versao = versoes_[i];
        // The version before in time is the next in the list. With three versions, row 0 is
        // compared with 1, row 1 with 2, and row 2 gets null as the oldest.
        const historico::Versao* anterior = i + 1 < versoes_.size() ? &versoes_[i + 1] : nullptr;
        auto* item = new QTreeWidgetItem(Versoes);
        item->setText(
            0, quando(versao.inicio) + (i == 0 && atualExiste_ ? tr(" (atual)") : QString()));
        item->setText(1, versao.autor.isEmpty() ? tr("(desconhecido)") : versao.autor);
        item->setText(2, mudancas(lidos, versao, anterior).join(QLatin1Char('\n')));
    }
    if (Versoes->topLevelItemCount() > 0)
        Versoes->setCurrentItem(Versoes->topLevelItem(0));
    // There must be a row besides the current one. With atualExiste_, a single version leaves
    // nothing to restore (1 > 1 is false); for a deleted record one is enough (1 > 0).
    BtnRestaurar->setEnabled(guardado && Versoes->topLevelItemCount() > (atualExiste_ ? 1 : 0));
    // Starts on the newest version that can be restored: row 1, or row 0 when the record was
    // deleted.
    if (Versoes->topLevelItemCount() > 1)
        Versoes->setCurrentItem(Versoes->topLevelItem(atualExiste_ ? 1 : 0));
    (guardado ? static_cast<QWidget*>(Versoes)
              : static_cast<QWidget*>(BtnGuardar->isVisible() ? BtnGuardar : BtnFechar))
        ->setFocus();
}

void TFrmHistorico::BtnGuardarClick()
{
    if (mensagens_.dialogo(this,
                           tr("Guardar o histórico do cadastro %1? Daqui em diante o servidor "
                              "guarda cada versão dos registros, quem a gravou e os registros "
                              "excluídos.")
                               .arg(TblDados.tableName()),
                           Mensagens::Tipo::Confirmacao,
                           Mensagens::Sim | Mensagens::Nao) != Mensagens::Sim)
        return;
    // A pending edit is finished first, because the dataset is closed and opened again below.
    TblDados.concluirEdicao();
    EsperaDoBanco espera(tr("Guardando o histórico do cadastro…"));
    aguardarNoBanco(
        &espera, conexao_, [&] { historico::guardar(conexao_, TblDados.tableName()); },
        tr("A mudança foi cancelada; o histórico não é guardado."));
    // The table was changed by this program: its records are read again as a new table.
    const int posicao = TblDados.recNo();
    TblDados.close();
    TblDados.open();
    if (posicao >= 0 && posicao < TblDados.recordCount())
        TblDados.moveTo(posicao);
    ler();
    mostrar();
}

void TFrmHistorico::BtnRestaurarClick()
{
    QTreeWidgetItem* item = Versoes->currentItem();
    const int indice = item ? Versoes->indexOfTopLevelItem(item) : -1;
    // Repeats the rule that enables the button, and also keeps the index below within versoes_.
    if (indice < 0 || (indice == 0 && atualExiste_))
        return;
    // An exception thrown here skips accept(), so the dialog is not closed as if the version had
    // been restored.
    AcoesDesfaziveis::trazerValores(TblDados, versoes_[size_t(indice)].valores);
    accept();
}
