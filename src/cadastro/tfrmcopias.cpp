/*
 * Shows the backup copies in the chosen folder, makes new ones and restores from a listed copy or
 * from another file. Each showing of the dialog reads the folder again and, for a database that is
 * not private, asks whether this user can make copies at all. The rows carry the path of their
 * file, which restaurarDe takes through a preview, the user's choice and the restoration. Long
 * database work runs behind an EsperaDoBanco; cancelling arrives as CopiaCancelada and failure as
 * DbError, caught in that order.
 */
#include "tfrmcopias.h"

#include "copiacomprogresso.h"
#include "devolverfoco.h"
#include "espera.h"
#include "esperadobanco.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"
#include "pastadecopias.h"
#include "relatoriodeerros.h"
#include "restauracao.h"
#include "tdmdados.h"
#include "tfrmrestaurar.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString palavraDoTipo(TipoDeCopia tipo)
{
    switch (tipo) {
        case TipoDeCopia::Manual:
            return TFrmCopias::tr("Feita por você");
        case TipoDeCopia::AntesDeRestaurar:
            return TFrmCopias::tr("Antes de uma restauração");
        case TipoDeCopia::Automatica:
            // Leaves the switch for the return below, which also gives a value outside the
            // enumeration a word to show.
            break;
    }
    return TFrmCopias::tr("Automática");
}

}  // namespace

TFrmCopias::TFrmCopias(TDmDados& dados, bool bancoParticular, Mensagens& mensagens,
                       std::function<void()> atualizarListaPrincipal, QWidget* parent)
    : QDialog(parent),
      dados_(dados),
      particular_(bancoParticular),
      mensagens_(mensagens),
      atualizarListaPrincipal_(std::move(atualizarListaPrincipal))
{
    setObjectName(QStringLiteral("FrmCopias"));
    devolverFocoAoFechar(this);
    setWindowTitle(tr("Cópias de segurança"));
    resize(760, 460);
    auto* layout = new QVBoxLayout(this);

    auto* linhaDaPasta = new QHBoxLayout;
    // Created without a parent: the widgets of this row get the dialog as parent when their layout
    // is added to the dialog's. The button row below works the same way.
    LblPasta = nomeado(new QLabel, "LblPasta");
    LblPasta->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblPasta->setWordWrap(true);
    BtnEscolherPasta = nomeado(new QPushButton(tr("&Escolher pasta…")), "BtnEscolherPasta");
    linhaDaPasta->addWidget(LblPasta, 1);
    linhaDaPasta->addWidget(BtnEscolherPasta);
    layout->addLayout(linhaDaPasta);

    ChkAutomaticas = nomeado(
        new QCheckBox(tr("Fazer cópias &automaticamente (ao sair do programa e uma vez por dia)")),
        "ChkAutomaticas");
    ChkAutomaticas->setChecked(PastaDeCopias::automaticas(particular_));
    layout->addWidget(ChkAutomaticas);
    LblAutomaticas = nomeado(new QLabel, "LblAutomaticas");
    LblAutomaticas->setWordWrap(true);
    LblAutomaticas->setText(
        particular_ ? tr("Das cópias automáticas ficam a última de cada um dos últimos 7 dias, "
                         "de cada uma das últimas 4 semanas e de cada um dos últimos 12 meses.")
                    : tr("Num servidor da rede, as cópias costumam ficar a cargo do administrador "
                         "dele. Ligue as cópias automáticas se quiser ter também as suas."));
    layout->addWidget(LblAutomaticas);

    GridCopias = nomeado(new QTableWidget(0, 5), "GridCopias");
    GridCopias->setHorizontalHeaderLabels(
        {tr("Data"), tr("Tipo"), tr("Tamanho"), tr("Cadastros"), tr("Registros")});
    GridCopias->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCopias->setSelectionMode(QAbstractItemView::SingleSelection);
    GridCopias->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCopias->verticalHeader()->hide();
    GridCopias->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(GridCopias, 1);

    auto* botoes = new QHBoxLayout;
    BtnCopiarAgora = nomeado(new QPushButton(tr("Fazer uma &cópia agora")), "BtnCopiarAgora");
    BtnRestaurar = nomeado(new QPushButton(tr("&Restaurar…")), "BtnRestaurar");
    BtnRestaurarArquivo =
        nomeado(new QPushButton(tr("Restaurar de &outro arquivo…")), "BtnRestaurarArquivo");
    BtnFechar = nomeado(new QPushButton(tr("&Fechar")), "BtnFechar");
    for (QPushButton* botao : {BtnCopiarAgora, BtnRestaurar, BtnRestaurarArquivo})
        botoes->addWidget(botao);
    botoes->addStretch();
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);

    connect(BtnEscolherPasta, &QPushButton::clicked, this,
            guardado(this, &TFrmCopias::BtnEscolherPastaClick));
    // clicked, unlike toggled, is not emitted by setChecked. The setting is therefore saved when
    // the user acts on the box, not when FormShow unticks it.
    connect(ChkAutomaticas, &QCheckBox::clicked, this,
            guardado(this, &TFrmCopias::ChkAutomaticasClick));
    connect(BtnCopiarAgora, &QPushButton::clicked, this,
            guardado(this, &TFrmCopias::BtnCopiarAgoraClick));
    connect(BtnRestaurar, &QPushButton::clicked, this,
            guardado(this, &TFrmCopias::BtnRestaurarClick));
    connect(BtnRestaurarArquivo, &QPushButton::clicked, this,
            guardado(this, &TFrmCopias::BtnRestaurarArquivoClick));
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(GridCopias, &QTableWidget::itemSelectionChanged, this,
            guardado([this] { BtnRestaurar->setEnabled(!GridCopias->selectedItems().isEmpty()); }));
    // Nothing is selected yet, and the handler above runs only when the selection changes.
    BtnRestaurar->setEnabled(false);
}

void TFrmCopias::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, as when a minimised window is restored;
    // the folder and the server are consulted only when the program itself shows the dialog.
    if (!event->spontaneous())
        executarGuardado([this] { FormShow(); });
}

void TFrmCopias::FormShow()
{
    // The list comes before the question to the server, because a user who cannot make copies may
    // still see the existing ones.
    listar();
    if (particular_)
        return;
    // Said plainly before the user tries: a copy this user cannot make is not offered.
    if (const QString motivo = motivoParaNaoCopiar(); !motivo.isEmpty()) {
        // Changes what is shown, not the saved setting.
        ChkAutomaticas->setChecked(false);
        ChkAutomaticas->setEnabled(false);
        BtnCopiarAgora->setEnabled(false);
        LblAutomaticas->setText(motivo);
    }
}

QString TFrmCopias::motivoParaNaoCopiar()
{
    QString motivo;
    EsperaDoBanco espera;
    // The lambda writes into the local `motivo`, so its work must be over when this call returns.
    // The leading :: picks the free function; without it the name would mean this method.
    aguardarNoBanco(
        &espera, dados_.Conexao, [&] { motivo = ::motivoParaNaoCopiar(dados_.Conexao); },
        tr("Cancelado."));
    return motivo;
}

// Reads back the path that listar stored in the kData cell; empty when the row has no such cell.
QString TFrmCopias::arquivoDaLinha(int linha) const
{
    const QTableWidgetItem* item = GridCopias->item(linha, kData);
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Rebuilds the whole table from the folder and selects the row whose file is `selecionar`, if it
// is there.
void TFrmCopias::listar(const QString& selecionar)
{
    const PastaDeCopias pasta;
    LblPasta->setText(tr("Pasta: %1").arg(QDir::toNativeSeparators(pasta.caminho())));
    const QList<CopiaNaPasta> copias = pasta.listar();
    const QLocale local;
    // Going through zero rows deletes the old items. A copy with a problem sets no kRegistros
    // cell, so a number from the previous listing would otherwise remain in it.
    GridCopias->setRowCount(0);
    GridCopias->setRowCount(int(copias.size()));
    for (int linha = 0; linha < copias.size(); ++linha) {
        const CopiaNaPasta& copia = copias[linha];
        // The table takes ownership of the item; it is returned so that the caller can add data or
        // a tooltip.
        const auto celula = [&](Coluna coluna, const QString& texto, bool aDireita = false) {
            auto* item = new QTableWidgetItem(texto);
            if (aDireita)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            GridCopias->setItem(linha, coluna, item);
            return item;
        };
        celula(kData, local.toString(copia.nome.quando, QLocale::ShortFormat))
            ->setData(Qt::UserRole, copia.arquivo);
        celula(kTipo, palavraDoTipo(copia.nome.tipo));
        // Traditional format counts in steps of 1024 under the familiar unit names: 1536 bytes are
        // shown as 1.5 kB, with the locale's decimal sign.
        celula(kTamanho,
               local.formattedDataSize(copia.tamanho, 1, QLocale::DataSizeTraditionalFormat), true);
        if (copia.resumo) {
            celula(kCadastros, local.toString(copia.resumo->tabelas.size()), true);
            celula(kRegistros, local.toString(copia.resumo->registros()), true);
        } else {
            // Without a summary there are no counts to show, so the problem takes their place
            // across two columns, and the tooltip gives it whole when it does not fit.
            celula(kCadastros, copia.problema)->setToolTip(copia.problema);
            GridCopias->setSpan(linha, kCadastros, 1, 2);
        }
        // After the row's cells are set: selecting it runs the handler that enables BtnRestaurar,
        // and selectedItems lists only cells that have an item.
        if (copia.arquivo == selecionar)
            GridCopias->selectRow(linha);
    }
    GridCopias->resizeColumnsToContents();
}

void TFrmCopias::BtnEscolherPastaClick()
{
    const QString escolhida = mensagens_.pastaParaEscolher(
        this, tr("Pasta das cópias de segurança"), PastaDeCopias::escolhida());
    if (escolhida.isEmpty())
        return;
    try {
        // Tested before the choice is saved, so a folder that cannot be written to leaves the
        // previous one in use.
        PastaDeCopias(escolhida).exigirGravavel();
    } catch (const DbError& erro) {
        mensagens_.dialogo(this, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
        return;
    }
    PastaDeCopias::escolher(escolhida);
    listar();
}

void TFrmCopias::ChkAutomaticasClick(bool ligadas)
{
    PastaDeCopias::setAutomaticas(particular_, ligadas);
}

void TFrmCopias::BtnCopiarAgoraClick()
{
    try {
        const CopiaFeita feita =
            CopiarComProgresso(dados_.Conexao, PastaDeCopias(), TipoDeCopia::Manual);
        // Listed before the message, so the user sees the new copy already selected behind it.
        listar(feita.arquivo);
        mensagens_.mensagem(
            this, tr("Cópia de segurança feita: %1").arg(QDir::toNativeSeparators(feita.arquivo)));
    } catch (const CopiaCancelada&) {
        // Nothing was kept; the user knows why.
    } catch (const DbError& erro) {
        mensagens_.dialogo(this, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
    }
}

void TFrmCopias::BtnRestaurarClick()
{
    const QList<QTableWidgetItem*> escolhidos = GridCopias->selectedItems();
    // A selected row gives one item for each of its filled cells, all with the same row number, so
    // the first is enough.
    if (!escolhidos.isEmpty())
        restaurarDe(arquivoDaLinha(escolhidos.first()->row()));
}

void TFrmCopias::BtnRestaurarArquivoClick()
{
    const QString arquivo = mensagens_.arquivoParaLer(
        this, tr("Restaurar uma cópia de segurança"),
        tr("Cópias de segurança do Tabelora (*.sql.gz);;Todos os arquivos (*)"));
    if (!arquivo.isEmpty())
        restaurarDe(arquivo);
}

// Works in three steps: the file is read to foresee what it would restore, the user chooses from
// that, and only then is the database changed. Leaving in either of the first two steps changes
// nothing in the lists.
void TFrmCopias::restaurarDe(const QString& arquivo)
{
    PrevisaoDaRestauracao previsao;
    try {
        // Lives inside the try block, so the wait is over before an error is shown or the choice
        // dialog opens.
        EsperaDoBanco espera(tr("Conferindo a cópia de segurança…"));
        std::atomic<qint64> lidos = 0;
        // Progress is `lidos` measured against the file's size in bytes. It is atomic, so one
        // thread can advance it while another reads it.
        espera.mostrarProgresso(&lidos, QFileInfo(arquivo).size(), 300);
        previsao = preverRestauracao(dados_.Conexao, arquivo, &espera, &lidos);
    } catch (const CopiaCancelada&) {
        return;
    } catch (const DbError& erro) {
        mensagens_.dialogo(this, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
        return;
    }
    // The same folder object serves the choice dialog and the restoration, so the path shown to
    // the user is the one used.
    const PastaDeCopias pasta;
    TFrmRestaurar escolha(previsao, pasta.caminho(), mensagens_, this);
    if (escolha.exec() != QDialog::Accepted)
        return;
    // Set up only once the user has accepted. From here on both lists are read again however the
    // function ends, by success, cancelling or error, after the message about it has been closed.
    const auto reler = qScopeGuard([&] {
        atualizarListaPrincipal_();
        listar();
    });
    try {
        EsperaDoBanco espera(tr("Restaurando a cópia de segurança…"));
        std::atomic<qint64> porMil = 0;
        // Here progress is in thousandths instead of bytes: an `andamento` of 250 shows a quarter
        // done.
        espera.mostrarProgresso(&porMil, 1000, 300);
        const RestauracaoFeita feita =
            restaurar(dados_.Conexao, arquivo, escolha.escolhidas(), pasta, &espera,
                      [&](qint64 andamento) { porMil = andamento; });
        QString texto = tr("Cópia restaurada: %1 cadastros, com %2 registros.")
                            .arg(escolha.escolhidas().size())
                            .arg(QLocale().toString(feita.registros));
        // Present only when a copy was made before the restoration; the user is then told where
        // the replaced data can be found.
        if (feita.copiaAntes)
            texto +=
                QLatin1Char('\n') + tr("O que foi substituído está na cópia %1.")
                                        .arg(QDir::toNativeSeparators(feita.copiaAntes->arquivo));
        mensagens_.mensagem(this, texto);
    } catch (const CopiaCancelada& cancelada) {
        // Cancelling at this stage is answered with the exception's own text, while cancelling the
        // preview returns in silence.
        mensagens_.mensagem(this, cancelada.userText());
    } catch (const DbError& erro) {
        mensagens_.dialogo(this, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
    }
}
