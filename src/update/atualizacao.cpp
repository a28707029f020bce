/*
 * Asks the server for a version text and leads from the answer to the download window. iniciar()
 * sends the request, respostaRecebida() compares the answer with the build date, and
 * oferecerQuandoLivre() waits for a free moment before oferecer() opens the window. concluida() is
 * emitted at the end, whether the check failed, found nothing new or ran the window.
 */
#include "atualizacao.h"

#include "guarda.h"

#include "mensagens.h"
#include "tfrmatualiza.h"
#include "verificador.h"

#include <QApplication>
#include <QNetworkReply>
#include <QScopeGuard>
#include <QTimer>

QNetworkRequest pedidoAEditora(const PublisherSettings& editora, const char* caminho,
                               int tempoLimite)
{
    QNetworkRequest pedido(QUrl(enderecoEm(editora.server, QLatin1String(caminho))));
    pedido.setRawHeader("Accept", "text/html, */*,*.exe");
    pedido.setHeader(QNetworkRequest::UserAgentHeader, "Mozilla/3.0 (compatible; Indy Library)");
    pedido.setTransferTimeout(tempoLimite);
    return pedido;
}

void interromper(QNetworkReply* resposta)
{
    if (resposta->isRunning() && resposta->error() == QNetworkReply::NoError)
        resposta->abort();
}

VerificacaoDeAtualizacao::VerificacaoDeAtualizacao(const PublisherSettings& editora,
                                                   Mensagens& mensagens, QString dataDaCompilacao,
                                                   QWidget* dono)
    : QObject(dono),
      editora_(editora),
      mensagens_(mensagens),
      dataDaCompilacao_(std::move(dataDaCompilacao)),
      dono_(dono)
{
}

void VerificacaoDeAtualizacao::iniciar()
{
    QNetworkReply* resposta = rede_.get(pedidoAEditora(editora_, kVersao, kTempoLimite));
    connect(resposta, &QNetworkReply::downloadProgress, this,
            guardado([resposta](qint64 recebidos, qint64 total) {
                // total is -1 while the length is unknown, so the bytes received are checked as
                // well. Aborting makes Qt emit finished, so an answer that is too long still
                // reaches respostaRecebida(), as an error, and ends the check.
                if (recebidos > kMaiorVersao || total > kMaiorVersao)
                    interromper(resposta);  // not a version text: never read whole
            }));
    connect(resposta, &QNetworkReply::finished, this,
            guardado([this, resposta] { respostaRecebida(resposta); }));
}

void VerificacaoDeAtualizacao::respostaRecebida(QNetworkReply* resposta)
{
    resposta->deleteLater();
    const QByteArray versao = resposta->readAll();
    // Any difference from the build date, a stray line break included, announces an update.
    if (resposta->error() != QNetworkReply::NoError || versao.size() > kMaiorVersao ||
        versao == dataDaCompilacao_.toUtf8()) {
        Q_EMIT concluida();
        return;
    }
    // Kept as raw bytes, because the window later checks the signature together with this text.
    versaoServida_ = versao;
    oferecerQuandoLivre();
}

void VerificacaoDeAtualizacao::oferecerQuandoLivre()
{
    const bool livre = dono_->isActiveWindow() && !QApplication::activeModalWidget() &&
                       !QApplication::activePopupWidget();
    if (!livre) {
        // Looks again after 500 ms, as often as needed; with this as context, the timer dies with
        // the object.
        QTimer::singleShot(kEsperaPeloUsuario, this,
                           guardado(this, &VerificacaoDeAtualizacao::oferecerQuandoLivre));
        return;
    }
    oferecer();
}

void VerificacaoDeAtualizacao::oferecer()
{
    // Declared first, so it runs last: concluida() goes out after the window is destroyed, and
    // also when an exception leaves this method.
    const auto fim = qScopeGuard([this] { Q_EMIT concluida(); });
    mensagens_.mensagem(dono_, tr("Uma nova versão está disponível. Clique em OK para atualizar"));
    const VerificadorDeInstalador verificador(chaveDaEditora());
    TFrmAtualiza janela(editora_, mensagens_, versaoServida_,
                        QDate::fromString(dataDaCompilacao_, QStringLiteral("dd/MM/yyyy")),
                        verificador, dono_);
    janela.exec();
}
