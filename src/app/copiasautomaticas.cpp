/*
 * Makes the automatic backups, from two triggers that share one copying step. An hourly timer
 * copies only when a day has passed; the program's end copies whenever automatic copies are on,
 * however recent the last one. Database errors end in a dialog here and don't reach the caller.
 */
#include "copiasautomaticas.h"

#include "copiacomprogresso.h"
#include "mensagens.h"
#include "pastadecopias.h"
#include "relatoriodeerros.h"

#include <QApplication>

CopiasAutomaticas::CopiasAutomaticas(Connection& principal, std::function<bool()> particular,
                                     Mensagens& mensagens, QObject* parent)
    : QObject(parent),
      principal_(principal),
      particular_(std::move(particular)),
      mensagens_(mensagens)
{
    relogio_.setInterval(kIntervaloMs);
    connect(&relogio_, &QTimer::timeout, this, [this] { seForODia(QDateTime::currentDateTime()); });
    relogio_.start();
}

bool CopiasAutomaticas::ligadas() const
{
    return PastaDeCopias::automaticas(particular_());
}

void CopiasAutomaticas::aoEncerrar()
{
    // Stopped first, so that no timeout can ask for another copy while the closing one runs.
    relogio_.stop();
    if (ligadas())
        copiar();
}

void CopiasAutomaticas::seForODia(const QDateTime& agora)
{
    // A copy waits behind a window of its own: never in the middle of the user's work.
    if (!ligadas() || QApplication::activeModalWidget())
        return;
    const PastaDeCopias pasta;
    const std::optional<QDateTime> ultima = pasta.ultimaAutomatica();
    // With a copy from Monday 10:00, Tuesday 09:59 is still recent and 10:00 is due; no date at
    // all counts as due.
    const auto recente = [&](const std::optional<QDateTime>& quando) {
        return quando && quando->addDays(1) > agora;
    };
    if (recente(ultima) || recente(ultimaTentativa_))
        return;
    // Set before copying, so a cancelled or failed attempt also waits a day instead of returning
    // every hour. Kept only in memory.
    ultimaTentativa_ = agora;
    copiar();
}

void CopiasAutomaticas::copiar()
{
    const PastaDeCopias pasta;
    try {
        CopiarComProgresso(principal_, pasta, TipoDeCopia::Automatica);
        // Reached only when the copy didn't throw: a failed one leaves the older copies untouched.
        pasta.aplicarRetencao();
        pasta.limparInterrompidas(QDateTime::currentDateTime());
    } catch (const CopiaCancelada&) {
        // The user chose: the next one is due as this one was.
    } catch (const DbError& erro) {
        mensagens_.dialogo(nullptr, textoParaOUsuario(erro), Mensagens::Tipo::Erro, Mensagens::Ok);
    }
}
