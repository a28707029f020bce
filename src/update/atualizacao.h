#pragma once

#include "configuracao.h"

#include <QDate>
#include <QNetworkAccessManager>
#include <QObject>

class Mensagens;
class QNetworkReply;
class QNetworkRequest;

// A request for a path on the publisher's server, with the headers the server has always seen
// and a limit on how long the transfer may go without data.
// Stops a transfer that is still under way. A reply that has already failed is left to finish:
// Qt must not be made to fail it a second time.
void interromper(QNetworkReply* resposta);

QNetworkRequest pedidoAEditora(const PublisherSettings& editora, const char* caminho,
                               int tempoLimite);

// Asks the publisher's server for its version text and, when it differs from the build date,
// announces the new version and opens the download window, but only while the main window is
// the active one and no dialog of the program is open: an update never interrupts work. Every
// failure of the question is silent: the program goes on without the update.
class VerificacaoDeAtualizacao : public QObject {
    Q_OBJECT
public:
    VerificacaoDeAtualizacao(const PublisherSettings& editora, Mensagens& mensagens,
                             QString dataDaCompilacao, QWidget* dono);

    static constexpr const char* kVersao = "/tabelora/update.txt";
    static constexpr int kTempoLimite = 15000;      // ms: start-up never waits longer on the server
    static constexpr qint64 kMaiorVersao = 64;      // bytes: a version text is a date
    static constexpr int kEsperaPeloUsuario = 500;  // ms between looks at what the user does

    // Sends the question; the answer is handled when it arrives.
    void iniciar();

Q_SIGNALS:
    // The check is over, with or without an update.
    void concluida();

private:
    void respostaRecebida(QNetworkReply* resposta);
    // Offers the update once the user is at the main window with nothing else open.
    void oferecerQuandoLivre();
    void oferecer();

    PublisherSettings editora_;
    Mensagens& mensagens_;
    QString dataDaCompilacao_;
    QWidget* dono_;
    QNetworkAccessManager rede_;
    QByteArray versaoServida_;
};
