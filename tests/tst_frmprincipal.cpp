/*
 * Drives the main window TFrmPrincipal through Qt Test, with a real test database behind it and a
 * local HTTP server playing the publisher's site. Before each test or data row, init() empties the
 * database, then builds the data module, the server and the window in that order. The tests
 * trigger menu entries, keys and clicks, then read the widgets, the global CadastroAtual, the
 * stored preferences and the server's list of requests. Modal windows block the call that opens
 * them, so a zero-delay timer set beforehand works them from inside. Addresses meant for the
 * desktop's browser are caught by a URL handler.
 */
#include "bancodeteste.h"
#include "cadastroatual.h"
#include "configuracao.h"
#include "listacadastros.h"
#include "mensagensroteirizadas.h"
#include "paginadapropaganda.h"
#include "servidorhttp.h"
#include "tdmdados.h"
#include "tfrmcadastros.h"
#include "tfrmexcluircadastro.h"
#include "tfrmnovo.h"
#include "tfrmprincipal.h"

#include <QAction>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

// Stands in for the desktop's browser.
class Navegador : public QObject {
    Q_OBJECT
public:
    // Kept in order of arrival, so that tests can check the number of addresses as well as which
    // ones came.
    QList<QUrl> abertos;
public Q_SLOTS:
    // QDesktopServices finds this slot by the name given to setUrlHandler, so renaming it means
    // changing the string "abrir" in the tests too. It must stay a slot that takes one QUrl.
    void abrir(const QUrl& endereco) { abertos.append(endereco); }
};

class TesteFrmPrincipal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the tables or the window of the row before.
    void init()
    {
        Connection console(configuracaoDeTeste());
        // Emptied before the window exists, so a test starts with an empty list and creates just
        // the tables it needs.
        VERIFICA_BD(esvaziarBanco(console));
        VERIFICA_BD(dados = std::make_unique<TDmDados>(configuracaoDeTeste()));
        // A server of each test's own: a page that an earlier window asked for late is not
        // counted here.
        servidorDeAnuncios = std::make_unique<ServidorHttp>();
        // The server must exist before its address can be read, and both fields must be filled
        // before the window is built from them. The page comes from the local server, while the
        // site address supplies the texts and the support link.
        editora.server = anuncios().endereco();
        editora.site = QStringLiteral("http://www.orvalen.example");
        anuncios().rotas.insert(QLatin1String(TFrmPrincipal::kPaginaDePropaganda),
                                {"<html><body>Anuncio</body></html>"});
        // Started just before the window is made, so that the moment of a request can be held
        // against the window's own delay in paginaDeAnuncioUmaVez().
        anuncios().relogio.start();
        janela = std::make_unique<TFrmPrincipal>(editora, mensagens);
        janela->setDados(dados.get());
    }
    // The window was given a plain pointer to the data module. It goes first, so that the next
    // init() can replace the module and the server with no window left on them.
    void cleanup() { janela.reset(); }

    void menu_data()
    {
        // Each row is named after the object name of its action, which menu() uses to find it.
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("legenda");
        QTest::addColumn<bool>("oferecida");
        QTest::addColumn<bool>("semCadastroInativa");  // acts on the list's cadastro
        QTest::newRow("novo") << "novo"
                              << "&Novo" << true << false;
        QTest::newRow("excluir") << "excluir"
                                 << "&Excluir" << true << false;
        QTest::newRow("abrir") << "abrir"
                               << "&Abrir" << true << true;
        QTest::newRow("editar") << "editar"
                                << "Edi&tar" << true << true;
        QTest::newRow("duplicar") << "duplicar"
                                  << "&Duplicar" << true << true;
        QTest::newRow("copias") << "copias"
                                << "&Cópias de segurança…" << true << false;
        QTest::newRow("portugues") << "portugues"
                                   << "Português" << true << false;
        QTest::newRow("english") << "english"
                                 << "English" << true << false;
        QTest::newRow("sobre") << "sobre"
                               << "S&obre" << true << false;
        QTest::newRow("suporte") << "suporte"
                                 << "&Suporte" << true << false;
        QTest::newRow("usoemrede") << "usoemrede"
                                   << "Uso em &Rede" << true << false;
        QTest::newRow("menusair") << "menusair"
                                  << "&Sair" << true << false;
    }
    // Runs on an empty database, so no cadastro is current and the entries that act on one must be
    // disabled.
    void menu()
    {
        QFETCH(QString, nome);
        QFETCH(QString, legenda);
        QFETCH(bool, oferecida);
        QFETCH(bool, semCadastroInativa);
        auto* entrada = janela->findChild<QAction*>(nome);
        // findChild gives null when no action has that object name; stopping here keeps the lines
        // below from using it.
        QVERIFY(entrada);
        QCOMPARE(entrada->text(), legenda);
        QCOMPARE(entrada->isVisible(), oferecida);
        // For "abrir" this expects true && !true, so disabled; for "novo" it expects true &&
        // !false, so enabled.
        QCOMPARE(entrada->isEnabled(), oferecida && !semCadastroInativa);
    }

    void menusDaBarra()
    {
        QStringList legendas;
        for (QAction* a : janela->menuBar()->actions())
            legendas.append(a->text());
        // Compares the order as well as the texts, so moving a menu along the bar fails here.
        QCOMPARE(legendas,
                 QStringList({"&Gerenciar Cadastros", "&Idioma/Language", "&Ajuda", "&Sair"}));
    }

    // Every entry of the bar and of its menus has an access key, none taken twice in a menu.
    void teclasDeAcessoUnicas()
    {
        // The bar counts as a menu of its own and comes first; the menus hanging directly from it
        // follow. Bar entries without a menu add no list.
        QList<QList<QAction*>> menus{janela->menuBar()->actions()};
        for (QAction* a : janela->menuBar()->actions())
            if (a->menu())
                menus.append(a->menu()->actions());
        for (const QList<QAction*>& menu : menus) {
            // A new set for each menu: the bar's &Sair and the entry &Suporte may both use S
            // because they are not in the same menu.
            QSet<QChar> teclas;
            for (QAction* a : menu) {
                if (a->isSeparator() || a->text() == "Português" || a->text() == "English")
                    continue;  // each language in its own words, chosen by the arrows
                // In "Edi&tar" the mark is at 3 and the key is the character at 4, "t". A text
                // with no mark, or with the mark as its last character, fails the check below.
                const qsizetype e = a->text().indexOf('&');
                QVERIFY2(e >= 0 && e + 1 < a->text().size(), qPrintable(a->text()));
                // Lower case, because access keys ignore case: "&S" and "&s" would be the same
                // key.
                const QChar tecla = a->text()[e + 1].toLower();
                QVERIFY2(!teclas.contains(tecla), qPrintable(a->text()));
                teclas.insert(tecla);
            }
        }
    }

    // &Suporte opens the publisher's support page in the desktop's browser.
    void suporteAbreAPagina()
    {
        Navegador navegador;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &navegador, "abrir");
        // Declared after navegador and so destroyed before it: the handler is removed while its
        // object still exists, even when a comparison ends the test early.
        const auto semNavegador =
            qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); });
        janela->suporte->trigger();
        // The address opened is the site set in init() with "/suporte" added.
        QCOMPARE(navegador.abertos, QList<QUrl>{QUrl("http://www.orvalen.example/suporte")});
        QCOMPARE(mensagens.dialogos.size(), 0);
        QCOMPARE(Configuracao::carregar().editora.support,
                 QStringLiteral("http://www.orvalen.example/suporte"));
    }

    // English retranslates every open window at once and is kept for the next start; the
    // fields' names stay as they are, and Português brings the Portuguese back.
    void idiomaTrocaAsJanelasAbertas()
    {
        Connection console(configuracaoDeTeste());
        // The table has to exist before the editor is built, since the test looks for a label made
        // for its field Nome. The backquotes are needed because index is a reserved word in MySQL.
        VERIFICA_BD(
            console.execute(QStringLiteral("CREATE TABLE Fichas (`index` BIGINT "
                                           "AUTO_INCREMENT PRIMARY KEY, Nome VARCHAR(255))")));
        // The editor's arguments do not name a table; this global is what says which cadastro is
        // current.
        CadastroAtual = QStringLiteral("Fichas");
        // Neither window is shown: a retranslation has to reach windows that exist, visible or
        // not. Both have janela as parent but live on the stack, and they are gone before
        // cleanup() destroys it.
        TFrmNovo designer(
            dados->Cadastros, mensagens, [] {}, [](const QString&) {}, janela.get());
        TFrmCadastros editor(dados->TblDados, dados->Conexao, mensagens, nullptr, janela.get());
        // The language belongs to the whole application and is also stored, so it must go back
        // even when a check fails, or later tests would meet English captions. Being declared
        // after the two windows, the guard runs while they still exist.
        const auto voltarAoPortugues = qScopeGuard([this] {
            janela->portugues->trigger();
            CadastroAtual.clear();
        });

        janela->english->trigger();
        QVERIFY(janela->english->isChecked() && !janela->portugues->isChecked());
        // Each window hears of the change from the event loop.
        QTRY_COMPARE(janela->menucadastros->title(), QStringLiteral("&Manage Registers"));
        // Only the comparison above waits; this one and those below count on the other windows
        // having been told in the same turn of the event loop.
        QCOMPARE(janela->novo->text(), QStringLiteral("&New"));
        QCOMPARE(designer.JvXPButton3->text(), QStringLiteral("Done! Create Register"));
        QCOMPARE(editor.Label1->text(), QStringLiteral("Save"));
        QCOMPARE(editor.Label10->text(), QStringLiteral("Sort by"));
        // The field Nome is shown in capitals in either language: it is the user's own name for
        // the data, not a caption to translate.
        QCOMPARE(editor.findChild<QLabel*>(QStringLiteral("label_Nome"))->text(),
                 QStringLiteral("NOME"));
        QCOMPARE(Configuracao::preferencia(QStringLiteral("idioma")), QStringLiteral("en"));
        // The next start reads the choice: a window made now speaks it from the first.
        app()->setIdioma(Configuracao::preferencia(QStringLiteral("idioma")));
        TFrmPrincipal outra(editora, mensagens);
        // No waiting here: the language was set before this window was built, so its constructor
        // must already use it.
        QCOMPARE(outra.novo->text(), QStringLiteral("&New"));
        QVERIFY(outra.english->isChecked());

        janela->portugues->trigger();
        // The wait is on the designer this time, so a child window is also seen to follow the
        // change back.
        QTRY_COMPARE(designer.JvXPButton3->text(), QStringLiteral("Pronto! Criar Cadastro"));
        QCOMPARE(editor.Label1->text(), QStringLiteral("Salvar"));
        QCOMPARE(janela->novo->text(), QStringLiteral("&Novo"));
        QCOMPARE(Configuracao::preferencia(QStringLiteral("idioma")), QStringLiteral("pt_BR"));
    }

    void portuguesContinuaMarcado()
    {
        QVERIFY(janela->portugues->isChecked());
        // A lone checkable action would switch itself off when triggered again; choosing the
        // current language must leave it marked.
        janela->portugues->trigger();
        QVERIFY(janela->portugues->isChecked());
    }

    // The list grows with the window; the advertising panel keeps its height.
    void disposicao()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QCOMPARE(janela->size(), QSize(800, 435));
        QCOMPARE(janela->cadastros->title(),
                 QStringLiteral("Seus cadastros (duplo clique para abrir)"));
        QCOMPARE(janela->propaganda->title(),
                 QStringLiteral("Orvalen - http://www.orvalen.example"));
        QCOMPARE(janela->propaganda->height(), 132);
        // A child of a hidden window is never visible, so this check and the next mean something
        // only after show().
        QVERIFY(!janela->versao->isVisible());
        QVERIFY(!janela->data->isVisible());
        const int alturaDaLista = janela->ListBox1->height();
        janela->resize(1000, 600);
        // The window grows from 435 to 600, which is 165 more, and the list must take the whole
        // difference. The wait gives the layout time to act on the resize.
        QTRY_COMPARE(janela->ListBox1->height(), alturaDaLista + 165);
        QCOMPARE(janela->propaganda->height(), 132);
        // Four columns by whole-number division: a viewport 782 wide would give cells of 195.
        QCOMPARE(janela->ListBox1->gridSize().width(), janela->ListBox1->viewport()->width() / 4);
    }

    void duploCliqueGuardaOCadastro()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QTest::mouseDClick(janela->ListBox1->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(CadastroAtual, QString());  // empty list: nothing happens

        Connection console(configuracaoDeTeste());
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE `Meus Clientes` (x INT)")));
        // The table was created after the window, so the list is read again before its first item
        // is used.
        VERIFICA_BD(janela->ListarCadastros(janela->ListBox1));
        QListWidgetItem* item = janela->ListBox1->item(0);
        // visualItemRect answers in viewport coordinates, which is why the clicks go to the
        // viewport and not to the list itself.
        const QPoint centro = janela->ListBox1->visualItemRect(item).center();
        QTest::mouseClick(janela->ListBox1->viewport(), Qt::LeftButton, {}, centro);
        QString editorAberto;
        // Must come before the double click, which does not return until the modal editor is
        // closed. If no editor opens, editorAberto stays empty and the last comparison fails.
        lerEFecharOEditor("label_x", editorAberto);
        QTest::mouseDClick(janela->ListBox1->viewport(), Qt::LeftButton, {}, centro);
        QCOMPARE(CadastroAtual, QStringLiteral("Meus Clientes"));
        QCOMPARE(editorAberto, QStringLiteral("X"));  // the record editor opened on it
    }

    // The list has the keyboard from the start, on a current name; Enter or Space opens it, as
    // a double click does, and the name stays current when the list is read again.
    void tecladoAbreOCadastro_data()
    {
        QTest::addColumn<int>("tecla");
        // Key_Return is the main keyboard's key and Key_Enter the keypad's; the list has to accept
        // both.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Enter do teclado numérico") << int(Qt::Key_Enter);
        QTest::newRow("Espaço") << int(Qt::Key_Space);
    }
    void tecladoAbreOCadastro()
    {
        QFETCH(int, tecla);
        Connection console(configuracaoDeTeste());
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Alunos (x INT)")));
        VERIFICA_BD(console.execute(QStringLiteral("CREATE TABLE Bancos (y INT)")));
        janela->show();
        // Waits for an active window, not merely an exposed one, because focusWidget() needs the
        // window to have the keyboard.
        QVERIFY(QTest::qWaitForWindowActive(janela.get()));
        QCOMPARE(QApplication::focusWidget(), janela->ListBox1);
        // The tables were created after init() and nothing here has read the list yet, so the
        // window itself must have filled it and made the first name current.
        QCOMPARE(janela->ListBox1->currentItem()->text(), QStringLiteral("Alunos"));
        // The same three entries that menu() expects to be disabled while there is no cadastro.
        for (const char* entrada : {"abrir", "editar", "duplicar"})
            QVERIFY(janela->findChild<QAction*>(entrada)->isEnabled());
        // Moves off the first name, so that a reading of the list that went back to the first row
        // would be noticed.
        QTest::keyClick(janela->ListBox1, Qt::Key_Down);
        VERIFICA_BD(janela->ListarCadastros(janela->ListBox1));
        QCOMPARE(janela->ListBox1->currentItem()->text(), QStringLiteral("Bancos"));
        QString editorAberto;
        // Only Bancos has a column y, so finding label_y also shows which table was opened.
        lerEFecharOEditor("label_y", editorAberto);
        // A real keypad Enter arrives with KeypadModifier, so the simulated one carries it too.
        QTest::keyClick(janela->ListBox1, Qt::Key(tecla),
                        tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(CadastroAtual, QStringLiteral("Bancos"));
        QCOMPARE(editorAberto, QStringLiteral("Y"));
    }

    // "Novo" and "Excluir" open their windows modally, and the main list follows each change.
    void novoEExcluirAtualizamALista()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        // Set before the trigger, since the dialogs run inside that call and leave no chance to
        // set answers later.
        mensagens.respostas = {Mensagens::Nao};
        // Fires once the modal window's own event loop is running; activeModalWidget() is then the
        // designer that trigger() opened.
        QTimer::singleShot(0, [] {
            auto* designer = qobject_cast<TFrmNovo*>(QApplication::activeModalWidget());
            QVERIFY(designer);
            designer->Edit1->setText(QStringLiteral("Clientes"));
            designer->JvXPButton1->click();
            designer->JvXPButton3->click();
        });
        // Returns only when the designer has closed. The timer never closes it, so pressing the
        // button that creates the cadastro must do so.
        janela->novo->trigger();
        QCOMPARE(janela->ListBox1->count(), 1);
        QCOMPARE(janela->ListBox1->item(0)->text(), QStringLiteral("Clientes"));

        mensagens.respostas = {Mensagens::Ok, Mensagens::Sim};
        QTimer::singleShot(0, [] {
            auto* exclusao = qobject_cast<TFrmExcluirCadastro*>(QApplication::activeModalWidget());
            QVERIFY(exclusao);
            exclusao->ListBox1->setCurrentRow(0);
            exclusao->JvXPButton1->click();
            // The deletion window, unlike the designer, is closed by the test; excluir->trigger()
            // goes on waiting until then.
            exclusao->close();
        });
        janela->excluir->trigger();
        QCOMPARE(janela->ListBox1->count(), 0);
    }

    // The advertising page is asked for once, no sooner than 2 s after the window was created.
    void paginaDeAnuncioUmaVez()
    {
        const QString pagina = QLatin1String(TFrmPrincipal::kPaginaDePropaganda);
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        // The long limit covers the window's delay and the start of the web engine's processes;
        // the wait ends as soon as the request arrives.
        QTRY_COMPARE_WITH_TIMEOUT(anuncios().pedidosDe(pagina), 1, 20000);
        // The count has just reached 1, so the search is expected to find an entry before pedido
        // is used.
        const auto pedido = std::find_if(anuncios().pedidos.cbegin(), anuncios().pedidos.cend(),
                                         [&](const auto& p) { return p.caminho == pagina; });
        QVERIFY(pedido->quando >= TFrmPrincipal::kIntervaloDaPropaganda);
        // Longer than the 2 s delay, so a timer that repeated would have asked for the page a
        // second time by now.
        QTest::qWait(2500);
        QCOMPARE(anuncios().pedidosDe(pagina), 1);
        QVERIFY(janela->findChild<QWidget*>(QStringLiteral("WebBrowser1")));
    }

    // The window is made once: the first tick adds the page, not a new native window.
    void janelaNaoRecriadaNoPrimeiroTique()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        // Adding a web view to a window already on screen can make Qt replace the native window; a
        // changed id would show it.
        const WId antes = janela->winId();
        // The request for the page is the sign that the first tick has passed, so the id below is
        // read after it.
        QTRY_COMPARE_WITH_TIMEOUT(
            anuncios().pedidosDe(QLatin1String(TFrmPrincipal::kPaginaDePropaganda)), 1, 20000);
        QCOMPARE(janela->winId(), antes);
    }

    // The panel stays on the publisher's page: a pop-up is refused, and a link clicked to
    // another address opens in the desktop's browser instead.
    void propagandaSoNaPaginaDaEditora()
    {
        // Replaces the page set by init(). Its script puts the outcome of window.open in the
        // title, where the test can read it: a refused pop-up gives null and so "recusada".
        anuncios().rotas.insert(
            QLatin1String(TFrmPrincipal::kPaginaDePropaganda),
            {"<html><body><a id='fora' href='http://fora.example/senha'>x</a><script>"
             "document.title = window.open('http://fora.example/janela') ? 'aberta' : 'recusada';"
             "</script></body></html>"});
        Navegador navegador;
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &navegador, "abrir");
        const auto semNavegador =
            qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); });
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
        QWebEnginePage* pagina = janela->WebBrowser1->page();
        QTRY_COMPARE_WITH_TIMEOUT(pagina->title(), QStringLiteral("recusada"), 20000);
        // Read only after the title has changed, when the page is loaded, so that the later
        // comparison has the real address to hold against.
        const QUrl daEditora = pagina->url();
        // runJavaScript returns before the click has happened, so the next line waits for the
        // address to reach the handler.
        pagina->runJavaScript(QStringLiteral("document.getElementById('fora').click()"));
        QTRY_COMPARE_WITH_TIMEOUT(navegador.abertos.size(), 1, 10000);
        // The link is the first and only address handed over, so the pop-up's address was dropped
        // and not passed to the desktop.
        QCOMPARE(navegador.abertos[0], QUrl(QStringLiteral("http://fora.example/senha")));
        QCOMPARE(pagina->url(), daEditora);
        QCOMPARE(anuncios().pedidosDe(QLatin1String(TFrmPrincipal::kPaginaDePropaganda)), 1);
    }

    // What the panel lets the page go to: the publisher's server only; a link clicked elsewhere
    // goes to the desktop's browser, any other move elsewhere nowhere.
    void navegacoesDaPropaganda_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("principal");
        QTest::addColumn<bool>("aceita");
        // Tells whether the address is handed to the desktop's browser. In these rows that takes a
        // clicked link, in the main frame, to an http address off the server.
        QTest::addColumn<bool>("fora");
        const int clique = QWebEnginePage::NavigationTypeLinkClicked;
        const int outra = QWebEnginePage::NavigationTypeOther;
        const int desvio = QWebEnginePage::NavigationTypeRedirect;
        const QString editora = QStringLiteral("http://anuncios.example:8080");
        QTest::newRow("página da editora") << editora + "/x.htm" << clique << true << true << false;
        QTest::newRow("quadro da editora") << editora + "/q.htm" << outra << false << true << false;
        QTest::newRow("clique para fora")
            << "http://fora.example/" << clique << true << false << true;
        // Same address and kind as the row before, but inside a frame: refused and not handed
        // over.
        QTest::newRow("clique para fora num quadro")
            << "http://fora.example/" << clique << false << false << false;
        QTest::newRow("script para fora")
            << "https://fora.example/" << outra << true << false << false;
        QTest::newRow("desvio para fora")
            << "http://fora.example/" << desvio << true << false << false;
        // Without a port http means 80, so this is another server than the one on 8080, though the
        // host is the same.
        QTest::newRow("outra porta")
            << "http://anuncios.example/" << clique << true << false << true;
        // Host and port match and only the scheme differs, which is enough to refuse it.
        QTest::newRow("outro esquema")
            << "https://anuncios.example:8080/" << outra << true << false << false;
        // A click in the main frame is not enough: the file and javascript schemes stay out of the
        // desktop's browser as well.
        QTest::newRow("arquivo local") << "file:///etc/passwd" << clique << true << false << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << clique << true << false << false;
    }
    void navegacoesDaPropaganda()
    {
        QFETCH(QString, endereco);
        QFETCH(int, tipo);
        QFETCH(bool, principal);
        QFETCH(bool, aceita);
        QFETCH(bool, fora);
        // acceptNavigationRequest is protected in QWebEnginePage; the using line makes it callable
        // here, so each case is asked directly, with no page loaded and no network.
        struct Sonda : PaginaDaPropaganda {
            using PaginaDaPropaganda::acceptNavigationRequest;
            using PaginaDaPropaganda::PaginaDaPropaganda;
        };
        QList<QUrl> abertos;
        // The page's own path is /publicidade/p.htm while the accepted rows use /x.htm and /q.htm:
        // scheme, host and port decide, not the path.
        Sonda pagina(QUrl(QStringLiteral("http://anuncios.example:8080/publicidade/p.htm")),
                     [&](const QUrl& url) { abertos.append(url); });
        QCOMPARE(pagina.acceptNavigationRequest(QUrl(endereco),
                                                QWebEnginePage::NavigationType(tipo), principal),
                 aceita);
        // Checks both directions: one address when a row expects it, and an empty list when it
        // does not.
        QCOMPARE(abertos, fora ? QList<QUrl>{QUrl(endereco)} : QList<QUrl>{});
    }

    // Without Chromium's sandbox, and without the tests' explicit opt-in, there is no web view:
    // the publisher's address is a link.
    void semSandboxSoOLink()
    {
        janela.reset();  // only this window may ask for the page
        const QString pagina = QLatin1String(TFrmPrincipal::kPaginaDePropaganda);
        const int pedidos = anuncios().pedidosDe(pagina);
        const QByteArray optIn = qgetenv("TABELORA_PROPAGANDA_SEM_SANDBOX_INSEGURA");
        qunsetenv("TABELORA_PROPAGANDA_SEM_SANDBOX_INSEGURA");
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // The constructor has to decide against the web view, because the opt-in is restored on
        // the next line, before the window is shown. Restoring it before the first check means a
        // failure cannot leave later tests without it.
        TFrmPrincipal semSandbox(editora, mensagens);
        qputenv("TABELORA_PROPAGANDA_SEM_SANDBOX_INSEGURA", optIn);
        semSandbox.setDados(dados.get());
        semSandbox.show();
        QVERIFY(QTest::qWaitForWindowExposed(&semSandbox));
        QVERIFY(!semSandbox.WebBrowser1);
        QVERIFY(!semSandbox.findChild<QWidget*>(QStringLiteral("WebBrowser1")));
        QVERIFY(semSandbox.linkDaEditora);
        QVERIFY(semSandbox.linkDaEditora->text().contains(editora.site));
        // With the 2 s delay this waits 2300 ms, past the moment when a window with a web view
        // would have asked for the page.
        QTest::qWait(TFrmPrincipal::kIntervaloDaPropaganda + 300);
        // Compared with the number taken before this window existed, so only its own requests
        // could make a difference.
        QCOMPARE(anuncios().pedidosDe(pagina), pedidos);
    }

private:
    // Once the record editor is open: the caption `rotulo` is read into `legenda`, then the
    // editor is closed.
    static void lerEFecharOEditor(const char* rotulo, QString& legenda)
    {
        // The timer keeps a reference to legenda and the bare pointer rotulo, so both must last
        // until it fires. Callers pass a literal and a local that outlives the blocking call.
        // Closing the editor ends its modal loop and lets that call return.
        QTimer::singleShot(0, [rotulo, &legenda] {
            auto* editor = qobject_cast<TFrmCadastros*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            legenda = editor->findChild<QLabel*>(QLatin1String(rotulo))->text();
            editor->close();
        });
    }

    // One object for the whole run: init() does not renew it, so answers and recorded dialogs may
    // carry over. A test that needs answers sets its own list.
    MensagensRoteirizadas mensagens;
    std::unique_ptr<ServidorHttp> servidorDeAnuncios;
    // Follows the current server, which init() replaces, so it may be used only after init() has
    // made one.
    ServidorHttp& anuncios() { return *servidorDeAnuncios; }
    PublisherSettings editora;
    // Declared before janela, and so destroyed after it, because the window holds a plain pointer
    // to it.
    std::unique_ptr<TDmDados> dados;
    std::unique_ptr<TFrmPrincipal> janela;
};

// The .moc file is included below because the Q_OBJECT classes are declared in a .cpp, and their
// meta-object code needs to see those declarations.
TABELORA_TEST_MAIN(TesteFrmPrincipal)
#include "tst_frmprincipal.moc"
