/*
 * Keeps a stack of the record editor's undoable writes and offers it, with the history and Lixeira
 * windows, through one menu and window-wide keys. The dataset's signals for saves and deletions
 * push actions onto the stack, batches come from registrarLote or from the Lixeira window's
 * signal, and closing the dataset empties it. Whether the open table keeps its history is asked of
 * the database once and cached in guarda_; insertions, deletions and batches begun by comecarLote
 * depend on that answer. After the stack changes, retraduzir must run, since it alone refreshes
 * the texts and the enabled state of Desfazer and Refazer.
 */
#include "comandosdohistorico.h"

#include "esperadobanco.h"
#include "guarda.h"
#include "historico.h"
#include "tabledataset.h"
#include "tfrmhistorico.h"
#include "tfrmlixeira.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTextEdit>

namespace {

// Whether the box with the keyboard can itself undo (or redo) what was typed into it.
bool caixaPode(QWidget* caixa, bool desfazer)
{
    if (auto* linha = qobject_cast<QLineEdit*>(caixa))
        return desfazer ? linha->isUndoAvailable() : linha->isRedoAvailable();
    QTextDocument* documento = nullptr;
    if (auto* texto = qobject_cast<QPlainTextEdit*>(caixa))
        documento = texto->document();
    else if (auto* rico = qobject_cast<QTextEdit*>(caixa))
        documento = rico->document();
    // Neither kind of text box, or no widget at all: nothing to undo here, so the key is left to
    // the window.
    if (!documento)
        return false;
    return desfazer ? documento->isUndoAvailable() : documento->isRedoAvailable();
}

}  // namespace

ComandosDoHistorico::ComandosDoHistorico(QDialog& janela, QStatusBar& barra, TableDataset& TblDados,
                                         Connection& conexao, Mensagens& mensagens)
    : QObject(&janela),
      janela_(janela),
      TblDados(TblDados),
      conexao_(conexao),
      mensagens_(mensagens),
      acoes_(TblDados, conexao, mensagens, &janela)
{
    setObjectName(QStringLiteral("ComandosDoHistorico"));
    auto* menu = new QMenu(&janela);
    menu->setObjectName(QStringLiteral("MenuDoHistorico"));
    AcaoDesfazer = menu->addAction(QString());
    AcaoDesfazer->setObjectName(QStringLiteral("AcaoDesfazer"));
    AcaoDesfazer->setShortcut(Qt::CTRL | Qt::Key_Z);
    AcaoRefazer = menu->addAction(QString());
    AcaoRefazer->setObjectName(QStringLiteral("AcaoRefazer"));
    AcaoRefazer->setShortcuts({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y});
    menu->addSeparator();
    AcaoHistorico = menu->addAction(QString());
    AcaoHistorico->setObjectName(QStringLiteral("AcaoHistorico"));
    AcaoHistorico->setShortcut(Qt::CTRL | Qt::Key_H);
    AcaoLixeira = menu->addAction(QString());
    AcaoLixeira->setObjectName(QStringLiteral("AcaoLixeira"));
    AcaoLixeira->setShortcut(Qt::CTRL | Qt::Key_L);
    for (QAction* acao : {AcaoDesfazer, AcaoRefazer, AcaoHistorico, AcaoLixeira}) {
        acao->setShortcutContext(Qt::WindowShortcut);
        janela.addAction(acao);  // the keys work with the menu closed
    }
    connect(AcaoHistorico, &QAction::triggered, this,
            guardado(this, &ComandosDoHistorico::mostrarHistorico));
    connect(AcaoLixeira, &QAction::triggered, this,
            guardado(this, &ComandosDoHistorico::mostrarLixeira));
    connect(AcaoDesfazer, &QAction::triggered, this,
            guardado(this, &ComandosDoHistorico::desfazer));
    connect(AcaoRefazer, &QAction::triggered, this, guardado(this, &ComandosDoHistorico::refazer));
    BtnHistorico = new QPushButton(&barra);
    BtnHistorico->setObjectName(QStringLiteral("BtnHistorico"));
    // Push buttons in a QDialog are auto-default, so Enter pressed in a box could otherwise open
    // this menu.
    BtnHistorico->setAutoDefault(false);
    BtnHistorico->setMenu(menu);
    barra.addPermanentWidget(BtnHistorico);

    // An edit of an existing record is stacked even without the history, since the signal brings
    // both rows. `!novo` is tested first, so such a save does not wait here for the database's
    // answer.
    connect(&TblDados, &TableDataset::registroGravado, this,
            [this](const BoundRow& antes, const BoundRow& depois, bool novo) {
                executarGuardado([&] {
                    // A record inserted comes back after its undo from the history only.
                    if (!novo || guardaHistorico())
                        pilha_.registrar(acoes_.gravacao(antes, depois, novo));
                    retraduzir();
                });
            });
    connect(&TblDados, &TableDataset::registroExcluido, this, [this](const BoundRow& antes) {
        executarGuardado([&] {
            if (guardaHistorico())
                pilha_.registrar(acoes_.exclusao(antes));
            retraduzir();
        });
    });
    connect(&TblDados, &TableDataset::estadoMudou, this, [this](TableDataset::Estado estado) {
        if (estado == TableDataset::Estado::Fechado) {
            guarda_.reset();  // another cadastro, or the same made again
            // The stacked actions belong to the table that was open and must not be run on the
            // next one.
            pilha_.limpar();
            retraduzir();
        }
    });
    janela.installEventFilter(this);
    // ShortcutOverride goes first to the box with the keyboard, so only a filter on the
    // application sees it before the box claims the key.
    qApp->installEventFilter(this);
    // The actions were created without text; this names them and disables Desfazer and Refazer
    // while the stack is empty.
    retraduzir();
}

ComandosDoHistorico* ComandosDoHistorico::de(QObject& janela)
{
    // Found by type alone: the constructor makes this object a direct child of the window. The
    // result is null when there is none.
    return janela.findChild<ComandosDoHistorico*>(QString(), Qt::FindDirectChildrenOnly);
}

bool ComandosDoHistorico::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == &janela_ && evento->type() == QEvent::LanguageChange)
        retraduzir();
    if (evento->type() == QEvent::ShortcutOverride) {
        // The keys of Desfazer and Refazer reach the window when the box cannot use them.
        auto* caixa = qobject_cast<QWidget*>(objeto);
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // A dialog opened over the editor is a window of its own, so the keys in its boxes are
        // left alone.
        if (caixa && caixa->window() == &janela_) {
            const QKeySequence sequencia(tecla->keyCombination());
            const bool desfazer = AcaoDesfazer->shortcuts().contains(sequencia);
            const bool refazer = AcaoRefazer->shortcuts().contains(sequencia);
            // `desfazer` also picks the question: for a key of Refazer it is false, and caixaPode
            // asks about redo. With Ctrl+Z in a box where nothing was typed, the event is ignored
            // and stopped here, so the box cannot accept it and Qt runs the window's shortcut;
            // after some typing it passes on and the box undoes its own text.
            if ((desfazer || refazer) && !caixaPode(caixa, desfazer)) {
                evento->ignore();
                return true;
            }
        }
    }
    return QObject::eventFilter(objeto, evento);
}

void ComandosDoHistorico::retraduzir()
{
    BtnHistorico->setText(tr("Histórico"));
    BtnHistorico->setToolTip(
        tr("Desfazer e refazer, o histórico do registro e a lixeira do cadastro"));
    AcaoHistorico->setText(tr("&Histórico do registro…"));
    AcaoLixeira->setText(tr("&Lixeira…"));
    // An action named "importação de 200 registros" reads "Desfazer importação de 200 registros";
    // with nothing to undo, the bare verb stays.
    AcaoDesfazer->setText(pilha_.podeDesfazer() ? tr("&Desfazer %1").arg(pilha_.nomeDoDesfazer())
                                                : tr("&Desfazer"));
    AcaoRefazer->setText(pilha_.podeRefazer() ? tr("&Refazer %1").arg(pilha_.nomeDoRefazer())
                                              : tr("&Refazer"));
    AcaoDesfazer->setEnabled(pilha_.podeDesfazer());
    AcaoRefazer->setEnabled(pilha_.podeRefazer());
}

bool ComandosDoHistorico::guardaHistorico()
{
    if (!guarda_) {
        EsperaDoBanco espera;
        bool guarda = false;
        aguardarNoBanco(
            &espera, conexao_,
            [&] {
                guarda = historico::situacao(conexao_, TblDados.tableName()).tipo ==
                         historico::Situacao::Tipo::Guardado;
            },
            tr("Cancelado."));
        // Set only after the wait returns: if it throws, guarda_ stays empty and the next call
        // asks again, rather than taking a failure for "no history".
        guarda_ = guarda;
    }
    return *guarda_;
}

QString ComandosDoHistorico::comecarLote()
{
    // The empty moment returned here makes registrarLote do nothing, so a caller can pass it on
    // without testing it.
    if (!TblDados.isActive() || !guardaHistorico())
        return {};
    QString inicio;
    EsperaDoBanco espera;
    aguardarNoBanco(
        &espera, conexao_, [&] { inicio = historico::agora(conexao_); }, tr("Cancelado."));
    return inicio;
}

void ComandosDoHistorico::registrarLote(const QString& inicio, const QString& nome)
{
    if (inicio.isEmpty())
        return;
    // Asked only now, after the batch has ended, so that the interval from `inicio` covers all its
    // writes.
    QString fim;
    EsperaDoBanco espera;
    aguardarNoBanco(
        &espera, conexao_, [&] { fim = historico::agora(conexao_); }, tr("Cancelado."));
    pilha_.registrar(acoes_.lote(nome, inicio, fim));
    retraduzir();
}

void ComandosDoHistorico::desfazer()
{
    // Concludes the edit in progress before the stack is used; if this throws, nothing is undone.
    TblDados.concluirEdicao();
    try {
        pilha_.desfazer();
    } catch (...) {
        // The menu must match the stack after a failure too; the error then goes on to the caller.
        retraduzir();
        throw;
    }
    retraduzir();
}

void ComandosDoHistorico::refazer()
{
    // The same order as in desfazer: the edit first, then the stack, and the menu refreshed on
    // either way out.
    TblDados.concluirEdicao();
    try {
        pilha_.refazer();
    } catch (...) {
        retraduzir();
        throw;
    }
    retraduzir();
}

void ComandosDoHistorico::mostrarHistorico()
{
    if (!TblDados.isActive())
        return;
    // Turning the history on reads the table anew, which moves the editor's keyboard off the
    // box it was in, to whatever comes next (a toolbar button the next Space would press): it
    // goes back to that box.
    const QPointer<QWidget> foco = QApplication::focusWidget();
    TFrmHistorico janela(TblDados, conexao_, mensagens_, &janela_);
    // Returns only when the window is closed. The box that had the keyboard may be gone by then,
    // in which case the QPointer is null and no focus is set.
    janela.exec();
    guarda_.reset();  // the history may have been turned on
    if (foco && foco->isEnabled() && foco->isVisible())
        foco->setFocus();
}

void ComandosDoHistorico::mostrarLixeira()
{
    if (!TblDados.isActive())
        return;
    TFrmLixeira janela(TblDados, conexao_, mensagens_, &janela_);
    // Connected before exec, because the signal comes while the window is open. Its moments arrive
    // with it, so the batch is stacked directly, without comecarLote and registrarLote.
    connect(
        &janela, &TFrmLixeira::restaurados, this,
        [this](const QString& inicio, const QString& fim, qint64 quantos) {
            pilha_.registrar(acoes_.lote(
                tr("restauração de %1 registro(s)").arg(QLocale().toString(quantos)), inicio, fim));
            retraduzir();
        });
    janela.exec();
}
