/*
 * Shows the deleted records of one table, brings them back and removes old versions for good. What
 * is on screen comes from situacao_ and excluidos_: ler fills them from the database and mostrar
 * rebuilds the tree and the button states from them, so ler goes first. A restore or a purge that
 * went through ends by running both again. Database work goes through aguardarNoBanco with a wait
 * message, and the widgets are touched outside those blocks.
 */
#include "tfrmlixeira.h"

#include "configuracao.h"
#include "connection.h"
#include "dberror.h"
#include "esperadobanco.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "tabledataset.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kChaveDosDias = QStringLiteral("historico/dias");
constexpr int kDiasPadrao = 365;
// An item data role, not a column number: the key's bytes sit under this role in column 0 of each
// row, where BtnRestaurarClick finds them.
constexpr int kColunaDaChave = Qt::UserRole;

}  // namespace

// Text that is not a number, zero and negative numbers all fall back to 365: "abc" fails toInt,
// "0" and "-5" fail the second test, "30" gives 30. There is no upper limit here; the spin box
// applies its own.
int TFrmLixeira::diasGuardados()
{
    bool ok = false;
    const int dias = Configuracao::preferencia(kChaveDosDias).toInt(&ok);
    return ok && dias > 0 ? dias : kDiasPadrao;
}

TFrmLixeira::TFrmLixeira(TableDataset& TblDados, Connection& conexao, Mensagens& mensagens,
                         QWidget* parent)
    : QDialog(parent), TblDados(TblDados), conexao_(conexao), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("TFrmLixeira"));
    setWindowTitle(tr("Lixeira de %1").arg(TblDados.tableName()));
    resize(760, 480);
    auto* layout = new QVBoxLayout(this);
    Situacao = nomeado(new QLabel(this), "Situacao");
    Situacao->setWordWrap(true);
    layout->addWidget(Situacao);
    Excluidos = nomeado(new QTreeWidget(this), "Excluidos");
    Excluidos->setRootIsDecorated(false);
    Excluidos->setAlternatingRowColors(true);
    Excluidos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(Excluidos, 1);
    auto* retencao = new QHBoxLayout;
    LblDias = new QLabel(tr("Guardar o histórico por (dias):"), this);
    Dias = nomeado(new QSpinBox(this), "Dias");
    // The range goes before the value: a QSpinBox starts with a maximum of 99 and would cut the
    // default 365 down to it.
    Dias->setRange(1, 36500);
    Dias->setValue(diasGuardados());
    LblDias->setBuddy(Dias);
    BtnApagarAntigos = new QPushButton(tr("Apagar o histórico mais &antigo"), this);
    BtnApagarAntigos->setObjectName(QStringLiteral("BtnApagarAntigos"));
    BtnApagarAntigos->setAutoDefault(false);
    retencao->addWidget(LblDias);
    retencao->addWidget(Dias);
    retencao->addWidget(BtnApagarAntigos);
    retencao->addStretch(1);
    layout->addLayout(retencao);
    auto* botoes = new QDialogButtonBox(this);
    BtnRestaurar = botoes->addButton(tr("&Restaurar"), QDialogButtonBox::ActionRole);
    BtnRestaurar->setObjectName(QStringLiteral("BtnRestaurar"));
    BtnRestaurarTodos = botoes->addButton(tr("Restaurar &todos"), QDialogButtonBox::ActionRole);
    BtnRestaurarTodos->setObjectName(QStringLiteral("BtnRestaurarTodos"));
    BtnEsvaziar = botoes->addButton(tr("&Esvaziar a lixeira"), QDialogButtonBox::ActionRole);
    BtnEsvaziar->setObjectName(QStringLiteral("BtnEsvaziar"));
    BtnFechar = botoes->addButton(tr("&Fechar"), QDialogButtonBox::RejectRole);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    layout->addWidget(botoes);
    // Qt makes a dialog's push buttons auto-default, so Enter pressed elsewhere in the dialog
    // could start one of these. Only BtnFechar keeps that behaviour.
    for (QPushButton* b : {BtnRestaurar, BtnRestaurarTodos, BtnEsvaziar})
        b->setAutoDefault(false);
    connect(BtnRestaurar, &QPushButton::clicked, this,
            guardado(this, &TFrmLixeira::BtnRestaurarClick));
    connect(BtnRestaurarTodos, &QPushButton::clicked, this,
            guardado(this, &TFrmLixeira::BtnRestaurarTodosClick));
    connect(BtnEsvaziar, &QPushButton::clicked, this, guardado([this] {
                // The server purges versions by their end only: every version that ended goes,
                // those of the records kept as well as of the records deleted.
                apagarAntesDe(0, [](qint64 versoes) {
                    return tr("Esvaziar a lixeira apaga para sempre %1 versão(ões) guardada(s) "
                              "deste cadastro: os registros excluídos e as versões anteriores "
                              "dos registros atuais. Continuar?")
                        .arg(QLocale().toString(versoes));
                });
            }));
    connect(BtnApagarAntigos, &QPushButton::clicked, this, guardado([this] {
                // Saved before the count and the question, so the new number of days stays as the
                // preference even when the user then refuses or there is nothing to remove.
                Configuracao::salvarPreferencia(kChaveDosDias, QString::number(Dias->value()));
                const int dias = Dias->value();
                apagarAntesDe(dias, [dias](qint64 versoes) {
                    return tr("Serão apagadas para sempre %1 versão(ões) deste cadastro "
                              "encerrada(s) há mais de %2 dia(s). Continuar?")
                        .arg(QLocale().toString(versoes), QLocale().toString(dias));
                });
            }));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Activating a row goes through the button, so it restores the whole selection and not just
    // that row, and does nothing while the button is disabled.
    connect(Excluidos, &QTreeWidget::itemActivated, BtnRestaurar, &QPushButton::click);
    connect(Excluidos, &QTreeWidget::itemSelectionChanged, this,
            [this] { BtnRestaurar->setEnabled(!Excluidos->selectedItems().isEmpty()); });
    ler();
    mostrar();
}

void TFrmLixeira::ler()
{
    const std::vector<Campo> lidos = TblDados.campos();
    // Emptied before the read, so that a table without kept history, or a read that fails, leaves
    // no records of an earlier read behind.
    excluidos_.clear();
    EsperaDoBanco espera(tr("Lendo a lixeira…"));
    aguardarNoBanco(
        &espera, conexao_,
        [&] {
            // The situation is asked first because it decides whether there is a list to fetch;
            // for any other kind, mostrar shows its motivo instead of a count.
            situacao_ = historico::situacao(conexao_, TblDados.tableName());
            if (situacao_.tipo == historico::Situacao::Tipo::Guardado)
                excluidos_ = historico::excluidos(conexao_, TblDados.tableName(), lidos);
        },
        tr("A leitura da lixeira foi cancelada."));
}

void TFrmLixeira::mostrar()
{
    const bool guardado = situacao_.tipo == historico::Situacao::Tipo::Guardado;
    const std::vector<Campo> lidos = TblDados.campos();
    QStringList titulos{tr("Excluído em"), tr("Por")};
    // Maps the tree's columns after the first two to field indexes, leaving the key out. With
    // fields id (key), nome and fone it holds {1, 2}: tree column 2 shows valores[1] and column 3
    // shows valores[2]. This needs valores to follow the order of campos().
    std::vector<size_t> mostrados;
    for (size_t i = 0; i < lidos.size(); ++i)
        if (!lidos[i].chave) {
            titulos.append(lidos[i].nomeExibido());
            mostrados.push_back(i);
        }
    Excluidos->clear();
    Excluidos->setHeaderLabels(titulos);
    // Stays -1 when no field is a key, and the rows then carry no key. If several fields were
    // marked, the last one would be used, since a row keeps a single value.
    int chave = -1;
    for (size_t i = 0; i < lidos.size(); ++i)
        if (lidos[i].chave)
            chave = int(i);
    for (const historico::Versao& versao : excluidos_) {
        auto* item = new QTreeWidgetItem(Excluidos);
        item->setText(0, versao.fim.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
        item->setText(1, versao.autor.isEmpty() ? tr("(desconhecido)") : versao.autor);
        for (size_t c = 0; c < mostrados.size(); ++c)
            item->setText(int(c) + 2,
                          textoDoValor(lidos[mostrados[c]], versao.valores[mostrados[c]]));
        // A null key value is stored as an empty byte array.
        if (chave >= 0)
            item->setData(0, kColunaDaChave, versao.valores[size_t(chave)].value_or(QByteArray()));
    }
    for (int c = 0; c < Excluidos->columnCount(); ++c)
        Excluidos->resizeColumnToContents(c);
    Situacao->setText(guardado
                          ? tr("%n registro(s) excluído(s) na lixeira.", "", int(excluidos_.size()))
                          : situacao_.motivo);
    for (QWidget* w : std::initializer_list<QWidget*>{Excluidos, BtnRestaurarTodos, BtnEsvaziar,
                                                      Dias, BtnApagarAntigos})
        w->setEnabled(guardado);
    // Narrows what the loop above enabled: restoring all needs at least one record. BtnEsvaziar
    // stays enabled with an empty list, because earlier versions of records that still exist can
    // be purged too.
    BtnRestaurarTodos->setEnabled(guardado && !excluidos_.empty());
    // Making the first row current also selects it, so Enter can act on it at once. With no rows
    // the focus goes to BtnFechar instead.
    if (Excluidos->topLevelItemCount() > 0) {
        Excluidos->setCurrentItem(Excluidos->topLevelItem(0));
        Excluidos->setFocus();
    } else {
        BtnFechar->setFocus();
    }
    // Read last, once the selection above has settled.
    BtnRestaurar->setEnabled(!Excluidos->selectedItems().isEmpty());
}

// An empty `chaves` means every deleted record, not none. A caller that works from a selection
// must therefore stop by itself when nothing is selected, as BtnRestaurarClick does.
void TFrmLixeira::restaurar(const std::vector<QByteArray>& chaves)
{
    TblDados.concluirEdicao();
    // How many records the user expects back; for a restore of all, it is the size of the list as
    // last read. It is compared below with what the server really restored.
    const qint64 quantos = chaves.empty() ? qint64(excluidos_.size()) : qint64(chaves.size());
    qint64 restaurados = 0;
    QString inicio;
    QString fim;
    EsperaDoBanco espera(tr("Restaurando %n registro(s)…", "", int(quantos)));
    try {
        aguardarNoBanco(
            &espera, conexao_,
            [&] {
                // The two moments are taken on the server's clock, around the restore and in the
                // same block, so they enclose its changes whatever the time on this machine.
                inicio = historico::agora(conexao_);
                restaurados = historico::restaurarExcluidos(conexao_, TblDados.tableName(),
                                                            TblDados.campos(), chaves);
                fim = historico::agora(conexao_);
            },
            tr("A restauração foi cancelada; nenhum registro foi restaurado."));
    } catch (const DbError& erro) {
        // One transaction: either every record came back or none did, which the Lixeira read
        // again shows. A restore sent again brings back only what is still deleted.
        executarGuardado([&] { ler(); });
        // ler empties excluidos_ before it reads, so if this new read failed the tree comes out
        // empty rather than showing the old list.
        mostrar();
        TblDados.refresh();
        // Passes the original error on to the caller, after the screen was brought up to date.
        throw;
    }
    // Nothing restored means nothing to undo, so no signal. The `this->` is needed because the
    // local count has the same name as the signal and hides it.
    if (restaurados > 0)
        Q_EMIT this->restaurados(inicio, fim, restaurados);
    TblDados.refresh();
    ler();
    mostrar();
    // With 5 records chosen and 3 restored, the message says 3. It comes after the list was read
    // again, so the user already sees what is left.
    if (restaurados < quantos)
        mensagens_.mensagem(this, tr("%1 registro(s) restaurado(s); os demais já tinham sido "
                                     "restaurados por outro usuário.")
                                      .arg(QLocale().toString(restaurados)));
}

void TFrmLixeira::BtnRestaurarClick()
{
    std::vector<QByteArray> chaves;
    for (const QTreeWidgetItem* item : Excluidos->selectedItems())
        chaves.push_back(item->data(0, kColunaDaChave).toByteArray());
    // Without this test an empty selection would reach restaurar as an empty vector and bring back
    // everything.
    if (!chaves.empty())
        restaurar(chaves);
}

void TFrmLixeira::BtnRestaurarTodosClick()
{
    if (excluidos_.empty())
        return;
    if (mensagens_.dialogo(this,
                           tr("Restaurar os %1 registro(s) da lixeira?")
                               .arg(QLocale().toString(qint64(excluidos_.size()))),
                           Mensagens::Tipo::Confirmacao,
                           Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim)
        restaurar({});
}

// Counts, asks, then deletes. The limit is worked out once, before the question, and the same text
// serves the count and the deletion; working it out again after the answer would move it forward
// and could take in versions the user was not told about.
void TFrmLixeira::apagarAntesDe(int dias, const std::function<QString(qint64)>& pergunta)
{
    QString limite;
    qint64 versoes = 0;
    EsperaDoBanco espera(tr("Contando as versões…"));
    aguardarNoBanco(
        &espera, conexao_,
        [&] {
            limite = historico::limiteDaRetencao(conexao_, dias);
            versoes = historico::versoesAntesDe(conexao_, TblDados.tableName(), limite);
        },
        tr("A contagem foi cancelada; nada foi apagado."));
    // With nothing to remove the question is skipped, and the list needs no new read.
    if (versoes == 0) {
        mensagens_.mensagem(this, tr("Não há versões a apagar."));
        return;
    }
    if (mensagens_.dialogo(this, pergunta(versoes), Mensagens::Tipo::Confirmacao,
                           Mensagens::Sim | Mensagens::Nao) != Mensagens::Sim)
        return;
    EsperaDoBanco apagando(tr("Apagando versões…"));
    aguardarNoBanco(
        &apagando, conexao_,
        [&] { historico::apagarVersoesAntesDe(conexao_, TblDados.tableName(), limite); },
        tr("A exclusão das versões foi cancelada."));
    // Deleted records whose versions were purged can no longer be restored, so the list is read
    // again.
    ler();
    mostrar();
}
