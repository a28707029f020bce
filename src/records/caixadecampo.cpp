#include "caixadecampo.h"

#include "guarda.h"
#include "tabledataset.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QValidator>

namespace {

// At most `limite` characters. What goes beyond is cut just before the cursor, where it was
// typed or pasted, as a maximum length does with UTF-16 units.
class LimiteDeCaracteres : public QValidator {
public:
    LimiteDeCaracteres(int limite, QObject* parent) : QValidator(parent), limite_(limite) {}

    int limite() const { return limite_; }

    State validate(QString& texto, int& cursor) const override
    {
        for (qsizetype excesso = caracteres(texto) - limite_; excesso > 0 && cursor > 0;
             --excesso) {
            const bool par = cursor >= 2 && texto[cursor - 1].isLowSurrogate() &&
                             texto[cursor - 2].isHighSurrogate();
            const int tamanho = par ? 2 : 1;
            texto.remove(cursor - tamanho, tamanho);
            cursor -= tamanho;
        }
        return caracteres(texto) <= limite_ ? Acceptable : Invalid;
    }

private:
    int limite_;
};

}  // namespace

CaixaDeCampo::CaixaDeCampo(TableDataset& dados, QString campo, QWidget* parent)
    : QLineEdit(parent), dados_(dados), campo_(std::move(campo))
{
    connect(&dados_, &TableDataset::registroMudou, this, guardado(this, &CaixaDeCampo::mostrar));
    connect(&dados_, &TableDataset::dadosRecarregados, this,
            guardado(this, &CaixaDeCampo::mostrar));
    connect(&dados_, &TableDataset::estadoMudou, this, guardado(this, &CaixaDeCampo::mostrar));
    connect(&dados_, &TableDataset::valorMudou, this, guardado([this](int campo) {
        if (campo == dados_.fieldIndex(campo_))
            mostrar();
    }));
    connect(this, &QLineEdit::textEdited, this, guardado(this, &CaixaDeCampo::digitado));
}

QString CaixaDeCampo::mascaraDeEntrada(const QString& mascara)
{
    if (mascara.isEmpty())
        return {};
    QString entrada;
    for (QChar c : mascara) {
        if (c == u'9')
            entrada += u'0';  // a digit or nothing
        else if (QStringLiteral("AaNnXx0Dd#HhBb<>!{}[]\\").contains(c))
            entrada += QLatin1Char('\\') + c;  // a separator that the input mask would read
        else
            entrada += c;
    }
    return entrada + QStringLiteral(";_");
}

void CaixaDeCampo::mostrar()
{
    if (digitando_)
        return;  // the box already shows what is being typed
    const int indice = dados_.isActive() ? dados_.fieldIndex(campo_) : -1;
    // Typing into no record would start one that the user never asked for and does not see.
    setEnabled(indice >= 0 && dados_.recordCount() > 0);
    if (indice < 0) {
        clear();
        return;
    }
    const Campo& campo = dados_.field(indice);
    const QString mascara = mascaraDeEntrada(campo.mascara);
    if (inputMask() != mascara)
        setInputMask(mascara);
    setAlignment(campo.alinhamento);
    limitar(campo.tipo == TipoDeCampo::Texto && mascara.isEmpty() ? campo.tamanho : 0);
    const QString texto = dados_.displayText(indice);
    if (text() != texto) {
        setText(texto);
        if (!mascara.isEmpty())
            setCursorPosition(0);  // typing fills the mask from its start
    }
}

void CaixaDeCampo::limitar(int caracteres)
{
    const auto* atual = dynamic_cast<const LimiteDeCaracteres*>(validator());
    if ((atual ? atual->limite() : 0) == caracteres)
        return;
    setValidator(caracteres > 0 ? new LimiteDeCaracteres(caracteres, this) : nullptr);
    delete atual;
}

bool CaixaDeCampo::event(QEvent* event)
{
    // Ctrl+Delete is the window's Excluir, not the deletion of the word after the cursor.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->keyCombination() ==
            QKeyCombination(Qt::ControlModifier, Qt::Key_Delete)) {
        event->ignore();
        return true;
    }
    return QLineEdit::event(event);
}

void CaixaDeCampo::digitado(const QString& texto)
{
    const int indice = dados_.fieldIndex(campo_);
    if (indice < 0)
        return;
    // A keystroke the size limit took back changes nothing, and starts no edit.
    if (dados_.estado() == TableDataset::Estado::Navegando && texto == dados_.displayText(indice))
        return;
    digitando_ = true;
    const auto fim = qScopeGuard([this] { digitando_ = false; });
    dados_.setFieldText(indice, texto);
}
