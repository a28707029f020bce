#pragma once

#include "configuracao.h"

#include <QMainWindow>
#include <functional>

class ListaDeCadastros;
class Mensagens;
class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;
class QWebEngineView;
class TDmDados;

// The main window: the list of cadastros, the menu, and the advertising panel along the bottom.
class TFrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    TFrmPrincipal(const PublisherSettings& editora, Mensagens& mensagens,
                  QWidget* parent = nullptr);

    // The data module is created after the window; the window uses it once it is shown.
    void setDados(TDmDados* dados) { dados_ = dados; }
    // Whether the program works on its private database now: its copies are then made on their
    // own unless the user turns them off.
    void setParticular(std::function<bool()> particular) { particular_ = std::move(particular); }
    // "Cópias de segurança…": the copies' window, its list and restores.
    void mostrarCopias();
    // How "Uso em Rede" moves the program to another database.
    void setTrocaDeServidor(std::function<void(const Configuracao&)> trocar)
    {
        trocaDeServidor_ = std::move(trocar);
    }

    // The caption with the version and the build date, as the running program shows it.
    QString legendaCompleta() const;
    // Shows that caption from now on, in every language.
    void mostrarLegendaCompleta();

    void ListarCadastros(QListWidget* lista);
    // Opens the address in the desktop's browser; false when none could be started.
    bool AbrirEndereco(const QString& endereco);

    // The advertising page's address on the publisher's server.
    static constexpr const char* kPaginaDePropaganda = "/publicidade/tabelora/publicidade2.htm";
    static constexpr int kIntervaloDaPropaganda = 2000;  // ms after the window was created
    static constexpr int kAlturaDaPropaganda = 132;

    QGroupBox* cadastros;
    QLabel* versao;
    QLabel* data;
    ListaDeCadastros* ListBox1;
    QGroupBox* propaganda;
    // The advertising page, requested at the first tick of Timer1. Without Chromium's sandbox
    // (as root, or switched off) there is no view: the publisher's address shows as a link.
    QWebEngineView* WebBrowser1 = nullptr;
    QLabel* linkDaEditora = nullptr;
    QTimer* Timer1;

    QMenu* menucadastros;
    QAction* novo;
    QAction* excluir;
    QAction* excluidos;  // the cadastros deleted and recoverable
    QAction* abrir;
    QAction* editar;
    QAction* duplicar;
    QAction* copias;
    QMenu* menuidioma;
    QAction* portugues;
    QAction* english;
    QMenu* menuajuda;
    QAction* sobre;
    QAction* suporte;  // the publisher's support page
    QAction* usoemrede;
    QAction* menusair;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void criarMenu();
    void criarPropaganda();
    static bool propagandaPodeRodar();
    void dimensionarECentralizar();
    // Opens the record editor on CadastroAtual; given a spreadsheet file, imports it there.
    void abrirCadastroAtual(const QString& planilha = {});

    void FormShow();
    void ListBox1DblClick();
    void novoClick();
    void excluirClick();
    void editarClick();
    void duplicarClick();
    void selecionar(const QString& cadastro);
    // Every text in the language chosen.
    void retraduzir();
    // The check mark on the language in use.
    void marcarIdioma();
    void sobreClick();
    void suporteClick();
    void usoemredeClick();
    void menusairClick();
    void Timer1Timer();

    PublisherSettings editora_;
    Mensagens& mensagens_;
    TDmDados* dados_ = nullptr;
    std::function<void(const Configuracao&)> trocaDeServidor_;
    std::function<bool()> particular_;
    bool mostrada_ = false;
    bool legendaCompleta_ = false;
};

extern TFrmPrincipal* FrmPrincipal;
