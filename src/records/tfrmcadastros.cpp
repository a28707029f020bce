#include "tfrmcadastros.h"

#include "cadastroatual.h"
#include "caixadecampo.h"
#include "cursorocupado.h"
#include "devolverfoco.h"
#include "figura.h"
#include "guarda.h"
#include "identificador.h"
#include "mensagens.h"
#include "navegadorderegistros.h"
#include "nomeado.h"
#include "tabledataset.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

constexpr int kLargura = 784;
constexpr int kAltura = 562;
constexpr int kAlturaDoMenu = 73;
constexpr int kAlturaDaPesquisa = 105;
constexpr int kPrimeiraLinha = 40;
constexpr int kEntreLinhas = 30;
constexpr int kAlturaDaEdicao = 21;
constexpr int kFimDasEdicoes = 710;
constexpr int kEntreRotuloEEdicao = 6;  // at least, where the caption is wider than designed
constexpr int kMenorEdicao = 100;
constexpr int kSegundosDeSalvo = 4;

const QString kFiguras = QStringLiteral(":/registros/figuras/%1.svg");

// Only the letters a to z become capitals; accented letters stay as they are.
QString emMaiusculasAZ(QString texto)
{
    for (QChar& c : texto)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return texto;
}

QString emMinusculasAZ(QString texto)
{
    for (QChar& c : texto)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return texto;
}

QString entreAspas(QString texto)
{
    return QLatin1Char('\'') + texto.replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QFont fonte(const QStringList& familias)
{
    QFont f;
    f.setFamilies(familias);
    f.setPixelSize(11);
    return f;
}

// Any error in the search's own steps is told in one sentence, with the reason when known.
struct PesquisaIncorreta {
    QString motivo;
};

QString numero(int n)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(n);
}

}  // namespace

// The bundled pictures live in this static library; nothing else would pull them in.
static void carregarFiguras()
{
    Q_INIT_RESOURCE(figuras);
}

QString NomeDoCampo(const QString& entrada)
{
    const qsizetype barra = entrada.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? QString() : entrada.left(barra);
}

QString TipoDoCampo(const QString& entrada)
{
    const qsizetype barra = entrada.lastIndexOf(QLatin1Char('/'));
    return barra < 0 ? entrada : entrada.mid(barra + 1);
}

QString comandoPesquisaDeTexto(const QString& tabela, const QString& campo)
{
    return QStringLiteral("SELECT %1.index FROM %1 WHERE LOWER(%2) LIKE ?")
        .arg(quoteIdentifier(tabela), quoteIdentifier(campo));
}

QByteArray padraoDaPesquisa(const QString& valor)
{
    // The backslash is LIKE's escape character: doubled, it stands for itself.
    QString padrao = emMinusculasAZ(valor);
    padrao.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return (QLatin1Char('%') + padrao + QLatin1Char('%')).toUtf8();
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
    setWindowTitle(tr("Cadastro"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(kLargura, kAltura);
    setFont(fonte(
        {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")}));
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    criarAreaDoRegistro();
    criarMenu();
    criarSituacao();
    criarPesquisa();
    layout->addWidget(Menu);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(StatusBar1);
    layout->addWidget(PnPesquisa);
    criarAtalhos();

    // A failed opening is reported, and the window still opens with its fixed parts.
    executarGuardado([this] { FormCreate(); });
    definirOrdemDoTab();
}

void TFrmCadastros::criarAreaDoRegistro()
{
    ScrollBox1 = nomeado(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);  // Tab goes from box to box, never to the frame
    conteudo = nomeado(new QWidget, "conteudo");
    conteudo->setAutoFillBackground(true);
    ScrollBox1->setWidget(conteudo);

    DBNavigator1 = nomeado(new NavegadorDeRegistros(TblDados, conteudo), "DBNavigator1");
    DBNavigator1->setGeometry(278, 8, 224, 25);
    Label10 = nomeado(new QLabel(tr("Ordenar por"), conteudo), "Label10");
    Label10->move(568, 13);
    Label10->adjustSize();
    ComboBox2 = nomeado(new QComboBox(conteudo), "ComboBox2");
    ComboBox2->setGeometry(632, 10, 145, 22);
    QPalette verde = ComboBox2->palette();
    for (auto papel : {QPalette::Button, QPalette::Base})
        verde.setColor(papel, QColor(128, 255, 128));
    ComboBox2->setPalette(verde);
    connect(ComboBox2, &QComboBox::activated, this,
            guardado(this, &TFrmCadastros::ComboBox2Change));
}

Figura* TFrmCadastros::figura(const char* nome, const QString& tema, const QString& reserva,
                              int lado, const QString& texto, QWidget* pai, QPoint onde)
{
    auto* f = nomeado(new Figura(tema, kFiguras.arg(reserva), lado, texto, pai), nome);
    f->move(onde);
    f->setToolTip(texto);
    return f;
}

QLabel* TFrmCadastros::legenda(const char* nome, const QString& texto, QPoint onde)
{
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

    struct Botao {
        Figura*& figura;
        const char* nome;
        const char* tema;
        const char* reserva;
        QPoint onde;
        QLabel*& legenda;
        const char* nomeDaLegenda;
        QString texto;
        QPoint ondeDaLegenda;
        QList<QKeySequence> teclas;
        void (TFrmCadastros::*clique)();
    };
    const Botao botoes[] = {
        {Image11,
         "Image11",
         "document-new",
         "novo",
         {91, 14},
         Label9,
         "Label9",
         tr("Novo"),
         {93, 47},
         {Qt::CTRL | Qt::Key_N, Qt::Key_Insert},
         &TFrmCadastros::Image11Click},
        {Image1,
         "Image1",
         "document-save",
         "salvar",
         {171, 16},
         Label1,
         "Label1",
         tr("Salvar"),
         {169, 47},
         {Qt::CTRL | Qt::Key_S},
         &TFrmCadastros::Image1Click},
        {Image2,
         "Image2",
         "edit-undo",
         "cancelar",
         {252, 13},
         Label2,
         "Label2",
         tr("Cancelar"),
         {242, 47},
         {Qt::Key_Escape},
         &TFrmCadastros::Image2Click},
        {Image3,
         "Image3",
         "edit-delete",
         "excluir",
         {331, 14},
         Label3,
         "Label3",
         tr("Excluir"),
         {329, 47},
         {Qt::CTRL | Qt::Key_Delete},
         &TFrmCadastros::Image3Click},
        {Image4,
         "Image4",
         "view-refresh",
         "atualizar",
         {412, 13},
         Label4,
         "Label4",
         tr("Atualizar"),
         {403, 47},
         {Qt::Key_F5},
         &TFrmCadastros::Image4Click},
        {Image5,
         "Image5",
         "edit-find",
         "pesquisar",
         {492, 14},
         Label5,
         "Label5",
         tr("Pesquisar"),
         {480, 47},
         {Qt::CTRL | Qt::Key_F},
         &TFrmCadastros::Image5Click},
        {Image7,
         "Image7",
         "document-print",
         "imprimir",
         {576, 14},
         Label35,
         "Label35",
         tr("Imprimir"),
         {567, 47},
         {Qt::CTRL | Qt::Key_P},
         &TFrmCadastros::Image7Click},
        {Image6,
         "Image6",
         "application-exit",
         "sair",
         {660, 14},
         Label6,
         "Label6",
         tr("Sair"),
         {664, 47},
         {Qt::CTRL | Qt::Key_W},
         &TFrmCadastros::Image6Click},
    };
    for (const Botao& b : botoes) {
        b.figura = figura(b.nome, QLatin1String(b.tema), QLatin1String(b.reserva), 32, b.texto,
                          Menu, b.onde);
        b.legenda = legenda(b.nomeDaLegenda, b.texto, b.ondeDaLegenda);
        // One action per command, so that the picture and its keys do the same.
        auto* acao = new QAction(b.texto, this);
        acao->setShortcuts(b.teclas);
        addAction(acao);
        QStringList nomesDasTeclas;
        for (const QKeySequence& teclas : b.teclas)
            nomesDasTeclas.append(teclas.toString(QKeySequence::NativeText));
        b.figura->setToolTip(
            QStringLiteral("%1 (%2)").arg(b.texto, nomesDasTeclas.join(QStringLiteral(", "))));
        connect(acao, &QAction::triggered, this, guardado(this, b.clique));
        connect(b.figura, &Figura::clicked, acao, &QAction::trigger);
    }
}

void TFrmCadastros::criarSituacao()
{
    StatusBar1 = nomeado(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    Situacao = nomeado(new QLabel(StatusBar1), "Situacao");
    StatusBar1->addWidget(Situacao, 1);
    for (auto sinal : {&TableDataset::registroMudou, &TableDataset::dadosRecarregados})
        connect(&TblDados, sinal, this, guardado(this, &TFrmCadastros::mostrarSituacao));
    connect(&TblDados, &TableDataset::estadoMudou, this,
            guardado(this, &TFrmCadastros::mostrarSituacao));
}

void TFrmCadastros::criarPesquisa()
{
    PnPesquisa = nomeado(new QGroupBox(tr("Pesquisa"), this), "PnPesquisa");
    PnPesquisa->setFixedHeight(kAlturaDaPesquisa);
    PnPesquisa->hide();
    Label7 = nomeado(new QLabel(tr("Campo"), PnPesquisa), "Label7");
    Label7->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label7->setGeometry(40, 24, 65, 16);
    Label8 = nomeado(new QLabel(tr("Pesquisa"), PnPesquisa), "Label8");
    Label8->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label8->setGeometry(40, 50, 65, 16);
    ComboBox1 = nomeado(new QComboBox(PnPesquisa), "ComboBox1");
    ComboBox1->setGeometry(120, 22, 201, 22);
    MaskEdit1 = nomeado(new QLineEdit(PnPesquisa), "MaskEdit1");
    MaskEdit1->setGeometry(120, 48, 377, kAlturaDaEdicao);
    Image8 = figura("Image8", {}, QStringLiteral("pesquisa"), 72, tr("Pesquisar"), PnPesquisa,
                    {592, 16});
    Image9 = figura("Image9", {}, QStringLiteral("limpar"), 72, tr("Limpar a pesquisa"), PnPesquisa,
                    {696, 16});
    Label7->setBuddy(ComboBox1);
    Label8->setBuddy(MaskEdit1);
    connect(ComboBox1, &QComboBox::activated, this,
            guardado(this, &TFrmCadastros::ComboBox1Change));
    connect(MaskEdit1, &QLineEdit::returnPressed, this,
            guardado(this, &TFrmCadastros::Image8Click));
    connect(Image8, &Figura::clicked, this, guardado(this, &TFrmCadastros::Image8Click));
    connect(Image9, &Figura::clicked, this, guardado(this, &TFrmCadastros::Image9Click));
}

void TFrmCadastros::criarAtalhos()
{
    const auto atalho = [this](const QKeySequence& teclas, auto manipulador) {
        connect(new QShortcut(teclas, this), &QShortcut::activated, this,
                guardado(std::move(manipulador)));
    };
    atalho(QKeySequence(Qt::Key_PageUp), [this] { TblDados.prior(); });
    atalho(QKeySequence(Qt::Key_PageDown), [this] { TblDados.next(); });
}

void TFrmCadastros::definirOrdemDoTab()
{
    // The sort list, the record's boxes, the toolbar, then the search panel's controls.
    QList<QWidget*> ordem{ComboBox2};
    for (CaixaDeCampo* caixa : caixas_)
        ordem.append(caixa);
    ordem << Image11 << Image1 << Image2 << Image3 << Image4 << Image5 << Image7 << Image6
          << ComboBox1 << MaskEdit1 << Image8 << Image9;
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
}

// ---- generation -----------------------------------------------------------------------------

void TFrmCadastros::FormCreate()
{
    const CursorOcupado ocupado;
    // Each opening reads the table anew and starts with no filter and no sort order.
    TblDados.close();
    TblDados.setTableName(CadastroAtual);
    TblDados.setFiltered(false);
    TblDados.setFilter({});
    TblDados.setFilterCaseInsensitive(false);
    TblDados.setSortedFields({});
    TblDados.open();

    ComboBox1->clear();
    ComboBox2->clear();
    int top = kPrimeiraLinha;
    for (int i = 0; i < TblDados.fieldCount(); ++i) {
        const Campo& campo = TblDados.field(i);
        if (emMinusculasAZ(campo.nome) == QLatin1String("index"))
            continue;
        const int n = int(campo.nome.size());
        CriarRotulo(campo.nome, campo.nome, top, 10);
        // The designed place, unless the caption reaches it in the font at hand.
        const int left = std::max(10 + 8 * n, fimDoRotulo(campo.nome) + kEntreRotuloEEdicao);
        CriarEdicao(TblDados, campo.nome, campo.nome, top, left,
                    std::max(kFimDasEdicoes - left, kMenorEdicao));
        if (campo.tipo == TipoDeCampo::Data)
            TblDados.setFieldMask(i, QStringLiteral("99/99/9999"));
        else if (campo.tipo == TipoDeCampo::Hora)
            TblDados.setFieldMask(i, QStringLiteral("99:99"));
        TblDados.setFieldAlignment(i, Qt::AlignLeft);
        ComboBox1->addItem(campo.nome + QLatin1Char('/') + NomeDoTipo(campo.tipo));
        ComboBox2->addItem(campo.nome);
        top += kEntreLinhas;
    }
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    conteudo->setMinimumHeight(top);
    TblDados.first();
    for (CaixaDeCampo* caixa : caixas_)
        caixa->mostrar();
    contarRegistros();
    if (!caixas_.isEmpty())
        caixas_.front()->setFocus();
}

int TFrmCadastros::fimDoRotulo(const QString& campo) const
{
    const auto* rotulo =
        conteudo->findChild<QLabel*>(QStringLiteral("label_") + campo, Qt::FindDirectChildrenOnly);
    return rotulo ? rotulo->geometry().right() + 1 : 10;
}

bool TFrmCadastros::CriarRotulo(const QString& texto, const QString& nome, int top, int left)
{
    try {
        auto* rotulo = new QLabel(emMaiusculasAZ(texto), conteudo);
        rotulo->setObjectName(QStringLiteral("label_") + nome);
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
                                int top, int left, int width)
{
    try {
        auto* caixa = new CaixaDeCampo(fonte, campo, conteudo);
        caixa->setObjectName(QStringLiteral("dbedit_") + nome);
        caixa->setGeometry(left, top, width, kAlturaDaEdicao);
        caixa->clear();
        caixas_.append(caixa);
        caixa->show();
        return true;
    } catch (...) {
        return false;
    }
}

QString TFrmCadastros::NomeDoTipo(TipoDeCampo tipo)
{
    switch (tipo) {
        case TipoDeCampo::Texto:
            return QStringLiteral("Texto");
        case TipoDeCampo::Inteiro:
            return QStringLiteral("Inteiro");
        case TipoDeCampo::Decimal:
            return QStringLiteral("Decimal");
        case TipoDeCampo::Data:
            return QStringLiteral("Data");
        case TipoDeCampo::Hora:
            return QStringLiteral("Hora");
        case TipoDeCampo::Grande:
        case TipoDeCampo::Outro:
            break;
    }
    return QStringLiteral("Desconhecido");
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
    if (std::exchange(centrada_, true))
        return;
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - frameGeometry().center() + pos());
}

void TFrmCadastros::closeEvent(QCloseEvent* event)
{
    bool fechar = false;
    executarGuardado([&] { fechar = podeFechar(); });
    if (!fechar) {
        event->ignore();
        return;
    }
    TblDados.close();
    QDialog::closeEvent(event);
}

bool TFrmCadastros::podeFechar()
{
    const auto estado = TblDados.estado();
    if (estado != TableDataset::Estado::Editando && estado != TableDataset::Estado::Inserindo)
        return true;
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
        default:
            return false;
    }
}

// ---- status line --------------------------------------------------------------------------

void TFrmCadastros::contarRegistros()
{
    if (TblDados.isActive() && TblDados.filtered()) {
        // The filter is switched off and on again around the count; nothing shows it.
        const TableDataset::Pausa pausa(TblDados);
        TblDados.setFiltered(false);
        total_ = TblDados.recordCount();
        TblDados.setFiltered(true);
    } else {
        total_ = TblDados.recordCount();
    }
    visiveisNaContagem_ = TblDados.recordCount();
    mostrarSituacao();
}

int TFrmCadastros::totalDeRegistros() const
{
    const bool novo = TblDados.estado() == TableDataset::Estado::Inserindo;
    const int visiveis = TblDados.recordCount() - (novo ? 1 : 0);
    return TblDados.filtered() ? total_ + visiveis - visiveisNaContagem_ : visiveis;
}

void TFrmCadastros::mostrarSituacao()
{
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
            if (TblDados.recordCount() == 0) {
                texto = tr("Nenhum registro encontrado");
                break;
            }
            texto = TblDados.filtered()
                        ? tr("Registro %1 de %2 (filtrados de %3)")
                              .arg(numero(TblDados.recNo() + 1), numero(TblDados.recordCount()),
                                   numero(totalDeRegistros()))
                        : tr("Registro %1 de %2")
                              .arg(numero(TblDados.recNo() + 1), numero(TblDados.recordCount()));
            break;
    }
    Situacao->setText(texto);
}

// ---- toolbar --------------------------------------------------------------------------------

void TFrmCadastros::Image11Click()
{
    TblDados.insert();
    if (!caixas_.isEmpty())
        caixas_.front()->setFocus();
}

void TFrmCadastros::Image1Click()
{
    const auto estado = TblDados.estado();
    if (estado != TableDataset::Estado::Editando && estado != TableDataset::Estado::Inserindo)
        return;
    TblDados.post();
    StatusBar1->showMessage(tr("Registro salvo"), kSegundosDeSalvo * 1000);
}

void TFrmCadastros::Image2Click()
{
    TblDados.cancel();
}

void TFrmCadastros::Image3Click()
{
    if (mensagens_.dialogo(this, tr("Confirma a exclusão desse registro? [Processo sem volta]"),
                           Mensagens::Tipo::Confirmacao,
                           Mensagens::Sim | Mensagens::Nao) == Mensagens::Sim)
        TblDados.deleteRecord();
}

void TFrmCadastros::Image4Click()
{
    const CursorOcupado ocupado;
    TblDados.refresh();
    contarRegistros();
}

void TFrmCadastros::Image5Click()
{
    PnPesquisa->setVisible(!PnPesquisa->isVisible());
    if (PnPesquisa->isVisible())
        ComboBox1->setFocus();
}

void TFrmCadastros::Image7Click()
{
    if (imprimir_)
        imprimir_();
}

void TFrmCadastros::Image6Click()
{
    close();
}

void TFrmCadastros::ComboBox2Change(int)
{
    const CursorOcupado ocupado;
    // Quoted, as a folded name may hold a comma or a blank.
    TblDados.setSortedFields(quoteIdentifier(ComboBox2->currentText()));
}

// ---- search ---------------------------------------------------------------------------------

void TFrmCadastros::ComboBox1Change(int)
{
    const QString tipo = TipoDoCampo(ComboBox1->currentText());
    if (tipo == QLatin1String("Data"))
        MaskEdit1->setInputMask(CaixaDeCampo::mascaraDeEntrada(QStringLiteral("99/99/9999")));
    else if (tipo == QLatin1String("Hora"))
        MaskEdit1->setInputMask(CaixaDeCampo::mascaraDeEntrada(QStringLiteral("99:99:99")));
    else
        MaskEdit1->setInputMask({});
}

QString TFrmCadastros::valorDoFiltro(const QString& nome, const QString& tipo,
                                     const QString& valor) const
{
    const bool quoted = tipo == QLatin1String("Data") || tipo == QLatin1String("Hora");
    if (!quoted && tipo != QLatin1String("Inteiro") && tipo != QLatin1String("Decimal"))
        return valor;
    // Read as the field reads what is typed into it: the box keeps what the user typed, and
    // the filter gets the server's form ("1.234,56" becomes 1234.56).
    const int indice = TblDados.fieldIndex(nome);
    if (indice < 0)
        throw PesquisaIncorreta();
    const ValorLido lido = lerValorDigitado(TblDados.field(indice), valor);
    if (!lido.recusa.isEmpty() || !lido.valor)
        throw PesquisaIncorreta{lido.recusa};
    const QString texto = QString::fromUtf8(*lido.valor);
    return quoted ? entreAspas(texto) : texto;
}

void TFrmCadastros::Image8Click()
{
    if (ComboBox1->currentText().isEmpty() || MaskEdit1->text().isEmpty()) {
        mensagens_.mensagem(this, tr("Informe todos os campos da pesquisa"));
        return;
    }
    // A pending change is saved (or dropped) first, with its own message when that fails.
    if (TblDados.modified())
        TblDados.post();
    else
        TblDados.cancel();

    const CursorOcupado ocupado;
    const QString entrada = ComboBox1->currentText();
    const QString nome = NomeDoCampo(entrada);
    const QString tipo = TipoDoCampo(entrada);
    const QString valor = MaskEdit1->text();
    try {
        TblDados.setFilterCaseInsensitive(true);
        TblDados.setFiltered(false);
        total_ = TblDados.recordCount();
        if (tipo == QLatin1String("Texto")) {
            const auto chaves = conexao_.select(comandoPesquisaDeTexto(TblDados.tableName(), nome),
                                                {padraoDaPesquisa(valor)});
            QString filtro = QStringLiteral("Index = 0");
            filtro.reserve(filtro.size() + qsizetype(chaves.size()) * 20);
            for (const BoundRow& chave : chaves)
                if (chave.front())
                    filtro += QStringLiteral(" OR Index = ") + QLatin1String(*chave.front());
            TblDados.setFilter(filtro);
        } else {
            TblDados.setFilter(quoteIdentifier(nome) + QStringLiteral(" = ") +
                               valorDoFiltro(nome, tipo, valor));
        }
        TblDados.setFiltered(true);
        visiveisNaContagem_ = TblDados.recordCount();
        mostrarSituacao();
    } catch (const PesquisaIncorreta& incorreta) {
        relatarPesquisaIncorreta(incorreta.motivo);
    } catch (...) {
        relatarPesquisaIncorreta({});
    }
}

void TFrmCadastros::relatarPesquisaIncorreta(const QString& motivo)
{
    const QString texto = tr("Parâmetros incorretos.  Reveja os dados informados na pesquisa");
    mensagens_.mensagem(this, motivo.isEmpty() ? texto : texto + QLatin1Char('\n') + motivo);
}

void TFrmCadastros::Image9Click()
{
    ComboBox1->setCurrentIndex(-1);
    MaskEdit1->clear();
    TblDados.setFiltered(false);
    contarRegistros();
}
