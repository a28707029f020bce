/*
 * Saves and restores named views of a cadastro: its filter, its sort, and the table's hidden
 * columns and widths. abrirCadastro() has to come first, since it sets the cadastro_ under which
 * the views are looked up. atual() gathers a view from the dataset and the table, and aplicar()
 * puts one back into both and into the filter panel, then emits aplicada(). salvar() and trocar()
 * also record the name as the last used, which the next abrirCadastro() applies.
 */
#include "seletordevisoes.h"

#include "guarda.h"
#include "nomeado.h"
#include "nomes.h"
#include "paineldofiltro.h"
#include "tabledataset.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

SeletorDeVisoes::SeletorDeVisoes(TableDataset& dados, QTableView& grade, PainelDoFiltro& filtro,
                                 QWidget* parent)
    : QWidget(parent), dados_(dados), grade_(grade), filtro_(filtro)
{
    setObjectName(QStringLiteral("SeletorDeVisoes"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LabelVisao = nomeado(new QLabel(this), "LabelVisao");
    ComboVisoes = nomeado(new QComboBox(this), "ComboVisoes");
    ComboVisoes->setEditable(true);
    // Without this, Enter on a new name would add it to the list although no view was saved under
    // it.
    ComboVisoes->setInsertPolicy(QComboBox::NoInsert);
    ComboVisoes->setMinimumWidth(120);
    LabelVisao->setBuddy(ComboVisoes);
    BtnSalvarVisao = nomeado(new QPushButton(this), "BtnSalvarVisao");
    BtnExcluirVisao = nomeado(new QPushButton(this), "BtnExcluirVisao");
    // Otherwise, in a dialog, Enter could press one of these buttons while a name is being typed.
    for (QPushButton* b : {BtnSalvarVisao, BtnExcluirVisao})
        b->setAutoDefault(false);
    layout->addWidget(LabelVisao);
    layout->addWidget(ComboVisoes, 1);
    layout->addWidget(BtnSalvarVisao);
    layout->addWidget(BtnExcluirVisao);
    connect(ComboVisoes, &QComboBox::activated, this,
            guardado([this](int i) { trocar(ComboVisoes->itemText(i)); }));
    connect(BtnSalvarVisao, &QPushButton::clicked, this,
            guardado([this] { salvar(ComboVisoes->currentText().trimmed()); }));
    // listar() keeps the text of the box, so the deleted name stays written there and can be saved
    // again.
    connect(BtnExcluirVisao, &QPushButton::clicked, this, guardado([this] {
                VisoesSalvas(cadastro_).excluir(ComboVisoes->currentText().trimmed());
                listar();
            }));
    grade_.horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grade_.horizontalHeader(), &QWidget::customContextMenuRequested, this,
            guardado(this, &SeletorDeVisoes::escolherColunas));
    retraduzir();
}

void SeletorDeVisoes::abrirCadastro(const QString& cadastro)
{
    // Set before listar(), which reads the views of cadastro_.
    cadastro_ = cadastro;
    listar();
    const VisoesSalvas salvas(cadastro_);
    const QString ultima = salvas.ultima();
    // Nothing is applied when no view was used yet or when the last one no longer exists.
    if (const std::optional<Visao> visao = salvas.visao(ultima); !ultima.isEmpty() && visao) {
        aplicar(*visao);
        ComboVisoes->setCurrentText(ultima);
    }
}

void SeletorDeVisoes::listar()
{
    // Clearing and refilling the list changes the text of the box, so what was written is put back
    // afterwards.
    const QString escrito = ComboVisoes->currentText();
    ComboVisoes->clear();
    ComboVisoes->addItems(VisoesSalvas(cadastro_).nomes());
    ComboVisoes->setCurrentText(escrito);
}

Visao SeletorDeVisoes::atual() const
{
    const std::vector<Campo> campos = dados_.campos();
    Visao visao;
    visao.guardarFiltro(dados_.condicoes(), campos);
    // A sort that lerOrdem() cannot read is saved as no sort.
    visao.ordem = lerOrdem(dados_.sortedFields()).value_or(std::vector<CampoDaOrdem>());
    for (int i = 0; i < dados_.fieldCount(); ++i) {
        const QString& nome = dados_.field(i).nome;
        // The key is left out here and in aplicar() and escolherColunas(), so a view neither
        // records nor changes its column.
        if (ehNomeDaChave(nome))
            continue;
        if (grade_.isColumnHidden(i))
            visao.ocultos.append(nome);
        visao.larguras.insert(nome, grade_.columnWidth(i));
    }
    return visao;
}

void SeletorDeVisoes::aplicar(const Visao& visao)
{
    const std::vector<Campo> campos = dados_.campos();
    // Made once for the current fields and given to both the dataset and the panel, so that the
    // two show the same conditions.
    const FiltroDeCondicoes filtro = visao.filtroPara(campos);
    dados_.setCondicoes(filtro);
    dados_.setSortedFields(visao.textoDaOrdem(campos));
    filtro_.mostrar(filtro);
    for (int i = 0; i < dados_.fieldCount(); ++i) {
        const QString& nome = dados_.field(i).nome;
        if (ehNomeDaChave(nome))
            continue;
        // Sets both states: a column hidden before the switch is shown again unless this view
        // hides it too. A field the view does not know is shown and keeps its width.
        grade_.setColumnHidden(i, visao.ocultos.contains(nome, Qt::CaseInsensitive));
        if (const auto largura = visao.larguras.constFind(nome); largura != visao.larguras.cend())
            grade_.setColumnWidth(i, *largura);
    }
    Q_EMIT aplicada();
}

void SeletorDeVisoes::salvar(const QString& nome)
{
    // The name comes trimmed from the button, so a box with only spaces ends here.
    if (nome.isEmpty())
        return;
    VisoesSalvas salvas(cadastro_);
    salvas.salvar(nome, atual());
    salvas.setUltima(nome);
    listar();
    ComboVisoes->setCurrentText(nome);
}

void SeletorDeVisoes::trocar(const QString& nome)
{
    VisoesSalvas salvas(cadastro_);
    // A name without a saved view changes nothing, and the last one used stays recorded.
    if (const std::optional<Visao> visao = salvas.visao(nome)) {
        aplicar(*visao);
        salvas.setUltima(nome);
    }
}

void SeletorDeVisoes::escolherColunas(const QPoint& onde)
{
    QMenu menu(this);
    for (int i = 0; i < dados_.fieldCount(); ++i) {
        if (ehNomeDaChave(dados_.field(i).nome))
            continue;
        QAction* acao = menu.addAction(dados_.field(i).nomeVisto());
        acao->setCheckable(true);
        // Set before toggled is connected, so that filling the menu does not touch the table.
        acao->setChecked(!grade_.isColumnHidden(i));
        // Takes effect in the table at once, but enters a view only when salvar() is called.
        connect(acao, &QAction::toggled, this,
                guardado([this, i](bool mostrada) { grade_.setColumnHidden(i, !mostrada); }));
    }
    // The point comes in the header's own coordinates, while exec() wants those of the screen.
    menu.exec(grade_.horizontalHeader()->mapToGlobal(onde));
}

void SeletorDeVisoes::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

void SeletorDeVisoes::retraduzir()
{
    LabelVisao->setText(tr("&Visão"));
    // lineEdit() exists only because the constructor made the box editable before calling this.
    ComboVisoes->lineEdit()->setPlaceholderText(tr("nome da visão"));
    BtnSalvarVisao->setText(tr("Salvar"));
    BtnSalvarVisao->setToolTip(tr("Guardar o filtro, a ordem e as colunas com este nome"));
    BtnExcluirVisao->setText(tr("Excluir"));
    BtnExcluirVisao->setToolTip(tr("Esquecer a visão deste nome"));
}
