#include "tfrmcadastros.h"

#include "cadastroatual.h"
#include "caixadecampo.h"
#include "figura.h"
#include "guarda.h"
#include "identificador.h"
#include "mensagens.h"
#include "navegadorderegistros.h"
#include "nomeado.h"
#include "tabledataset.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kLargura = 784;
constexpr int kAltura = 562;
constexpr int kAlturaDoMenu = 73;
constexpr int kAlturaDaPesquisa = 105;
constexpr int kPrimeiraLinha = 40;
constexpr int kEntreLinhas = 30;
constexpr int kAlturaDaEdicao = 21;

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

// The wait cursor while the server or a long sort keeps the window busy.
class CursorOcupado {
public:
    CursorOcupado() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorOcupado() { QGuiApplication::restoreOverrideCursor(); }
    CursorOcupado(const CursorOcupado&) = delete;
    CursorOcupado& operator=(const CursorOcupado&) = delete;
};

// Any error in the search's own steps is told in one sentence.
struct PesquisaIncorreta {};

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
    criarPesquisa();
    layout->addWidget(Menu);
    layout->addWidget(ScrollBox1, 1);
    layout->addWidget(PnPesquisa);
    criarAtalhos();

    // A failed opening is reported, and the window still opens with its fixed parts.
    executarGuardado([this] { FormCreate(); });
}

void TFrmCadastros::criarAreaDoRegistro()
{
    ScrollBox1 = nomeado(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->setWidgetResizable(true);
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
                              int lado, QWidget* pai, QPoint onde)
{
    auto* f = nomeado(new Figura(tema, kFiguras.arg(reserva), lado, pai), nome);
    f->move(onde);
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
         &TFrmCadastros::Image6Click},
    };
    for (const Botao& b : botoes) {
        b.figura =
            figura(b.nome, QLatin1String(b.tema), QLatin1String(b.reserva), 32, Menu, b.onde);
        b.figura->setToolTip(b.texto);
        b.legenda = legenda(b.nomeDaLegenda, b.texto, b.ondeDaLegenda);
        connect(b.figura, &Figura::clicado, this, guardado(this, b.clique));
    }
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
    Image8 = figura("Image8", {}, QStringLiteral("pesquisa"), 72, PnPesquisa, {592, 16});
    Image8->setToolTip(tr("Pesquisar"));
    Image9 = figura("Image9", {}, QStringLiteral("limpar"), 72, PnPesquisa, {696, 16});
    Image9->setToolTip(tr("Limpar a pesquisa"));
    Label7->setBuddy(ComboBox1);
    Label8->setBuddy(MaskEdit1);
    connect(ComboBox1, &QComboBox::activated, this,
            guardado(this, &TFrmCadastros::ComboBox1Change));
    connect(MaskEdit1, &QLineEdit::returnPressed, this,
            guardado(this, &TFrmCadastros::Image8Click));
    connect(Image8, &Figura::clicado, this, guardado(this, &TFrmCadastros::Image8Click));
    connect(Image9, &Figura::clicado, this, guardado(this, &TFrmCadastros::Image9Click));
}

void TFrmCadastros::criarAtalhos()
{
    const auto atalho = [this](const QKeySequence& teclas, auto manipulador) {
        connect(new QShortcut(teclas, this), &QShortcut::activated, this,
                guardado(std::move(manipulador)));
    };
    atalho(QKeySequence::Save, [this] { Image1Click(); });
    atalho(QKeySequence(Qt::Key_PageUp), [this] { TblDados.prior(); });
    atalho(QKeySequence(Qt::Key_PageDown), [this] { TblDados.next(); });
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
        CriarEdicao(TblDados, campo.nome, campo.nome, top, 10 + 8 * n, 700 - 8 * n);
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
    if (!caixas_.isEmpty())
        caixas_.front()->setFocus();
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
        if (!caixas_.isEmpty())
            setTabOrder(caixas_.back(), caixa);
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

void TFrmCadastros::keyPressEvent(QKeyEvent* event)
{
    // Escape gives up the pending change, as Cancelar does; it does not close the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        executarGuardado([this] { Image2Click(); });
        return;
    }
    QDialog::keyPressEvent(event);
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
    if (estado == TableDataset::Estado::Editando || estado == TableDataset::Estado::Inserindo)
        TblDados.post();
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
    TblDados.setSortedFields(ComboBox2->currentText());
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
    const QString campo = quoteIdentifier(nome);
    try {
        QString valor = MaskEdit1->text();
        if (tipo == QLatin1String("Decimal")) {
            valor.replace(QLatin1Char(','), QLatin1Char('.'));
            MaskEdit1->setText(valor);
        }
        TblDados.setFilterCaseInsensitive(true);
        TblDados.setFiltered(false);
        if (tipo == QLatin1String("Texto")) {
            const auto chaves = conexao_.select(comandoPesquisaDeTexto(TblDados.tableName(), nome),
                                                {padraoDaPesquisa(valor)});
            QString filtro = QStringLiteral("Index = 0");
            filtro.reserve(filtro.size() + qsizetype(chaves.size()) * 20);
            for (const BoundRow& chave : chaves)
                if (chave.front())
                    filtro += QStringLiteral(" OR Index = ") + QLatin1String(*chave.front());
            TblDados.setFilter(filtro);
        } else if (tipo == QLatin1String("Hora")) {
            TblDados.setFilter(campo + QStringLiteral(" = ") + entreAspas(valor));
        } else if (tipo == QLatin1String("Data")) {
            const QDate data = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
            if (!data.isValid())
                throw PesquisaIncorreta();
            TblDados.setFilter(campo + QStringLiteral(" = ") +
                               entreAspas(data.toString(QStringLiteral("yyyy-MM-dd"))));
        } else {
            TblDados.setFilter(campo + QStringLiteral(" = ") + valor);
        }
        TblDados.setFiltered(true);
    } catch (...) {
        mensagens_.mensagem(this,
                            tr("Parâmetros incorretos.  Reveja os dados informados na pesquisa"));
    }
}

void TFrmCadastros::Image9Click()
{
    ComboBox1->setCurrentIndex(-1);
    MaskEdit1->clear();
    TblDados.setFiltered(false);
}
