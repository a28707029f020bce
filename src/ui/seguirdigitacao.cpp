/*
 * Restarts a single-shot timer at each text typed and numbers the texts, so a burst of keys ends
 * in one pedido with the last text and number.
 */
#include "seguirdigitacao.h"

SeguirDigitacao::SeguirDigitacao(QObject* parent, int pausaMs) : QObject(parent)
{
    pausa_.setSingleShot(true);
    pausa_.setInterval(pausaMs);
    connect(&pausa_, &QTimer::timeout, this, [this] { Q_EMIT pedido(texto_, vez_); });
}

void SeguirDigitacao::digitado(const QString& texto)
{
    texto_ = texto;
    ++vez_;
    pausa_.start();
}

void SeguirDigitacao::agora(const QString& texto)
{
    pausa_.stop();
    texto_ = texto;
    Q_EMIT pedido(texto_, ++vez_);
}

void SeguirDigitacao::esquecer()
{
    pausa_.stop();
    ++vez_;
}
