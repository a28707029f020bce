/*
 * Builds the main window: the list of cadastros, the advertising panel and the menu, whose entries
 * open the other dialogs. The constructor creates the widgets, and retraduzir then writes their
 * texts, again at each language change. The first showEvent centres the window and runs FormShow,
 * which fills the list through dados_; that pointer must therefore be set before the window is
 * shown. Handlers run guarded, and those that change cadastros refill the list through
 * ListarCadastros. To open a cadastro, its name goes into the global CadastroAtual, which
 * abrirCadastroAtual reads.
 */
#include "tfrmprincipal.h"

#include "atualizacao.h"
#include "cadastroatual.h"
#include "cofredesenhas.h"
#include "duplicacao.h"
#include "guarda.h"
#include "linhadecomando.h"
#include "listacadastros.h"
#include "mensagens.h"
#include "nomeado.h"
#include "paginadapropaganda.h"
#include "tabeloraapplication.h"
#include "tdmdados.h"
#include "tfrmcadastros.h"
#include "tfrmcadastrosexcluidos.h"
#include "tfrmcopias.h"
#include "tfrmexcluircadastro.h"
#include "tfrmimpressao.h"
#include "tfrmnovo.h"
#include "tfrmusoemrede.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

TFrmPrincipal* FrmPrincipal = nullptr;

namespace {

TabeloraApplication* app()
{
    // The cast is unchecked, so the running application object must be a TabeloraApplication, as
    // the one main creates is.
    return static_cast<TabeloraApplication*>(qApp);
}

}  // namespace

TFrmPrincipal::TFrmPrincipal(const PublisherSettings& editora, Mensagens& mensagens,
                             QWidget* parent)
    : QMainWindow(parent), editora_(editora), mensagens_(mensagens)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(800, 435);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    setCentralWidget(central);

    cadastros = nomeado(new QGroupBox(central), "cadastros");
    // These two labels are never seen: they hold the parts of the long caption that
    // legendaCompleta reads, and FormShow passes the date to the update check.
    versao = nomeado(new QLabel(cadastros), "versao");
    data = nomeado(new QLabel(kDataDaCompilacao, cadastros), "data");
    versao->hide();
    data->hide();

    ListBox1 = nomeado(new ListaDeCadastros(cadastros), "ListBox1");
    ListBox1->setFont(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    auto* layoutDaLista = new QVBoxLayout(cadastros);
    layoutDaLista->addWidget(ListBox1);
    layout->addWidget(cadastros, 1);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this,
            guardado(this, &TFrmPrincipal::ListBox1DblClick));
    connect(ListBox1, &ListaDeCadastros::aberturaPedida, this,
            guardado(this, &TFrmPrincipal::ListBox1DblClick));

    criarPropaganda();
    // criarPropaganda makes the panel without a parent; adding it to this layout gives it
    // `central` as its owner.
    layout->addWidget(propaganda);
    // Needs ListBox1 to exist already, since the menu connects to the list and asks for its
    // current item.
    criarMenu();

    // Counts from the window's creation, however late the window is shown.
    Timer1 = nomeado(new QTimer(this), "Timer1");
    Timer1->setInterval(kIntervaloDaPropaganda);
    Timer1->setTimerType(Qt::PreciseTimer);  // a coarse timer may fire a little early
    connect(Timer1, &QTimer::timeout, this, guardado(this, &TFrmPrincipal::Timer1Timer));
    Timer1->start();
    // Comes last because it writes to widgets and menu entries made above, most of which were
    // created without a text.
    retraduzir();
}

void TFrmPrincipal::marcarIdioma()
{
    // Whatever is not "en" counts as Portuguese, so one of the two entries is always checked.
    const bool ingles = app()->idioma() == QLatin1String("en");
    english->setChecked(ingles);
    portugues->setChecked(!ingles);
}

void TFrmPrincipal::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Qt sends this event to the windows when a translator is installed or removed, which is how a
    // new language reaches a window that is already open.
    if (event->type() == QEvent::LanguageChange)
        retraduzir();
}

void TFrmPrincipal::retraduzir()
{
    // Must precede the title: legendaCompleta reads this label, and would otherwise mix the old
    // language's words into the new caption.
    versao->setText(tr("Versão BETA"));  // part of the full caption
    setWindowTitle(legendaCompleta_ ? legendaCompleta() : tr("Tabelora - Orvalen"));
    cadastros->setTitle(tr("Seus cadastros (duplo clique para abrir)"));
    menucadastros->setTitle(tr("&Gerenciar Cadastros"));
    novo->setText(tr("&Novo"));
    excluir->setText(tr("&Excluir"));
    excluidos->setText(tr("Cadastros e&xcluídos…"));
    abrir->setText(tr("&Abrir"));
    editar->setText(tr("Edi&tar"));
    duplicar->setText(tr("&Duplicar"));
    copias->setText(tr("&Cópias de segurança…"));
    menuidioma->setTitle(tr("&Idioma/Language"));
    portugues->setText(QStringLiteral("Português"));  // each language in its own words
    english->setText(QStringLiteral("English"));
    menuajuda->setTitle(tr("&Ajuda"));
    sobre->setText(tr("S&obre"));
    suporte->setText(tr("&Suporte"));
    usoemrede->setText(tr("Uso em &Rede"));
    menusair->setText(tr("&Sair"));
}

// Tells criarPropaganda whether to create the web view or a plain link. The first variable skips
// the checks below only when it holds the number 1; unset or not a number, it reads as 0.
bool TFrmPrincipal::propagandaPodeRodar()
{
    if (qEnvironmentVariableIntValue("TABELORA_PROPAGANDA_SEM_SANDBOX_INSEGURA") == 1)
        return true;
    // Chromium cannot sandbox a process of root, and a page from the network must not run
    // unsandboxed.
    const QByteArray semSandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    // An unset, empty or "0" variable leaves the sandbox on; other values, such as "1", lead to
    // the link instead of the page.
    return geteuid() != 0 && (semSandbox.isEmpty() || semSandbox == "0") &&
           !qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox");
}

void TFrmPrincipal::criarPropaganda()
{
    propaganda = nomeado(new QGroupBox(QStringLiteral("Orvalen - ") + editora_.site), "propaganda");
    propaganda->setFixedHeight(kAlturaDaPropaganda);
    // A child widget does not fill its own background by default, so without this the white
    // palette would not be painted.
    propaganda->setAutoFillBackground(true);
    QPalette branco = propaganda->palette();
    branco.setColor(QPalette::Window, Qt::white);
    propaganda->setPalette(branco);
    auto* layout = new QVBoxLayout(propaganda);
    // This path returns without creating WebBrowser1, which is why Timer1Timer tests the pointer
    // before loading.
    if (!propagandaPodeRodar()) {
        linkDaEditora = nomeado(new QLabel(propaganda), "linkDaEditora");
        // The address is escaped because a quote or an ampersand in it would break the markup; arg
        // puts the same text in both places.
        linkDaEditora->setText(
            QStringLiteral("<a href=\"%1\">%1</a>").arg(editora_.site.toHtmlEscaped()));
        linkDaEditora->setAlignment(Qt::AlignCenter);
        linkDaEditora->setTextInteractionFlags(Qt::TextBrowserInteraction);
        connect(linkDaEditora, &QLabel::linkActivated, this,
                guardado([this] { AbrirEndereco(editora_.site); }));
        layout->addWidget(linkDaEditora);
        return;
    }
    // The view exists, empty, from the start: adding it later would make the window change its
    // surface, which re-creates it on screen and takes its focus away.
    WebBrowser1 = nomeado(new QWebEngineView(propaganda), "WebBrowser1");
    // The view is the page's parent and so deletes it. Links that leave the publisher's server
    // come back through the callback to AbrirEndereco.
    WebBrowser1->setPage(new PaginaDaPropaganda(
        QUrl(editora_.server), [this](const QUrl& fora) { AbrirEndereco(fora.toString()); },
        WebBrowser1));
    layout->addWidget(WebBrowser1);
}

// Menus and entries start with empty texts, which retraduzir fills; a new entry needs a line there
// too, or it shows up blank.
void TFrmPrincipal::criarMenu()
{
    QMenuBar* barra = nomeado(menuBar(), "MainMenu1");

    menucadastros = nomeado(barra->addMenu(QString()), "menucadastros");
    novo = nomeado(menucadastros->addAction(QString()), "novo");
    excluir = nomeado(menucadastros->addAction(QString()), "excluir");
    excluidos = nomeado(menucadastros->addAction(QString()), "excluidos");
    abrir = nomeado(menucadastros->addAction(QString()), "abrir");
    editar = nomeado(menucadastros->addAction(QString()), "editar");
    duplicar = nomeado(menucadastros->addAction(QString()), "duplicar");
    menucadastros->addSeparator();
    copias = nomeado(menucadastros->addAction(QString()), "copias");
    connect(copias, &QAction::triggered, this, guardado(this, &TFrmPrincipal::mostrarCopias));
    connect(novo, &QAction::triggered, this, guardado(this, &TFrmPrincipal::novoClick));
    connect(excluir, &QAction::triggered, this, guardado(this, &TFrmPrincipal::excluirClick));
    // dados_ is read at the click, not when the menu is built, so it may be set after the
    // constructor has run.
    connect(excluidos, &QAction::triggered, this, guardado([this] {
                TFrmCadastrosExcluidos janela(
                    dados_->Cadastros, mensagens_, [this] { ListarCadastros(ListBox1); }, this);
                janela.exec();
            }));
    connect(abrir, &QAction::triggered, this, guardado(this, &TFrmPrincipal::ListBox1DblClick));
    connect(editar, &QAction::triggered, this, guardado(this, &TFrmPrincipal::editarClick));
    connect(duplicar, &QAction::triggered, this, guardado(this, &TFrmPrincipal::duplicarClick));
    // They act on the cadastro the list is on.
    const auto atualizarEntradas = [this] {
        for (QAction* entrada : {abrir, editar, duplicar})
            entrada->setEnabled(ListBox1->currentItem() != nullptr);
    };
    connect(ListBox1, &QListWidget::currentItemChanged, this, atualizarEntradas);
    // No signal announces the initial state, so this first call disables the three entries while
    // the list is still empty.
    atualizarEntradas();

    menuidioma = nomeado(barra->addMenu(QString()), "menuidioma");
    portugues = nomeado(menuidioma->addAction(QString()), "portugues");
    english = nomeado(menuidioma->addAction(QString()), "english");
    // An exclusive pair drawn with check marks (a group would draw radio buttons): the
    // language in use is checked, and choosing it again changes nothing.
    for (const auto& [idioma, codigo] : {std::pair{portugues, QStringLiteral("pt_BR")},
                                         std::pair{english, QStringLiteral("en")}}) {
        idioma->setCheckable(true);
        // `triggered` comes from the user's choice and not from setChecked, so marcarIdioma can
        // set the marks without running this handler again.
        connect(idioma, &QAction::triggered, this, guardado([this, codigo] {
                    if (app()->idioma() != codigo)
                        app()->salvarIdioma(codigo);
                    // Qt toggles a checkable entry before it emits the signal: choosing the
                    // language in use would clear its mark, and this puts it back.
                    marcarIdioma();
                }));
    }
    marcarIdioma();

    menuajuda = nomeado(barra->addMenu(QString()), "menuajuda");
    sobre = nomeado(menuajuda->addAction(QString()), "sobre");
    suporte = nomeado(menuajuda->addAction(QString()), "suporte");
    connect(suporte, &QAction::triggered, this, guardado(this, &TFrmPrincipal::suporteClick));
    usoemrede = nomeado(menuajuda->addAction(QString()), "usoemrede");
    connect(usoemrede, &QAction::triggered, this, guardado(this, &TFrmPrincipal::usoemredeClick));
    connect(sobre, &QAction::triggered, this, guardado(this, &TFrmPrincipal::sobreClick));

    menusair = nomeado(barra->addAction(QString()), "menusair");
    connect(menusair, &QAction::triggered, this, guardado(this, &TFrmPrincipal::menusairClick));
}

void TFrmPrincipal::mostrarLegendaCompleta()
{
    // Kept as a flag so that retraduzir rebuilds the long caption, not the short one, after a
    // language change.
    legendaCompleta_ = true;
    setWindowTitle(legendaCompleta());
}

QString TFrmPrincipal::legendaCompleta() const
{
    // In Portuguese this gives "Tabelora - Orvalen - Versão BETA - Compilação de 29/12/2014".
    return tr("Tabelora - Orvalen") + QStringLiteral(" - ") + versao->text() +
           tr(" - Compilação de ") + data->text();
}

// Wraps the global function of the same name, which does the refill, and restores the current item
// afterwards.
void TFrmPrincipal::ListarCadastros(QListWidget* lista)
{
    // The keyboard always has a cadastro to open: the one it was on, or else the first.
    const QString atual = cadastroDoItem(lista->currentItem());
    ::ListarCadastros(lista, *dados_);
    // The match is by cadastro, not by row: with A, B, C listed and C current, removing A leaves C
    // current although its row goes from 2 to 1. If C itself is gone, row 0 is taken.
    if (QListWidgetItem* mesmo = itemDoCadastro(lista, atual))
        lista->setCurrentItem(mesmo);
    else if (lista->count() > 0)
        lista->setCurrentRow(0);
}

bool TFrmPrincipal::AbrirEndereco(const QString& endereco)
{
    return QDesktopServices::openUrl(QUrl(endereco));
}

void TFrmPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window gets this event again each time it is hidden and shown; the exchange lets the first
    // one through and stops the rest.
    if (std::exchange(mostrada_, true))
        return;
    dimensionarECentralizar();
    // Qt calls showEvent directly, not through a connection made with guardado, so the guard is
    // applied here.
    executarGuardado([this] { FormShow(); });
}

void TFrmPrincipal::dimensionarECentralizar()
{
    // Moves the frame by the distance between the two centres: an area centred on (959, 539) and a
    // frame centred on (399, 229) at position (0, 0) give (560, 310). With no screen the window
    // stays where it is.
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - frameGeometry().center() + pos());
}

void TFrmPrincipal::FormShow()
{
    ListarCadastros(ListBox1);
    ListBox1->setFocus();
    auto* verificacao = new VerificacaoDeAtualizacao(editora_, mensagens_, data->text(), this);
    // The check outlives this method and deletes itself when done; as a child of the window, it
    // also goes if the window closes first and is destroyed.
    connect(verificacao, &VerificacaoDeAtualizacao::concluida, verificacao, &QObject::deleteLater);
    verificacao->iniciar();
}

void TFrmPrincipal::ListBox1DblClick()
{
    const QList<QListWidgetItem*> selecionados = ListBox1->selectedItems();
    // The item comes from the list and not from a signal, because the menu entry and the keyboard
    // request also end here. A selected item wins over the current one.
    const QListWidgetItem* item =
        selecionados.isEmpty() ? ListBox1->currentItem() : selecionados.first();
    if (!item)
        return;
    // Must be set before the call, which takes no cadastro and opens whatever this global names.
    CadastroAtual = cadastroDoItem(item);
    abrirCadastroAtual();
}

void TFrmPrincipal::abrirCadastroAtual(const QString& planilha)
{
    TFrmCadastros editor(
        dados_->TblDados, dados_->Conexao, mensagens_,
        [] {
            // Tested when the editor asks to print, not when it is created, so a null form simply
            // does nothing.
            if (FrmImpressao)
                FrmImpressao->exec();
        },
        this);
    const QListWidgetItem* item = itemDoCadastro(ListBox1, CadastroAtual);
    // The editor shows the name itself when the list has no item for it.
    editor.mostrarNome(item ? item->text() : CadastroAtual);
    // The queued call waits for the event loop that exec starts. The editor is also its context
    // object, so Qt drops the call if the editor is destroyed first and the captured reference is
    // never used late.
    if (!planilha.isEmpty())
        QMetaObject::invokeMethod(
            &editor,
            [&editor, planilha] { executarGuardado([&] { editor.importarDe(planilha); }); },
            Qt::QueuedConnection);  // once the editor is on the screen
    editor.exec();
}

void TFrmPrincipal::novoClick()
{
    TFrmNovo designer(
        dados_->Cadastros, mensagens_, [this] { ListarCadastros(ListBox1); },
        [this](const QString& planilha) { abrirCadastroAtual(planilha); }, this);
    designer.exec();
}

void TFrmPrincipal::editarClick()
{
    const QListWidgetItem* atual = ListBox1->currentItem();
    if (!atual)
        return;
    TFrmNovo designer(
        dados_->Cadastros, mensagens_, [this] { ListarCadastros(ListBox1); },
        [this](const QString& planilha) { abrirCadastroAtual(planilha); }, this);
    designer.editar(cadastroDoItem(atual));
    designer.exec();
    // Runs after the dialog so that the list ends on the cadastro the designer reports, even if
    // its name is no longer the one that was current.
    selecionar(designer.cadastroAlterado());
}

void TFrmPrincipal::selecionar(const QString& cadastro)
{
    // An empty name or one not in the list leaves the current item alone, so callers can pass a
    // result without checking it.
    if (QListWidgetItem* achado = itemDoCadastro(ListBox1, cadastro); !cadastro.isEmpty() && achado)
        ListBox1->setCurrentItem(achado);
}

void TFrmPrincipal::duplicarClick()
{
    const QListWidgetItem* atual = ListBox1->currentItem();
    if (!atual)
        return;
    const QString copia =
        DuplicarCadastro(dados_->Cadastros, mensagens_, cadastroDoItem(atual), this);
    // The refill comes first, because selecionar can only find the copy once the list holds it.
    ListarCadastros(ListBox1);
    selecionar(copia);
}

void TFrmPrincipal::excluirClick()
{
    TFrmExcluirCadastro exclusao(
        *dados_, mensagens_, [this] { ListarCadastros(ListBox1); }, this);
    exclusao.exec();
}

void TFrmPrincipal::mostrarCopias()
{
    // An unset particular_ counts as false and is not called.
    TFrmCopias janela(
        *dados_, particular_ && particular_(), mensagens_, [this] { ListarCadastros(ListBox1); },
        this);
    janela.exec();
}

void TFrmPrincipal::sobreClick()
{
    AbrirEndereco(editora_.site);
}

void TFrmPrincipal::suporteClick()
{
    // When the desktop cannot open the address, the user gets it as text to copy.
    if (!AbrirEndereco(editora_.support))
        mensagens_.dialogo(this,
                           tr("Não foi possível abrir o navegador. Para falar com o suporte, "
                              "copie este endereço no seu navegador:\n%1")
                               .arg(editora_.support),
                           Mensagens::Tipo::Informacao, Mensagens::Ok);
}

void TFrmPrincipal::usoemredeClick()
{
    CofreDoDesktop cofre;
    TFrmUsoEmRede janela(dados_->Conexao.settings(), !Configuracao::carregar().bancoConfigurado,
                         cofre, mensagens_, trocaDeServidor_, this);
    // Only an accepted dialog refills the list; after a cancel it stays as it was.
    if (janela.exec() == QDialog::Accepted)
        ListarCadastros(ListBox1);
}

void TFrmPrincipal::menusairClick()
{
    QCoreApplication::quit();
}

void TFrmPrincipal::Timer1Timer()
{
    // The timer repeats by default, so without the stop the page would load again at each
    // interval.
    Timer1->stop();  // the page is requested once per run
    if (WebBrowser1)
        WebBrowser1->load(QUrl(enderecoEm(editora_.server, QLatin1String(kPaginaDePropaganda))));
}
