#include "caixadecampo.h"

#include "controledocampo.h"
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
        if (caracteres(texto) > limite_)
            if (auto* caixa = qobject_cast<QWidget*>(parent()))
                avisarLimite(caixa, limite_);  // never a key dropped without a word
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

CaixaDeCampo::CaixaDeCampo(TableDataset& dados, QString campo, QWidget* parent) : QLineEdit(parent)
{
    ligacao_ =
        new LigacaoAoCampo(dados, std::move(campo), this,
                           [this](const Campo* c, const QString& texto) { exibir(c, texto); });
    connect(this, &QLineEdit::textEdited, this,
            guardado([this](const QString& texto) { ligacao_->dado(texto); }));
}

const QString& CaixaDeCampo::campo() const
{
    return ligacao_->campo();
}

void CaixaDeCampo::mostrar()
{
    ligacao_->mostrar();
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

void CaixaDeCampo::exibir(const Campo* campo, const QString& texto)
{
    if (!campo) {
        clear();
        return;
    }
    // A time is typed as people write it ("8h30", "830"), which no input mask takes; its mask
    // only says how it is shown.
    const QString mascara =
        formaDo(campo->tipo) == Forma::Hora ? QString() : mascaraDeEntrada(campo->mascara);
    if (inputMask() != mascara)
        setInputMask(mascara);
    setAlignment(campo->alinhamento);
    // A text is kept as typed, so its size is the column's; a document is typed with
    // punctuation that it is not kept with.
    const bool comoDigitado =
        campo->tipo == TipoDeCampo::Texto || campo->tipo == TipoDeCampo::Email;
    limitar(comoDigitado && mascara.isEmpty() ? campo->tamanho : 0);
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
