#include "cofredesenhas.h"

#include <qt6keychain/keychain.h>
#include <QEventLoop>
#include <QTimer>

namespace {

const QString kServico = QStringLiteral("Tabelora");
const QString kChave = QStringLiteral("banco");
// A store that is absent answers at once; a locked one waits while the desktop asks the user to
// unlock it. Only a store that never answers is given up on.
constexpr int kEsperaMaxima = 60000;

// Runs the job to its end; false when it failed or took too long.
bool executar(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);  // never a plain file behind the user's back
    job.setKey(kChave);
    QEventLoop laco;
    bool terminou = false;
    QObject::connect(&job, &QKeychain::Job::finished, &laco, [&] {
        terminou = true;
        laco.quit();
    });
    QTimer::singleShot(kEsperaMaxima, &laco, &QEventLoop::quit);
    job.start();
    if (!terminou)
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    return terminou && job.error() == QKeychain::NoError;
}

}  // namespace

bool CofreDoDesktop::guardar(const QString& senha)
{
    QKeychain::WritePasswordJob job(kServico);
    job.setTextData(senha);
    return executar(job);
}

std::optional<QString> CofreDoDesktop::ler()
{
    QKeychain::ReadPasswordJob job(kServico);
    if (!executar(job))
        return std::nullopt;
    return job.textData();
}

void CofreDoDesktop::apagar()
{
    QKeychain::DeletePasswordJob job(kServico);
    executar(job);
}
