/*
 * Asks for the settings of a list report and turns the state of its controls into an OpcoesDaLista
 * and an orientation. The constructor fills the column list and the grouping list from the same
 * printed fields, each entry carrying its field's position in the dataset, and opcoes() reads
 * those positions back. Nothing is stored between calls: opcoes() and paisagem() read the controls
 * each time.
 */
#include "tfrmopcoesdalista.h"

#include "camposdaimpressao.h"
#include "nomeado.h"
#include "tabledataset.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TFrmOpcoesDaLista::TFrmOpcoesDaLista(const TableDataset& dados, QWidget* parent)
    : QDialog(parent), dados_(dados)
{
    setObjectName(QStringLiteral("FrmOpcoesDaLista"));
    LblColunas = nomeado(new QLabel(this), "LblColunas");
    LstColunas = nomeado(new QListWidget(this), "LstColunas");
    LblAgrupar = nomeado(new QLabel(this), "LblAgrupar");
    CmbAgrupar = nomeado(new QComboBox(this), "CmbAgrupar");
    LblOrientacao = nomeado(new QLabel(this), "LblOrientacao");
    CmbOrientacao = nomeado(new QComboBox(this), "CmbOrientacao");
    Botoes = nomeado(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this),
                     "Botoes");
    LblColunas->setBuddy(LstColunas);
    LblAgrupar->setBuddy(CmbAgrupar);
    LblOrientacao->setBuddy(CmbOrientacao);
    // The first entry carries -1, no field, and is the one selected at the start. Its text stays
    // empty until retraduzir fills it.
    CmbAgrupar->addItem(QString(), -1);
    for (int c : impressao::camposImpressos(dados_)) {
        const QString nome = impressao::nomeImpresso(dados_.field(c));
        auto* item = new QListWidgetItem(nome, LstColunas);
        // The row cannot stand for the field, as the printed fields may skip some: if they are 1,
        // 3 and 4, row 0 holds 1 and row 2 holds 4.
        item->setData(Qt::UserRole, c);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        CmbAgrupar->addItem(nome, c);
    }
    LstColunas->setCurrentRow(0);
    // Rows 0, 1 and 2 are automatic, portrait and landscape; retraduzir and paisagem() rely on
    // this order.
    for (int i = 0; i < 3; ++i)
        CmbOrientacao->addItem(QString(), i);

    auto* forma = new QFormLayout(this);
    forma->addRow(LblColunas, LstColunas);
    forma->addRow(LblAgrupar, CmbAgrupar);
    forma->addRow(LblOrientacao, CmbOrientacao);
    forma->addRow(Botoes);
    connect(Botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    retraduzir();
}

void TFrmOpcoesDaLista::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

void TFrmOpcoesDaLista::retraduzir()
{
    setWindowTitle(tr("Relatório em lista"));
    LblColunas->setText(tr("&Colunas:"));
    LblAgrupar->setText(tr("&Agrupar por:"));
    // Entries are renamed in place, not rebuilt, so a change of language keeps what the user
    // selected.
    CmbAgrupar->setItemText(0, tr("(nenhum campo)"));
    LblOrientacao->setText(tr("&Orientação:"));
    CmbOrientacao->setItemText(0, tr("Automática"));
    CmbOrientacao->setItemText(1, tr("Retrato"));
    CmbOrientacao->setItemText(2, tr("Paisagem"));
    Botoes->button(QDialogButtonBox::Ok)->setText(tr("&Visualizar"));
    Botoes->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));
}

// Columns come out in the list's order, from top to bottom; with nothing checked, colunas is
// empty. The grouping field is independent of the checks and may be one whose column is unchecked.
OpcoesDaLista TFrmOpcoesDaLista::opcoes() const
{
    OpcoesDaLista opcoes;
    for (int i = 0; i < LstColunas->count(); ++i)
        if (LstColunas->item(i)->checkState() == Qt::Checked)
            opcoes.colunas.push_back(LstColunas->item(i)->data(Qt::UserRole).toInt());
    opcoes.agrupar = CmbAgrupar->currentData().toInt();
    return opcoes;
}

bool TFrmOpcoesDaLista::paisagem() const
{
    switch (CmbOrientacao->currentIndex()) {
        case 1:
            return false;
        case 2:
            return true;
        default:
            // Automatic: the orientation is worked out from the columns checked now, so unchecking
            // some may change the answer.
            return RelatorioEmLista::pedePaisagem(dados_, opcoes().colunas);
    }
}
