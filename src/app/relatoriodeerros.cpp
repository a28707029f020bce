/*
 * Queues error texts and shows them one box at a time. relatar posts mostrarProximo to the event
 * loop, so the reporting code returns before a box opens; texts reported while a box is open join
 * the queue being emptied.
 */
#include "relatoriodeerros.h"

#include "mensagens.h"

#include <QFileInfo>

QString comPontoFinal(const QString& texto)
{
    if (!texto.isEmpty() && texto.back().unicode() > u'.')
        return texto + QLatin1Char('.');
    return texto;
}

QString tituloDaAplicacao(const QString& caminhoDoExecutavel)
{
    const QString nome = QFileInfo(caminhoDoExecutavel).fileName().section(QLatin1Char('.'), 0, 0);
    return nome.left(1) + nome.mid(1).toLower();
}

RelatorioDeErros::RelatorioDeErros(Mensagens& mensagens, QString titulo, QObject* parent)
    : QObject(parent), mensagens_(&mensagens), titulo_(std::move(titulo))
{
}

void RelatorioDeErros::relatar(const QString& texto)
{
    const QString linha = comPontoFinal(texto);
    if ((aberto_ && linha == mostrando_) || pendentes_.contains(linha))
        return;
    pendentes_.append(linha);
    // Three texts in a row post one call, at size 1; its loop shows all three.
    if (!aberto_ && pendentes_.size() == 1)
        QMetaObject::invokeMethod(this, &RelatorioDeErros::mostrarProximo, Qt::QueuedConnection);
}

void RelatorioDeErros::mostrarProximo()
{
    while (!pendentes_.isEmpty()) {
        aberto_ = true;
        mostrando_ = pendentes_.takeFirst();
        mensagens_->caixa(nullptr, mostrando_, titulo_, Mensagens::Icone::Pare);
    }
    aberto_ = false;
    mostrando_.clear();
}
