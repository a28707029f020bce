/*
 * Binds check boxes, lists and text boxes to fields of the dataset, in both directions. Each
 * control creates a LigacaoAoCampo as its child; this listens to the dataset's signals and hands
 * the field and its text to the control's display function. The control's own signal of user input
 * calls dado, which writes the text to the dataset. Two guards keep the directions apart: dando_
 * stops a write from coming back into the control that gave it, and QSignalBlocker stops a display
 * from being taken for input. criarControleDoCampo picks the control by the field's type.
 */
#include "controledocampo.h"

#include "caixadecampo.h"
#include "documentos.h"
#include "guarda.h"
#include "tabledataset.h"

#include <QAction>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolTip>
#include <QUrl>

LigacaoAoCampo::LigacaoAoCampo(TableDataset& dados, QString campo, QWidget* controle,
                               std::function<void(const Campo*, const QString&)> mostrar)
    : QObject(controle),
      dados_(dados),
      campo_(std::move(campo)),
      controle_(controle),
      mostrar_(std::move(mostrar))
{
    // Nothing is shown at construction: the control fills at the dataset's next signal or when
    // mostrar is called.
    connect(&dados_, &TableDataset::registroMudou, this, guardado(this, &LigacaoAoCampo::mostrar));
    connect(&dados_, &TableDataset::dadosRecarregados, this,
            guardado(this, &LigacaoAoCampo::mostrar));
    connect(&dados_, &TableDataset::estadoMudou, this, guardado(this, &LigacaoAoCampo::mostrar));
    connect(&dados_, &TableDataset::valorMudou, this, guardado([this](int campo) {
        // The index is looked up by name at each signal, not kept, since another table may have
        // the field elsewhere. `this->` is needed because the constructor's parameter `mostrar`
        // hides the method.
        if (campo == dados_.fieldIndex(campo_))
            this->mostrar();
    }));
}

void LigacaoAoCampo::mostrar()
{
    if (dando_)
        return;  // the control already shows what is being given
    // A closed dataset and one without the field both give -1, which disables the control and
    // empties it.
    const int indice = dados_.isActive() ? dados_.fieldIndex(campo_) : -1;
    // Input into no record would start one that the user never asked for and does not see.
    controle_->setEnabled(indice >= 0 && dados_.recordCount() > 0);
    if (indice < 0)
        mostrar_(nullptr, {});
    else
        mostrar_(&dados_.field(indice), dados_.displayText(indice));
}

LigacaoAoCampo* LigacaoAoCampo::de(QWidget* controle)
{
    return controle->findChild<LigacaoAoCampo*>(QString(), Qt::FindDirectChildrenOnly);
}

void LigacaoAoCampo::dado(const QString& texto)
{
    const int indice = dados_.fieldIndex(campo_);
    if (indice < 0)
        return;
    // While browsing, giving the text already shown is no change: picking the list's current
    // option again must not write to the record. In the other states an equal text still goes
    // through.
    if (dados_.estado() == TableDataset::Estado::Navegando && texto == dados_.displayText(indice))
        return;
    dando_ = true;
    // Signals raised by setFieldText lead back to mostrar, which returns while the flag is set, so
    // the text being typed is not replaced. The guard clears the flag even when the write throws;
    // otherwise the control would stop following the record.
    const auto fim = qScopeGuard([this] { dando_ = false; });
    dados_.setFieldText(indice, texto);
}

// ---- yes/no -------------------------------------------------------------------------------

CaixaDeSimNao::CaixaDeSimNao(TableDataset& dados, const QString& campo, QWidget* parent)
    : QCheckBox(parent)
{
    ligacao_ = new LigacaoAoCampo(dados, campo, this, [this](const Campo* c, const QString& texto) {
        const QSignalBlocker calado(this);
        // Compares with the text the field gives to a stored "1"; a different text, or no field,
        // shows as unchecked.
        setChecked(c && texto == textoDoValor(*c, QByteArray("1")));
    });
    // `clicked` comes from the user and not from setChecked, so showing a record does not write to
    // it.
    connect(this, &QCheckBox::clicked, this, guardado([this, campo, &dados](bool marcado) {
                const int indice = dados.fieldIndex(campo);
                if (indice >= 0)
                    ligacao_->dado(textoDoValor(dados.field(indice), marcado ? "1" : "0"));
            }));
}

// ---- choice list ---------------------------------------------------------------------------

CaixaDeLista::CaixaDeLista(TableDataset& dados, const QString& campo, QWidget* parent)
    : QComboBox(parent)
{
    ligacao_ = new LigacaoAoCampo(
        dados, campo, this, [this](const Campo* c, const QString& texto) { exibir(c, texto); });
    // The item's data is given, not its label: a value shown as "X (fora da lista)" goes back as
    // "X", without the mark.
    connect(this, &QComboBox::activated, this,
            guardado([this](int item) { ligacao_->dado(itemData(item).toString()); }));
}

QString CaixaDeLista::marcaForaDaLista()
{
    return tr("(fora da lista)");
}

void CaixaDeLista::exibir(const Campo* campo, const QString& texto)
{
    const QSignalBlocker calado(this);
    clear();
    addItem(QString(), QString());  // no value
    if (campo)
        for (const QString& opcao : campo->opcoes)
            addItem(opcao, opcao);
    int atual = findData(texto);
    // With options A and B and the value C, the items are the empty one, A and B; C is added as
    // the fourth, so its index is 3. An empty text finds the first item and gets no mark.
    if (atual < 0) {
        addItem(texto + QLatin1Char(' ') + marcaForaDaLista(), texto);
        atual = count() - 1;
    }
    setCurrentIndex(atual);
}

// ---- long text ------------------------------------------------------------------------------

CaixaDeTextoLongo::CaixaDeTextoLongo(TableDataset& dados, const QString& campo, QWidget* parent)
    : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    ligacao_ = new LigacaoAoCampo(dados, campo, this, [this](const Campo*, const QString& texto) {
        // Setting the same text again would move the cursor to the start and drop the box's undo
        // steps.
        if (toPlainText() == texto)
            return;
        // setPlainText emits textChanged, which would send the value shown back to the dataset as
        // if typed.
        const QSignalBlocker calado(this);
        setPlainText(texto);
    });
    connect(this, &QPlainTextEdit::textChanged, this, guardado([this] {
                const QString texto = toPlainText();
                // The limit is in UTF-8 bytes, not letters: "ação" has 4 letters and takes 6.
                const bool passou = texto.toUtf8().size() > kMaiorTextoLongo;
                // Warns once on crossing the limit, not at each key beyond it; going back under it
                // arms the warning again.
                if (passou && !excedido_)
                    avisarLimite(this, kMaiorTextoLongo);
                excedido_ = passou;
                // A text past the limit is given whole; nothing is cut here.
                ligacao_->dado(texto);
            }));
}

bool CaixaDeTextoLongo::event(QEvent* event)
{
    // Ctrl+Enter is the window's Salvar; Ctrl+Delete its Excluir.
    if (event->type() == QEvent::ShortcutOverride) {
        const QKeyCombination teclas = static_cast<QKeyEvent*>(event)->keyCombination();
        // The main Enter arrives as Key_Return, the numeric pad's as Key_Enter with
        // KeypadModifier, so both are tested. Ignored and not passed to the base class, the event
        // leaves the key to the window's shortcut.
        if (teclas == QKeyCombination(Qt::ControlModifier, Qt::Key_Return) ||
            teclas == QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter) ||
            teclas == QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)) {
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void avisarLimite(QWidget* controle, int limite)
{
    QToolTip::showText(controle->mapToGlobal(QPoint(0, controle->height())),
                       LigacaoAoCampo::tr("Este campo aceita no máximo %1 caracteres.")
                           .arg(controle->locale().toString(limite)),
                       controle);
}

QWidget* criarControleDoCampo(TableDataset& dados, const Campo& campo, QWidget* parent)
{
    switch (campo.tipo) {
        case TipoDeCampo::SimNao:
            return new CaixaDeSimNao(dados, campo.nome, parent);
        case TipoDeCampo::Lista:
            return new CaixaDeLista(dados, campo.nome, parent);
        case TipoDeCampo::TextoLongo:
            return new CaixaDeTextoLongo(dados, campo.nome, parent);
        case TipoDeCampo::Email: {
            auto* caixa = new CaixaDeCampo(dados, campo.nome, parent);
            oferecerEscrever(caixa);
            return caixa;
        }
        // Other types share the edit box, which takes its mask, alignment and size from the field
        // when it shows a value.
        default:
            return new CaixaDeCampo(dados, campo.nome, parent);
    }
}

void oferecerEscrever(QLineEdit* caixa)
{
    QAction* escrever =
        caixa->addAction(QIcon::fromTheme(QStringLiteral("mail-message-new"),
                                          caixa->style()->standardIcon(QStyle::SP_ArrowRight)),
                         QLineEdit::TrailingPosition);
    escrever->setObjectName(QStringLiteral("escrever"));
    escrever->setToolTip(LigacaoAoCampo::tr("Escrever para este endereço"));
    QObject::connect(escrever, &QAction::triggered, caixa, guardado([caixa] {
                         // Read at the click, so it is the text now in the box, saved or not; an
                         // address that is refused opens nothing.
                         const QString endereco = caixa->text().trimmed();
                         // Only an address: a text with other parts would reach the mail
                         // program as fields of the message.
                         if (documentos::ler(TipoDeCampo::Email, endereco).recusa.isEmpty())
                             QDesktopServices::openUrl(
                                 QUrl(QStringLiteral("mailto:") + endereco, QUrl::StrictMode));
                     }));
}
