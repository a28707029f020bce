/*
 * Turns errors into text for the user and shows them one box at a time. The failed statement of a
 * DbError goes to the log as well. relatar() adds a line to pendentes_ and posts mostrarProximo()
 * to the event loop, which empties that queue. The static relatarGeral() reaches the last report
 * made through the pointer geral.
 */
#include "relatoriodeerros.h"

#include "dberror.h"
#include "mensagens.h"

QString comPontoFinal(const QString& texto)
{
    if (!texto.isEmpty() && texto.back().unicode() > u'.')
        return texto + QLatin1Char('.');
    return texto;
}

QString comandoParaORegistro(const QString& comando)
{
    if (comando.size() <= kCaracteresNoRegistro)
        return comando;
    // Never half of a character that takes two.
    const qsizetype corte =
        kCaracteresNoRegistro - (comando[kCaracteresNoRegistro - 1].isHighSurrogate() ? 1 : 0);
    // A command of 5000 characters keeps its first 2000, followed by the note that it had 5000.
    return comando.left(corte) + QStringLiteral("… (%1 caracteres no total)").arg(comando.size());
}

void registrarComando(const DbError& erro)
{
    if (!erro.statement().isEmpty())
        qWarning("Comando que falhou (%u): %s", erro.serverCode(),
                 qPrintable(comandoParaORegistro(erro.statement())));
}

QString textoParaOUsuario(const std::exception& erro)
{
    if (const auto* doBanco = dynamic_cast<const DbError*>(&erro))
        registrarComando(*doBanco);
    return QString::fromUtf8(erro.what());
}

namespace {

RelatorioDeErros* geral = nullptr;

}  // namespace

RelatorioDeErros::RelatorioDeErros(Mensagens& mensagens, QString titulo, QObject* parent)
    : QObject(parent), mensagens_(&mensagens), titulo_(std::move(titulo))
{
    geral = this;
}

RelatorioDeErros::~RelatorioDeErros()
{
    // A newer report may have taken the pointer; it must then stay.
    if (geral == this)
        geral = nullptr;
}

void RelatorioDeErros::relatarGeral(const QString& texto)
{
    if (geral)
        geral->relatar(texto);
    else
        qWarning("%s", qPrintable(texto));
}

void RelatorioDeErros::relatar(const QString& texto)
{
    const QString linha = comPontoFinal(texto);
    if ((aberto_ && linha == mostrando_) || pendentes_.contains(linha))
        return;
    pendentes_.append(linha);
    // Just the first waiting text posts the call; while a box is open, the loop in
    // mostrarProximo() picks up new ones.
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
