/*
 * Builds the window that edits one table's records, as a form of field boxes or as a grid over the
 * same TableDataset. The constructor creates the fixed parts, then FormCreate opens the table
 * named by CadastroAtual and makes a label and a box for each field but the key, and mostrarVista
 * picks the view. Toolbar pictures, shortcuts and buttons act on the dataset, whose signals
 * refresh the status line and move the grid's selection. The grid's selection in turn moves the
 * dataset, so seguirRegistro and linhaDaTabelaMudou both stop when the two already agree.
 */
#include "tfrmcadastros.h"

#include "arranjodoformulario.h"
#include "cadastroatual.h"
#include "caixadecampo.h"
#include "comandosdohistorico.h"
#include "configuracao.h"
#include "controledocampo.h"
#include "cursorocupado.h"
#include "devolverfoco.h"
#include "edicaonagrade.h"
#include "figura.h"
#include "guarda.h"
#include "identificador.h"
#include "linhadetotais.h"
#include "mensagens.h"
#include "navegadorderegistros.h"
#include "nomeado.h"
#include "nomes.h"
#include "paineldepesquisa.h"
#include "paineldofiltro.h"
#include "planilhasdoeditor.h"
#include "seletordevisoes.h"
#include "tabledataset.h"
#include "tablemodel.h"
#include "tamanhodajanela.h"
#include "tfrmresumo.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int kLargura = 784;
constexpr int kAltura = 562;
constexpr int kAlturaDoMenu = 73;
constexpr int kAlturaDaPesquisa = 105;
// The form's first field starts here, and the table's strip has this same height, so the navigator
// and the sort list fit at the same place in either view.
constexpr int kPrimeiraLinha = 40;
// Step from one field to the next. A field on one line has a box 21 high within its 30 pixels; a
// long text takes 4 steps, 120 pixels, with a box of 21 + 3 * 30 = 111.
constexpr int kEntreLinhas = 30;
constexpr int kAlturaDaEdicao = 21;
constexpr int kLinhasDoTextoLongo = 4;  // the box of a long text; longer ones scroll
// Right edge shared by the boxes. A box gets 710 - left as its width but no less than
// kMenorEdicao, so one that starts far to the right passes this edge.
constexpr int kFimDasEdicoes = 710;
constexpr int kEntreRotuloEEdicao = 6;  // at least, where the caption is wider than designed
constexpr int kMenorEdicao = 100;
constexpr int kSegundosDeSalvo = 4;
constexpr int kPrimeiraFigura = 52;  // the toolbar's pictures, evenly spaced
constexpr int kEntreFiguras = 80;
constexpr int kAlturaDaLinhaDaTabela = 22;

const QString kChaveDaVista = QStringLiteral("registros/vista");
const QString kVistaEmTabela = QStringLiteral("tabela");

const QString kFiguras = QStringLiteral(":/registros/figuras/%1.svg");

QFont fonte(const QStringList& familias)
{
    QFont f;
    f.setFamilies(familias);
    // In pixels, not points, because the controls are placed at fixed pixel positions: a point
    // size would grow with the screen's DPI and no longer fit them.
    f.setPixelSize(11);
    return f;
}

QString numero(int n)
{
    // Groups thousands the Brazilian way whatever the system's locale: 12345 becomes "12.345".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

}  // namespace

// The bundled pictures live in this static library; nothing else would pull them in.
static void carregarFiguras()
{
    // The macro declares a function of the global namespace, so it cannot be used inside the
    // unnamed namespace above.
    Q_INIT_RESOURCE(figuras);
}

TFrmCadastros::TFrmCadastros(TableDataset& dados, Connection& conexao, Mensagens& mensagens,
                             std::function<void()> imprimir, QWidget* parent)
    : QDialog(parent),
      TblDados(dados),
      conexao_(conexao),
      mensagens_(mensagens),
      imprimir_(std::move(imprimir))
{
    carregarFiguras();
    setObjectName(QStringLiteral("FrmCadastros"));
    devolverFocoAoFechar(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Not kept in a member: it makes itself a child of the window, which deletes it.
    new TamanhoDaJanela(*this, QStringLiteral("registros/tamanho"), {kLargura, kAltura});
    setFont(fonte(
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}));
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The steps from here on depend on one another. Vistas takes ScrollBox1 and PaginaDaTabela,
    // the view selector needs DBGrid1, PnFiltro and FaixaDaTabela, and criarAtalhos connects to
    // buttons that criarSituacao makes.
    criarAreaDoRegistro();
    criarTabela();
    criarMenu();
    criarSituacao();
    criarPesquisa();
    Vistas = nomeado(new QStackedWidget(this), "Vistas");
    Vistas->addWidget(ScrollBox1);
    Vistas->addWidget(PaginaDaTabela);
    layout->addWidget(Menu);
    layout->addWidget(Vistas, 1);
    layout->addWidget(StatusBar1);
    layout->addWidget(PnPesquisa);
    PnFiltro = new PainelDoFiltro(TblDados, mensagens_, this);
    PnFiltro->hide();
    layout->addWidget(PnFiltro);
    SeletorDeVisoes1 = new SeletorDeVisoes(TblDados, *DBGrid1, *PnFiltro, FaixaDaTabela);
    SeletorDeVisoes1->setGeometry(4, 8, 268, 25);
    connect(SeletorDeVisoes1, &SeletorDeVisoes::aplicada, this,
            guardado(this, &TFrmCadastros::mostrarOrdem));
    criarAtalhos();
    // Image3Click finds this object again through ComandosDoHistorico::de and uses the result
    // directly, so it has to exist before a record can be deleted.
    new ComandosDoHistorico(*this, *StatusBar1, TblDados, conexao_, mensagens_);

    // Gives the widgets made above their texts, as most were created without them. It needs
    // Vistas, because nomearVista asks which view is current. The search list is still empty at
    // this point; FormCreate fills it with entries already translated.
    retraduzir();
    // A failed opening is reported, and the window still opens with its fixed parts.
    executarGuardado([this] { FormCreate(); });
    // Called for the form too, since it also names the view command, sets the tab order and gives
    // the focus. The last two use the boxes in caixas_, so it comes after FormCreate. A preference
    // other than kVistaEmTabela opens the form.
    mostrarVista(Configuracao::preferencia(kChaveDaVista) == kVistaEmTabela);
}

void TFrmCadastros::criarAreaDoRegistro()
{
    ScrollBox1 = nomeado(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the scroll area, but its height cannot go below the minimum
    // FormCreate sets, and that is what brings up the vertical bar.
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);  // Tab goes from box to box, never to the frame
    conteudo = nomeado(new QWidget, "conteudo");
    conteudo->setAutoFillBackground(true);
    ScrollBox1->setWidget(conteudo);
    arranjo_ = new ArranjoDoFormulario(*conteudo, caixas_, kFimDasEdicoes, kLargura, kMenorEdicao);

    // The navigator, Label10 and ComboBox2 are not fixed here: mostrarVista moves them between
    // this content and the table's strip, at the same coordinates.
    DBNavigator1 = nomeado(new NavegadorDeRegistros(TblDados, conteudo), "DBNavigator1");
    DBNavigator1->setGeometry(278, 8, 224, 25);
    Label10 = nomeado(new QLabel(conteudo), "Label10");
    Label10->move(568, 13);
    ComboBox2 = nomeado(new QComboBox(conteudo), "ComboBox2");
    ComboBox2->setGeometry(632, 10, 145, 22);
    QPalette verde = ComboBox2->palette();
    for (auto papel : {QPalette::Button, QPalette::Base})
        verde.setColor(papel, QColor(128, 255, 128));
    ComboBox2->setPalette(verde);
    // activated is emitted for a choice made by the user and not for setCurrentIndex, so
    // mostrarOrdem can update the list without causing another sort.
    connect(ComboBox2, &QComboBox::activated, this,
            guardado(this, &TFrmCadastros::ComboBox2Change));
}

Figura* TFrmCadastros::figura(const char* nome, const QString& tema, const QString& reserva,
                              int lado, const QString& texto, QWidget* pai, QPoint onde)
{
    // The reserve name is a bundled picture's: "novo" becomes ":/registros/figuras/novo.svg".
    auto* f = nomeado(new Figura(tema, kFiguras.arg(reserva), lado, texto, pai), nome);
    f->move(onde);
    f->setToolTip(texto);
    return f;
}

QLabel* TFrmCadastros::legenda(const char* nome, const QString& texto, QPoint onde)
{
    // Menu is the parent, so criarMenu has to create it before it asks for captions.
    auto* l = nomeado(new QLabel(texto, Menu), nome);
    l->setFont(fonte({QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")}));
    l->move(onde);
    l->adjustSize();
    return l;
}

void TFrmCadastros::criarMenu()
{
    Menu = nomeado(new QFrame(this), "Menu");
    Menu->setFixedHeight(kAlturaDoMenu);
    Menu->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Menu->setAutoFillBackground(true);

    // The two reference fields bind to members of the window, so assigning through a row in the
    // loop below sets Image11, Label9 and the others. The texts are just marked for translation
    // here; retraduzir translates them.
    struct Botao {
        Figura*& figura;
        const char* nome;
        const char* tema;
        const char* reserva;
        QLabel*& legenda;
        const char* nomeDaLegenda;
        const char* texto;
        QList<QKeySequence> teclas;
        void (TFrmCadastros::*clique)();
    };
    // Esc belongs to the cancel action, which takes the key before QDialog would use it to close
    // the window.
    const Botao botoes[] = {
        {Image11,
         "Image11",
         "document-new",
         "novo",
         Label9,
         "Label9",
         QT_TR_NOOP("Novo"),
         {Qt::CTRL | Qt::Key_N, Qt::Key_Insert},
         &TFrmCadastros::Image11Click},
        {Image1,
         "Image1",
         "document-save",
         "salvar",
         Label1,
         "Label1",
         QT_TR_NOOP("Salvar"),
         {Qt::CTRL | Qt::Key_S, Qt::CTRL | Qt::Key_Return},
         &TFrmCadastros::Image1Click},
        {Image2,
         "Image2",
         "edit-undo",
         "cancelar",
         Label2,
         "Label2",
         QT_TR_NOOP("Cancelar"),
         {Qt::Key_Escape},
         &TFrmCadastros::Image2Click},
        {Image3,
         "Image3",
         "edit-delete",
         "excluir",
         Label3,
         "Label3",
         QT_TR_NOOP("Excluir"),
         {Qt::CTRL | Qt::Key_Delete},
         &TFrmCadastros::Image3Click},
        {Image4,
         "Image4",
         "view-refresh",
         "atualizar",
         Label4,
         "Label4",
         QT_TR_NOOP("Atualizar"),
         {Qt::Key_F5},
         &TFrmCadastros::Image4Click},
        {Image5,
         "Image5",
         "edit-find",
         "pesquisar",
         Label5,
         "Label5",
         QT_TR_NOOP("Pesquisar"),
         {Qt::CTRL | Qt::Key_F},
         &TFrmCadastros::Image5Click},
        {Image7,
         "Image7",
         "document-print",
         "imprimir",
         Label35,
         "Label35",
         QT_TR_NOOP("Imprimir"),
         {Qt::CTRL | Qt::Key_P},
         &TFrmCadastros::Image7Click},
        // Its picture and words become "Formulário" while the table is shown.
        {Image10,
         "Image10",
         "",
         "tabela",
         Label36,
         "Label36",
         QT_TR_NOOP("Tabela"),
         {Qt::CTRL | Qt::Key_T},
         &TFrmCadastros::Image10Click},
        {Image6,
         "Image6",
         "application-exit",
         "sair",
         Label6,
         "Label6",
         QT_TR_NOOP("Sair"),
         {Qt::CTRL | Qt::Key_W},
         &TFrmCadastros::Image6Click},
    };
    // Nine pictures 80 pixels apart: the first at x 52, the last at 52 + 8 * 80 = 692.
    int x = kPrimeiraFigura;
    for (const Botao& b : botoes) {
        b.figura =
            figura(b.nome, QLatin1String(b.tema), QLatin1String(b.reserva), 32, {}, Menu, {x, 14});
        // The caption stays empty and at the origin until retraduzir, through legendar, gives it
        // its text and centres it.
        b.legenda = legenda(b.nomeDaLegenda, {}, {});
        x += kEntreFiguras;
        // One action per command, so that the picture and its keys do the same.
        auto* acao = new QAction(this);
        acao->setShortcuts(b.teclas);
        // Shortcuts work once the action has been added to a widget; having the window as its
        // parent object is not enough.
        addAction(acao);
        // Kept so that retraduzir can translate the text again at each change of language. The
        // pointer stays valid after botoes is gone, because it points to a string literal.
        comandos_.push_back({acao, b.figura, b.legenda, b.texto});
        // Kept apart because mostrarVista and nomearVista rename this action as the view changes.
        if (b.figura == Image10)
            acaoDaVista_ = acao;
        connect(acao, &QAction::triggered, this, guardado(this, b.clique));
        connect(b.figura, &Figura::clicked, acao, &QAction::trigger);
    }
}

void TFrmCadastros::legendar(Figura* figura, QLabel* legenda, const QAction& acao)
{
    legenda->setText(acao.text());
    legenda->adjustSize();
    // Centres the caption under its picture, and a wider caption sticks out equally on both sides:
    // for a picture at x 52 and 32 wide, a caption 40 wide goes to 52 + (32 - 40) / 2 = 48. The
    // text must be set and the label resized first, or the old width would be used.
    legenda->move(figura->x() + (figura->width() - legenda->width()) / 2, 47);
    QStringList nomesDasTeclas;
    for (const QKeySequence& teclas : acao.shortcuts())
        nomesDasTeclas.append(teclas.toString(QKeySequence::NativeText));
    // The tooltip lists the keys as the platform writes them, for example "Novo (Ctrl+N, Ins)".
    figura->setToolTip(
        QStringLiteral("%1 (%2)").arg(acao.text(), nomesDasTeclas.join(QStringLiteral(", "))));
}

void TFrmCadastros::criarSituacao()
{
    StatusBar1 = nomeado(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    Situacao = nomeado(new QLabel(StatusBar1), "Situacao");
    StatusBar1->addWidget(Situacao, 1);
    TotaisDaSituacao = nomeado(new QLabel(StatusBar1), "TotaisDaSituacao");
    StatusBar1->addWidget(TotaisDaSituacao);
    BtnFiltro = nomeado(new QPushButton(StatusBar1), "BtnFiltro");
    BtnResumo = nomeado(new QPushButton(StatusBar1), "BtnResumo");
    BtnImportar = nomeado(new QPushButton(StatusBar1), "BtnImportar");
    BtnExportar = nomeado(new QPushButton(StatusBar1), "BtnExportar");
    for (QPushButton* b : {BtnFiltro, BtnResumo, BtnImportar, BtnExportar}) {
        // Push buttons in a QDialog are auto-default, so without this Enter in a field's box could
        // press one of them.
        b->setAutoDefault(false);
        // Permanent widgets stay in sight during a temporary message, while Situacao and the
        // totals, added with addWidget, give way to it.
        StatusBar1->addPermanentWidget(b);
    }
    connect(BtnImportar, &QPushButton::clicked, this,
            guardado(this, &TFrmCadastros::BtnImportarClick));
    connect(BtnExportar, &QPushButton::clicked, this,
            guardado(this, &TFrmCadastros::BtnExportarClick));
    // A new current record, a reload and a change of state each redraw the line, so the commands
    // that alter the dataset need not do it themselves.
    for (auto sinal : {&TableDataset::registroMudou, &TableDataset::dadosRecarregados})
        connect(&TblDados, sinal, this, guardado(this, &TFrmCadastros::mostrarSituacao));
    connect(&TblDados, &TableDataset::estadoMudou, this,
            guardado(this, &TFrmCadastros::mostrarSituacao));
}

void TFrmCadastros::criarTabela()
{
    PaginaDaTabela = nomeado(new QWidget(this), "PaginaDaTabela");
    PaginaDaTabela->setAutoFillBackground(true);
    FaixaDaTabela = nomeado(new QWidget(PaginaDaTabela), "FaixaDaTabela");
    FaixaDaTabela->setFixedHeight(kPrimeiraLinha);
    DBGrid1 = nomeado(new QTableView(PaginaDaTabela), "DBGrid1");
    // Has to come before the connection to selectionModel() below: setModel gives the view a new
    // selection model, and a connection made to an earlier one would not hear of later moves.
    DBGrid1->setModel(new TableModel(TblDados, DBGrid1));
    DBGrid1->setItemDelegate(new EdicaoNaGrade(TblDados, DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Typing on a cell starts an edit, as do a double click and the platform's edit key.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->setTabKeyNavigation(false);  // Tab leaves the table, as it leaves a box
    // Every row as high as the others: the view places rows without measuring them, so a
    // million records scroll as smoothly as ten.
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    DBGrid1->verticalHeader()->setDefaultSectionSize(kAlturaDaLinhaDaTabela);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    // The arrow appears once there is a field to sort by; mostrarOrdem and ComboBox2Change switch
    // it on.
    DBGrid1->horizontalHeader()->setSortIndicatorShown(false);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    auto* layout = new QVBoxLayout(PaginaDaTabela);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(FaixaDaTabela);
    layout->addWidget(DBGrid1, 1);
    LinhaDeTotais1 = new LinhaDeTotais(TblDados, *DBGrid1, PaginaDaTabela);
    layout->addWidget(LinhaDeTotais1);

    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guardado(this, &TFrmCadastros::ordenarPelaColuna));
    // A move in the grid moves the dataset. Just the new row matters, so a step sideways sends no
    // signal; the row is -1 when there is no current cell.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            guardado([this](const QModelIndex& atual, const QModelIndex&) {
                linhaDaTabelaMudou(atual.row());
            }));
    // After the model has read the records anew: connected after the model's own handlers.
    for (auto sinal : {&TableDataset::registroMudou, &TableDataset::dadosRecarregados})
        connect(&TblDados, sinal, this, guardado(this, &TFrmCadastros::seguirRegistro));
}

void TFrmCadastros::criarPesquisa()
{
    PnPesquisa = nomeado(new QGroupBox(this), "PnPesquisa");
    PnPesquisa->setFixedHeight(kAlturaDaPesquisa);
    PnPesquisa->hide();
    Label7 = nomeado(new QLabel(PnPesquisa), "Label7");
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7->setGeometry(40, 24, 65, 16);
    Label8 = nomeado(new QLabel(PnPesquisa), "Label8");
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label8->setGeometry(40, 50, 65, 16);
    ComboBox1 = nomeado(new QComboBox(PnPesquisa), "ComboBox1");
    ComboBox1->setGeometry(120, 22, 201, 22);
    MaskEdit1 = nomeado(new QLineEdit(PnPesquisa), "MaskEdit1");
    MaskEdit1->setGeometry(120, 48, 377, kAlturaDaEdicao);
    Image8 = figura("Image8", {}, QStringLiteral("pesquisa"), 72, {}, PnPesquisa, {592, 16});
    Image9 = figura("Image9", {}, QStringLiteral("limpar"), 72, {}, PnPesquisa, {696, 16});
    Label7->setBuddy(ComboBox1);
    Label8->setBuddy(MaskEdit1);
    // The fields are passed as a function and not as a list, because FormCreate opens the table
    // after this has run.
    new PainelDePesquisa(
        TblDados, mensagens_, this, {ComboBox1, MaskEdit1, Image8, Image9},
        [this] { return camposMostrados(); }, [this] { mostrarSituacao(); });
}

void TFrmCadastros::criarAtalhos()
{
    // Wraps each handler in guardado, so that a failure started from the keyboard is treated like
    // one started from a button.
    const auto atalho = [this](const QKeySequence& teclas, auto manipulador) {
        connect(new QShortcut(teclas, this), &QShortcut::activated, this,
                guardado(std::move(manipulador)));
    };
    atalho(QKeySequence(Qt::Key_PageUp), [this] { TblDados.prior(); });
    atalho(QKeySequence(Qt::Key_PageDown), [this] { TblDados.next(); });
    // The filter and the summary have their buttons on the status line, and these keys.
    const auto resumir = [this] {
        // An edit under way is concluded first, as the summary works on this same dataset.
        TblDados.concluirEdicao();
        TFrmResumo(TblDados, mensagens_, this).exec();
    };
    const auto filtrar = [this] {
        // One command opens and closes the panel, and the focus goes to it just on opening.
        PnFiltro->setVisible(!PnFiltro->isVisible());
        if (PnFiltro->isVisible())
            PnFiltro->focar();
    };
    atalho(QKeySequence(Qt::CTRL | Qt::Key_G), resumir);
    atalho(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), filtrar);
    // The buttons reuse the two functions above, so a button and its key cannot come to differ.
    connect(BtnResumo, &QPushButton::clicked, this, guardado(resumir));
    connect(BtnFiltro, &QPushButton::clicked, this, guardado(filtrar));
}

// mostrarVista runs this again after each switch, since giving a widget a new parent changes its
// place in the focus chain. The boxes follow caixas_, which has them in the order of the table's
// fields.
void TFrmCadastros::definirOrdemDoTab()
{
    // The sort list, the record's boxes or the table, the toolbar, the spreadsheet buttons,
    // then the search panel's controls. Controls of the view not shown are passed over.
    QList<QWidget*> ordem{ComboBox2};
    for (QWidget* caixa : caixas_)
        ordem.append(caixa);
    ordem << SeletorDeVisoes1->ComboVisoes << SeletorDeVisoes1->BtnSalvarVisao
          << SeletorDeVisoes1->BtnExcluirVisao << DBGrid1 << Image11 << Image1 << Image2 << Image3
          << Image4 << Image5 << Image7 << Image10 << Image6 << BtnFiltro << BtnResumo
          << BtnImportar << BtnExportar << ComboBox1 << MaskEdit1 << Image8 << Image9;
    // Each call puts the second widget right after the first, so the pairs must be linked from
    // front to back; in another order, a later call could undo an earlier one.
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// ---- generation -----------------------------------------------------------------------------

void TFrmCadastros::FormCreate()
{
    // Each opening reads the table anew and starts with no filter and no sort order.
    TblDados.close();
    // Name, filter and order are set while the dataset is closed, so open() reads the table
    // without settings left from an earlier use.
    TblDados.setTableName(CadastroAtual);
    TblDados.setFiltered(false);
    TblDados.setFilter({});
    TblDados.setFilterCaseInsensitive(false);
    TblDados.setSortedFields({});
    TblDados.setCondicoes({});
    TblDados.open();
    PnFiltro->prepararCampos();

    ComboBox1->clear();
    ComboBox2->clear();
    ComboBox1->addItem(tr("(Todos os campos)"));
    int top = kPrimeiraLinha;
    // i remains the dataset's own field number although the key is skipped: masks, alignment,
    // headings and the search entries all go by it.
    for (int i = 0; i < TblDados.fieldCount(); ++i) {
        const Campo& campo = TblDados.field(i);
        if (ehNomeDaChave(campo.nome))
            continue;
        // The name counts 8 pixels a character: 5 characters put the box at 10 + 40 = 50. If the
        // caption ends at 61, the box moves to 61 + 6 = 67 and is 710 - 67 = 643 wide. A box that
        // starts at 650 would get 60 and is raised to 100.
        const int n = int(campo.nome.size());
        // The label comes before the box because fimDoRotulo measures it to find where the box may
        // start.
        CriarRotulo(legendaDoCampo(campo), campo.nome, top, 10);
        // The designed place, unless the caption reaches it in the font at hand.
        const int left = std::max(10 + 8 * n, fimDoRotulo(campo.nome) + kEntreRotuloEEdicao);
        const int linhas = campo.tipo == TipoDeCampo::TextoLongo ? kLinhasDoTextoLongo : 1;
        CriarEdicao(TblDados, campo.nome, campo.nome, top, left,
                    std::max(kFimDasEdicoes - left, kMenorEdicao),
                    kAlturaDaEdicao + (linhas - 1) * kEntreLinhas);
        // The dataset's own properties are set too, as the grid shows the fields through its model
        // and not through the boxes.
        TblDados.setFieldMask(i, QLatin1String(descricaoDoTipo(campo.tipo).mascara));
        TblDados.setFieldAlignment(i, Qt::AlignLeft);
        TblDados.setFieldLabel(i, legendaDoCampo(campo));  // the table's column heading
        // The search reads the field by its position, whatever the entry shows.
        ComboBox1->addItem(entradaDaPesquisa(campo), i);
        ComboBox2->addItem(campo.nomeVisto(), campo.nome);
        // A long text pushes the next field down by 4 * 30: after one at 40, the next is at 160.
        top += linhas * kEntreLinhas;
    }
    // Adding to an empty combo box selects its first item, so both selections are cleared once the
    // lists are full; otherwise ComboBox2 would name a sort order that is not in force.
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    // top is now where another field would begin, just below the last box, and so the height the
    // scroll area has to cover.
    conteudo->setMinimumHeight(top);
    arranjo_->ajustar();
    ajustarColunasDaTabela();
    SeletorDeVisoes1->abrirCadastro(CadastroAtual);
    TblDados.first();
    // The boxes were created before first() was called, so each is told to show its field of the
    // record that is now current.
    for (QWidget* caixa : caixas_)
        LigacaoAoCampo::de(caixa)->mostrar();
    mostrarSituacao();
    if (!caixas_.isEmpty())
        caixas_.front()->setFocus();
}

int TFrmCadastros::fimDoRotulo(const QString& campo) const
{
    // Finds the label by the object name CriarRotulo gave it. right() is x + width - 1, hence the
    // 1 added: a caption at 10 and 51 wide ends at 61. With no such label the answer is 10, where
    // captions start, and the box falls back to its designed place.
    const auto* rotulo =
        conteudo->findChild<QLabel*>(QStringLiteral("label_") + campo, Qt::FindDirectChildrenOnly);
    return rotulo ? rotulo->geometry().right() + 1 : 10;
}

QString TFrmCadastros::legendaDoCampo(const Campo& campo)
{
    // A name the user typed is shown as typed; another tool's column by its name in capitals.
    return campo.nomeDigitado.isEmpty() ? emMaiusculasAZ(campo.nome) : campo.nomeDigitado;
}

bool TFrmCadastros::CriarRotulo(const QString& texto, const QString& nome, int top, int left)
{
    // A failure becomes false instead of an exception, so one label that cannot be made does not
    // stop FormCreate from going on with the fields.
    try {
        auto* rotulo = new QLabel(texto, conteudo);
        rotulo->setObjectName(QStringLiteral("label_") + nome);
        // Sized before it is moved, because the centring here and fimDoRotulo both use the final
        // size. A label 15 high goes (21 - 15) / 2 = 3 pixels below top.
        rotulo->adjustSize();
        // Centred on its edit box's line, as the caption's baseline sits in the box.
        rotulo->move(left, top + (kAlturaDaEdicao - rotulo->height()) / 2);
        rotulo->show();
        return true;
    } catch (...) {
        return false;
    }
}

bool TFrmCadastros::CriarEdicao(TableDataset& fonte, const QString& campo, const QString& nome,
                                int top, int left, int width, int height)
{
    try {
        QWidget* caixa =
            criarControleDoCampo(fonte, fonte.field(fonte.fieldIndex(campo)), conteudo);
        caixa->setObjectName(QStringLiteral("dbedit_") + nome);
        caixa->setGeometry(left, top, width, height);
        // The place in this list decides the tab order and which box gets the first focus. A box
        // enters it after it has been made and placed, so a failure above leaves the list as it
        // was.
        caixas_.append(caixa);
        caixa->show();
        return true;
    } catch (...) {
        return false;
    }
}

QString TFrmCadastros::entradaDaPesquisa(const Campo& campo)
{
    // FormCreate and retraduzir both build their entries here, so an entry keeps the same form,
    // name/type, after a change of language.
    return campo.nomeVisto() + QLatin1Char('/') + palavraDoTipo(campo.tipo);
}

// ---- window ---------------------------------------------------------------------------------

void TFrmCadastros::setVisible(bool visivel)
{
    QDialog::setVisible(visivel);
    // Showing hands the first box the focus as Tab would, which selects all its text: the
    // first keystroke would then replace the first record's value.
    if (auto* caixa = qobject_cast<QLineEdit*>(focusWidget()); visivel && caixa)
        caixa->deselect();
}

void TFrmCadastros::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // std::exchange marks the window as centred even when it opens maximised, so it is centred at
    // its first showing or not at all, and a later showing leaves it where the user put it.
    if (std::exchange(centrada_, true) || isMaximized())
        return;
    // Moves the window by the distance between the two centres. With the screen's at (960, 520),
    // the frame's at (400, 300) and the window at (8, 20), it goes to (568, 240). frameGeometry is
    // used so that the title bar counts.
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - frameGeometry().center() + pos());
}

void TFrmCadastros::closeEvent(QCloseEvent* event)
{
    // Remains false if podeFechar throws, as when post() fails, and the close is then refused with
    // the edit still open.
    bool fechar = false;
    executarGuardado([&] { fechar = podeFechar(); });
    if (!fechar) {
        event->ignore();
        return;
    }
    // Comes after podeFechar, which has by then saved or cancelled a pending edit.
    TblDados.close();
    QDialog::closeEvent(event);
}

bool TFrmCadastros::podeFechar()
{
    // A question is needed just while a record is being edited or inserted; a closed or browsing
    // dataset has nothing to lose.
    const auto estado = TblDados.estado();
    if (estado != TableDataset::Estado::Editando && estado != TableDataset::Estado::Inserindo)
        return true;
    // An edit was begun but nothing was changed, so it is dropped without asking.
    if (!TblDados.modified()) {
        TblDados.cancel();
        return true;
    }
    switch (mensagens_.dialogo(this, tr("Deseja salvar as alterações deste registro?"),
                               Mensagens::Tipo::Confirmacao,
                               Mensagens::Sim | Mensagens::Nao | Mensagens::Cancelar)) {
        case Mensagens::Sim:
            TblDados.post();  // a failure is reported, and the window stays open
            return true;
        case Mensagens::Nao:
            TblDados.cancel();
            return true;
        // Cancelar, or any answer other than the two above, keeps the window open and the edit
        // untouched.
        default:
            return false;
    }
}

// ---- status line --------------------------------------------------------------------------

int TFrmCadastros::totalDeRegistros() const
{
    // The dataset counts a record being inserted although it is not saved yet: a count of 11 is
    // given as 10 meanwhile.
    const bool novo = TblDados.estado() == TableDataset::Estado::Inserindo;
    return TblDados.totalDeRegistros() - (novo ? 1 : 0);
}

void TFrmCadastros::mostrarSituacao()
{
    // Ends a temporary message such as "Registro salvo", which would otherwise cover the new text
    // until its time ran out.
    StatusBar1->clearMessage();
    QString texto;
    switch (TblDados.estado()) {
        case TableDataset::Estado::Fechado:
            break;
        case TableDataset::Estado::Inserindo:
            texto = tr("Novo registro");
            break;
        case TableDataset::Estado::Editando:
            texto = tr("Alterado — não salvo");
            break;
        case TableDataset::Estado::Navegando:
            // Tested first, because with no records there is no position to show.
            if (TblDados.recordCount() == 0) {
                texto = tr("Nenhum registro encontrado");
                break;
            }
            // recNo() counts from 0: with recNo() at 4, 12 records passing the filter and 300 in
            // the table, the line reads "Registro 5 de 12 (filtrados de 300)".
            texto = TblDados.filtrando()
                        ? tr("Registro %1 de %2 (filtrados de %3)")
                              .arg(numero(TblDados.recNo() + 1), numero(TblDados.recordCount()),
                                   numero(totalDeRegistros()))
                        : tr("Registro %1 de %2")
                              .arg(numero(TblDados.recNo() + 1), numero(TblDados.recordCount()));
            break;
    }
    // The table shows its totals in a row of their own; the form, on the status line.
    TotaisDaSituacao->setText(Vistas && !emTabela() ? LinhaDeTotais1->resumo() : QString());
    // Added in whatever state, so that an empty result also tells which filter left it empty.
    if (const QString filtro = TblDados.condicoesEmPalavras(); !filtro.isEmpty())
        texto += tr(" — Filtro: %1").arg(filtro);
    Situacao->setText(texto);
    Situacao->setToolTip(texto);  // a long filter is cut at the window's edge
}

// ---- toolbar --------------------------------------------------------------------------------

void TFrmCadastros::Image11Click()
{
    TblDados.insert();
    focarPrimeiroCampo();
}

void TFrmCadastros::focarPrimeiroCampo()
{
    // In the table the selection is first brought to the dataset's record, so that the keyboard
    // acts on that row and not on one selected earlier.
    if (emTabela()) {
        seguirRegistro();
        DBGrid1->setFocus();
    } else if (!caixas_.isEmpty()) {
        caixas_.front()->setFocus();
    }
}

void TFrmCadastros::Image1Click()
{
    // The command can be given at any time; with no edit under way it neither posts nor claims
    // that something was saved.
    const auto estado = TblDados.estado();
    if (estado != TableDataset::Estado::Editando && estado != TableDataset::Estado::Inserindo)
        return;
    TblDados.post();
    // Follows post() for two reasons: an exception skips it, and mostrarSituacao, run by the
    // dataset's signals, would clear a message shown earlier.
    StatusBar1->showMessage(tr("Registro salvo"), kSegundosDeSalvo * 1000);
}

void TFrmCadastros::Image2Click()
{
    TblDados.cancel();
}

void TFrmCadastros::Image3Click()
{
    // A cadastro that keeps its history keeps the record in its Lixeira.
    const bool recuperavel = ComandosDoHistorico::de(*this)->guardaHistorico();
    if (mensagens_.dialogo(
            this,
            recuperavel ? tr("Confirma a exclusão desse registro? Ele fica na "
                             "Lixeira, de onde pode ser restaurado.")
                        : tr("Confirma a exclusão desse registro? [Processo sem volta]"),
            Mensagens::Tipo::Confirmacao, Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim)
        TblDados.deleteRecord();
}

void TFrmCadastros::Image4Click()
{
    TblDados.refresh();
}

void TFrmCadastros::Image5Click()
{
    PnPesquisa->setVisible(!PnPesquisa->isVisible());
    if (PnPesquisa->isVisible())
        ComboBox1->setFocus();
}

void TFrmCadastros::Image7Click()
{
    // Calling an empty std::function throws, so a window made without a print function ignores the
    // command.
    if (imprimir_)
        imprimir_();
}

void TFrmCadastros::Image10Click()
{
    // The view changes first, so the emTabela() below already answers for the new view, which is
    // the one to be kept.
    mostrarVista(!emTabela());
    // Kept for the next time; the view has switched whatever becomes of the file.
    Configuracao::salvarPreferencia(kChaveDaVista,
                                    emTabela() ? kVistaEmTabela : QStringLiteral("formulario"));
}

void TFrmCadastros::Image6Click()
{
    close();
}

// ---- table view -----------------------------------------------------------------------------

std::vector<int> TFrmCadastros::camposMostrados() const
{
    // Positions in the dataset, in its own order and without the key. The search and the export
    // take their fields from here.
    std::vector<int> campos;
    for (int i = 0; i < TblDados.fieldCount(); ++i)
        if (!ehNomeDaChave(TblDados.field(i).nome))
            campos.push_back(i);
    return campos;
}

bool TFrmCadastros::emTabela() const
{
    return Vistas->currentWidget() == PaginaDaTabela;
}

void TFrmCadastros::mostrarVista(bool tabela)
{
    QWidget* faixa = tabela ? FaixaDaTabela : conteudo;
    for (QWidget* w : {static_cast<QWidget*>(DBNavigator1), static_cast<QWidget*>(Label10),
                       static_cast<QWidget*>(ComboBox2)}) {
        // setParent hides the widget and puts it at the new parent's origin, so its position is
        // read beforehand and restored, and it has to be shown again.
        const QPoint onde = w->pos();
        w->setParent(faixa);
        w->move(onde);
        w->show();
    }
    Vistas->setCurrentWidget(tabela ? PaginaDaTabela : ScrollBox1);
    // After the switch, because the totals go on the status line for the form and not for the
    // table.
    mostrarSituacao();
    // The command bears the name of the view it leads to, not of the one shown: in the table it
    // reads "Formulário".
    acaoDaVista_->setText(tabela ? tr("Formulário") : tr("Tabela"));
    Image10->trocar({},
                    kFiguras.arg(tabela ? QStringLiteral("formulario") : QStringLiteral("tabela")),
                    acaoDaVista_->text());
    legendar(Image10, Label36, *acaoDaVista_);
    // The tab order and the focus come last, when the page is already the current one; a widget on
    // the hidden page could not take the focus.
    definirOrdemDoTab();
    focarPrimeiroCampo();
}

void TFrmCadastros::nomearVista()
{
    // Renames the view command and does no more. Unlike mostrarVista it leaves parents, tab order
    // and focus alone, so a change of language does not take the user out of a field.
    const bool tabela = emTabela();
    acaoDaVista_->setText(tabela ? tr("Formulário") : tr("Tabela"));
    Image10->trocar({},
                    kFiguras.arg(tabela ? QStringLiteral("formulario") : QStringLiteral("tabela")),
                    acaoDaVista_->text());
    legendar(Image10, Label36, *acaoDaVista_);
}

void TFrmCadastros::mostrarNome(const QString& nome)
{
    // The title is put together in retraduzir, so the name is kept and will survive a change of
    // language; an empty name gives plain "Cadastro".
    nome_ = nome;
    retraduzir();
}

void TFrmCadastros::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Qt sends this event when a translator is installed or removed. Texts set in code do not
    // follow by themselves and must be set again.
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

void TFrmCadastros::retraduzir()
{
    setWindowTitle(nome_.isEmpty() ? tr("Cadastro") : tr("Cadastro — %1").arg(nome_));
    Label10->setText(tr("Ordenar por"));
    Label10->adjustSize();
    // This loop names the view command "Tabela" whichever view is shown, so nomearVista has to run
    // after it to put the right name back.
    for (const Comando& comando : comandos_) {
        comando.acao->setText(tr(comando.texto));
        comando.figura->setAccessibleName(comando.acao->text());
        legendar(comando.figura, comando.legenda, *comando.acao);
    }
    nomearVista();
    BtnFiltro->setText(tr("Filtro…"));
    BtnFiltro->setToolTip(tr("Mostrar só os registros que atendem a condições (Ctrl+Shift+F)"));
    BtnResumo->setText(tr("Resumo…"));
    BtnResumo->setToolTip(tr("Agrupar os registros mostrados por um campo (Ctrl+G)"));
    BtnImportar->setText(tr("Importar…"));
    BtnImportar->setToolTip(tr("Trazer registros de uma planilha (CSV)"));
    BtnExportar->setText(tr("Exportar…"));
    BtnExportar->setToolTip(tr("Gravar os registros mostrados numa planilha (CSV)"));
    PnPesquisa->setTitle(tr("Pesquisa"));
    Label7->setText(tr("Campo"));
    Label8->setText(tr("Pesquisa"));
    for (const auto& [botao, texto] :
         {std::pair{Image8, tr("Pesquisar")}, std::pair{Image9, tr("Limpar a pesquisa")}}) {
        botao->setToolTip(texto);
        botao->setAccessibleName(texto);
    }
    if (ComboBox1->count() > 0)
        ComboBox1->setItemText(0, tr("(Todos os campos)"));
    // Entry 0 stands for all the fields and has no position; the others carry theirs as data. An
    // entry whose position the dataset does not have at the moment keeps its old text instead of
    // reading past the last field.
    for (int i = 1; i < ComboBox1->count(); ++i)
        if (const int campo = ComboBox1->itemData(i).toInt(); campo < TblDados.fieldCount())
            ComboBox1->setItemText(i, entradaDaPesquisa(TblDados.field(campo)));
    mostrarSituacao();
}

void TFrmCadastros::ajustarColunasDaTabela()
{
    const QFontMetrics medida(DBGrid1->font());
    for (int i = 0; i < TblDados.fieldCount(); ++i) {
        const Campo& campo = TblDados.field(i);
        // The key remains a column of the model and is just hidden, so a column number is also the
        // field's number throughout the table view.
        DBGrid1->setColumnHidden(i, ehNomeDaChave(campo.nome));
        // Wide enough for the heading and for a typical value of the type.
        const QString exemplo = QLatin1String(descricaoDoTipo(campo.tipo).exemplo);
        // The two margins differ: a heading of 70 pixels and a sample of 100 give max(94, 112) =
        // 112.
        DBGrid1->setColumnWidth(i, std::max(medida.horizontalAdvance(campo.nomeExibido()) + 24,
                                            medida.horizontalAdvance(exemplo) + 12));
    }
}

void TFrmCadastros::seguirRegistro()
{
    const int linha = TblDados.recNo();
    const QModelIndex atual = DBGrid1->currentIndex();
    // Nothing to do without a current record, or when the grid is already on that row in a visible
    // column. This also stops grid and dataset from answering each other's signals for ever.
    if (linha < 0 || (atual.row() == linha && !DBGrid1->isColumnHidden(atual.column())))
        return;
    // Keeps the user's column. If it is hidden, as the key may be in column 0, the next visible
    // one to its right is taken, going no further than the last.
    int coluna = atual.isValid() ? atual.column() : 0;
    while (coluna < TblDados.fieldCount() - 1 && DBGrid1->isColumnHidden(coluna))
        ++coluna;
    // The table's row then changes to the dataset's own: linhaDaTabelaMudou does nothing.
    const QModelIndex celula = DBGrid1->model()->index(linha, coluna);
    DBGrid1->selectionModel()->setCurrentIndex(
        celula, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    DBGrid1->scrollTo(celula);
}

void TFrmCadastros::linhaDaTabelaMudou(int linha)
{
    // Ignores the lack of a current cell and the moves that seguirRegistro itself makes.
    if (linha < 0 || linha == TblDados.recNo())
        return;
    try {
        TblDados.moveTo(linha);
    } catch (...) {
        // The record left could not be saved: it stays current, with what was typed.
        seguirRegistro();
        // Thrown on after the selection is back in place, so that the guard around the handler
        // still learns of the failure.
        throw;
    }
}

void TFrmCadastros::ordenarPelaColuna(int coluna)
{
    // A second click reverses the order; with Shift, the field sorts after the others.
    const CursorOcupado ocupado;
    const bool acrescentar = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    // The order is read from its text into a list, changed by the click and written back as text.
    // Text that cannot be read counts as no order, and the clicked field then starts a new one.
    TblDados.setSortedFields(textoDaOrdem(
        ordemAposClique(lerOrdem(TblDados.sortedFields()).value_or(std::vector<CampoDaOrdem>()),
                        TblDados.field(coluna).nome, acrescentar)));
    mostrarOrdem();
}

void TFrmCadastros::mostrarOrdem()
{
    // The list and the heading's arrow can each show one field, so a sort by several is
    // represented by its first.
    const auto ordem = lerOrdem(TblDados.sortedFields()).value_or(std::vector<CampoDaOrdem>());
    const int coluna = ordem.empty() ? -1 : TblDados.fieldIndex(ordem.front().nome);
    // With no sort field, or one that is not in the list, such as the key, the index is -1 and the
    // list shows no choice.
    ComboBox2->setCurrentIndex(coluna < 0 ? -1 : ComboBox2->findData(TblDados.field(coluna).nome));
    DBGrid1->horizontalHeader()->setSortIndicatorShown(coluna >= 0);
    DBGrid1->horizontalHeader()->setSortIndicator(
        coluna,
        !ordem.empty() && ordem.front().decrescente ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// ---- spreadsheets -------------------------------------------------------------------------

void TFrmCadastros::BtnExportarClick()
{
    // The key is left out of the spreadsheet, as camposMostrados omits it.
    planilhas().exportar(CadastroAtual, camposMostrados());
}

void TFrmCadastros::exportarPara(const QString& arquivo)
{
    // Like the button's export, with the same table and fields, but to a file the caller names.
    planilhas().exportarPara(arquivo, CadastroAtual, camposMostrados());
}

void TFrmCadastros::BtnImportarClick()
{
    planilhas().importar();
}

void TFrmCadastros::importarDe(const QString& arquivo)
{
    planilhas().importarDe(arquivo);
}

PlanilhasDoEditor TFrmCadastros::planilhas()
{
    // Built anew for each command and returned by value, so nothing is carried over from one
    // import or export to the next.
    return PlanilhasDoEditor(this, mensagens_, TblDados, conexao_, StatusBar1);
}

void TFrmCadastros::ComboBox2Change(int)
{
    // A named object, so that it lasts until the method returns; an unnamed temporary would be
    // gone before the sort began.
    const CursorOcupado ocupado;
    // Quoted, as a folded name may hold a comma or a blank.
    const QString campo = ComboBox2->currentData().toString();
    // Takes the place of the whole earlier order, also one of several fields, and the new one is
    // ascending. The name comes from the entry's data, because the entry may show another form of
    // it.
    TblDados.setSortedFields(quoteIdentifier(campo));
    const int coluna = TblDados.fieldIndex(campo);
    DBGrid1->horizontalHeader()->setSortIndicatorShown(coluna >= 0);
    DBGrid1->horizontalHeader()->setSortIndicator(coluna, Qt::AscendingOrder);
}
