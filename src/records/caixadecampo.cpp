#include "caixadecampo.h"

#include "guarda.h"
#include "tabledataset.h"

#include <QScopeGuard>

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
    setEnabled(indice >= 0);
    if (indice < 0) {
        clear();
        return;
    }
    const Campo& campo = dados_.field(indice);
    const QString mascara = mascaraDeEntrada(campo.mascara);
    if (inputMask() != mascara)
        setInputMask(mascara);
    setAlignment(campo.alinhamento);
    setMaxLength(campo.tipo == TipoDeCampo::Texto && campo.tamanho > 0 && mascara.isEmpty()
                     ? campo.tamanho
                     : 32767);
    const QString texto = dados_.displayText(indice);
    if (text() != texto) {
        setText(texto);
        if (!mascara.isEmpty())
            setCursorPosition(0);  // typing fills the mask from its start
    }
}

void CaixaDeCampo::digitado(const QString& texto)
{
    const int indice = dados_.fieldIndex(campo_);
    if (indice < 0)
        return;
    digitando_ = true;
    const auto fim = qScopeGuard([this] { digitando_ = false; });
    dados_.setFieldText(indice, texto);
}
