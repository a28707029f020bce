/*
 * Keeps a window's size and maximised state from one opening to the next, as a preference under
 * the given key. The constructor restores them and installs this object as the window's event
 * filter; when the window is hidden, eventFilter has guardar store them again. ler and escrever
 * convert between a Lembrado and its text, so a change to the format in one must be matched in the
 * other.
 */
#include "tamanhodajanela.h"

#include "configuracao.h"
#include "guarda.h"

#include <QEvent>
#include <QRegularExpression>
#include <QWidget>

namespace {

const QString kMaximizada = QStringLiteral("maximizada");

}  // namespace

TamanhoDaJanela::TamanhoDaJanela(QWidget& janela, const QString& chave, QSize minimo)
    : QObject(&janela), janela_(janela), chave_(chave), minimo_(minimo)
{
    janela_.setMinimumSize(minimo_);
    const Lembrado lembrado = ler(Configuracao::preferencia(chave_));
    janela_.resize(lembrado.tamanho.expandedTo(minimo_));
    if (lembrado.maximizada)
        janela_.setWindowState(janela_.windowState() | Qt::WindowMaximized);
    janela_.installEventFilter(this);
}

TamanhoDaJanela::Lembrado TamanhoDaJanela::ler(const QString& texto)
{
    // "1024x768 maximizada" gives 1024 by 768 and true, "800x600" gives false. Other text yields
    // an invalid QSize, which the constructor's expandedTo turns into the minimum.
    static const QRegularExpression formato(
        QStringLiteral("^(\\d{1,5})x(\\d{1,5})( ?%1)?$").arg(kMaximizada));
    const QRegularExpressionMatch lido = formato.match(texto);
    if (!lido.hasMatch())
        return {};
    return {QSize(lido.captured(1).toInt(), lido.captured(2).toInt()), !lido.captured(3).isEmpty()};
}

QString TamanhoDaJanela::escrever(const Lembrado& lembrado)
{
    QString texto =
        QStringLiteral("%1x%2").arg(lembrado.tamanho.width()).arg(lembrado.tamanho.height());
    if (lembrado.maximizada)
        texto += QLatin1Char(' ') + kMaximizada;
    return texto;
}

bool TamanhoDaJanela::eventFilter(QObject* objeto, QEvent* event)
{
    if (objeto == &janela_ && event->type() == QEvent::Hide)
        executarGuardado([this] { guardar(); });
    return QObject::eventFilter(objeto, event);
}

void TamanhoDaJanela::guardar()
{
    // A maximised window keeps the size it had before, to come back to when un-maximised.
    const bool maximizada = janela_.isMaximized();
    const QSize tamanho = maximizada ? janela_.normalGeometry().size() : janela_.size();
    const QString texto = escrever({tamanho.expandedTo(minimo_), maximizada});
    if (texto != Configuracao::preferencia(chave_))
        Configuracao::salvarPreferencia(chave_, texto);
}
