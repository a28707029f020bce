#include "tfrmatualiza.h"

#include "atualizacao.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kArquivoFinal = QStringLiteral("setup.exe");
const QString kArquivoParcial = QStringLiteral("setup.exe.part");

}  // namespace

TFrmAtualiza::TFrmAtualiza(const PublisherSettings& editora, Mensagens& mensagens,
                           QByteArray versaoServida, QDate compilacao,
                           const VerificadorDeInstalador& verificador, QWidget* parent)
    : QDialog(parent, Qt::FramelessWindowHint),
      editora_(editora),
      mensagens_(mensagens),
      versaoServida_(std::move(versaoServida)),
      compilacao_(compilacao),
      verificador_(verificador)
{
    setObjectName(QStringLiteral("FrmAtualiza"));
    setWindowTitle(tr("Download em andamento..."));
    setFixedSize(912, 25);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProgressBar1 = nomeado(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    layout->addWidget(ProgressBar1);

    Timer1 = nomeado(new QTimer(this), "Timer1");
    Timer1->setInterval(3000);
    Timer2 = nomeado(new QTimer(this), "Timer2");
    Timer2->setInterval(10000);
    Timer3 = nomeado(new QTimer(this), "Timer3");
    Timer3->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, guardado(this, &TFrmAtualiza::Timer1Timer));
    connect(Timer2, &QTimer::timeout, this, guardado(this, &TFrmAtualiza::Timer2Timer));
    connect(Timer3, &QTimer::timeout, this, guardado(this, &TFrmAtualiza::Timer3Timer));
}

TFrmAtualiza::~TFrmAtualiza()
{
    // Closed in the middle of a download: what arrived is not kept.
    if (resposta_) {
        resposta_->disconnect(this);
        resposta_->abort();
    }
    descartarArquivo();
}

void TFrmAtualiza::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    executarGuardado([this] { FormShow(); });
}

void TFrmAtualiza::FormShow()
{
    Timer1->start();
}

void TFrmAtualiza::keyPressEvent(QKeyEvent* event)
{
    // Only lower-case x closes the window; Escape and upper-case X do nothing.
    if (event->text() == QLatin1String("x"))
        close();
}

QNetworkReply* TFrmAtualiza::pedir(const char* caminho)
{
    // A transfer that brings nothing for a whole stall period has failed.
    return IdHTTP1.get(pedidoAEditora(editora_, caminho, Timer2->interval()));
}

void TFrmAtualiza::Timer1Timer()
{
    Timer1->stop();
    Timer2->start();
    ProgressBar1->setValue(0);
    // The signature comes first: a refused update costs no installer download.
    resposta_ = pedir(kAssinatura);
    connect(resposta_, &QNetworkReply::downloadProgress, this,
            guardado([this](qint64 recebidos, qint64 total) {
                if (recebidos > VerificadorDeInstalador::kMaiorAssinatura ||
                    total > VerificadorDeInstalador::kMaiorAssinatura)
                    falhar(tr("A assinatura da atualização é grande demais."));
            }));
    connect(resposta_, &QNetworkReply::finished, this,
            guardado(this, &TFrmAtualiza::assinaturaRecebida));
}

void TFrmAtualiza::assinaturaRecebida()
{
    QNetworkReply* resposta = std::exchange(resposta_, nullptr);
    resposta->deleteLater();
    if (terminado_)
        return;
    if (resposta->error() != QNetworkReply::NoError) {
        falhar(tr("Não foi possível obter a assinatura da atualização (%1).")
                   .arg(resposta->errorString()));
        return;
    }
    try {
        assinatura_ =
            verificador_.conferirAssinatura(resposta->readAll(), versaoServida_, compilacao_);
    } catch (const ErroDeAtualizacao& erro) {
        falhar(erro.motivo());
        return;
    }
    baixarInstalador();
}

void TFrmAtualiza::baixarInstalador()
{
    arquivo_.setFileName(QDir::current().filePath(kArquivoParcial));
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        falhar(tr("Não foi possível criar o arquivo %1: %2.")
                   .arg(arquivo_.fileName(), arquivo_.errorString()));
        return;
    }
    resposta_ = pedir(kInstalador);
    connect(resposta_, &QNetworkReply::downloadProgress, this,
            guardado([this](qint64, qint64 total) { IdHTTP1WorkBegin(total); }));
    connect(resposta_, &QNetworkReply::readyRead, this,
            guardado(this, &TFrmAtualiza::gravarRecebido));
    connect(resposta_, &QNetworkReply::finished, this,
            guardado(this, &TFrmAtualiza::instaladorRecebido));
}

void TFrmAtualiza::IdHTTP1WorkBegin(qint64 total)
{
    // A reply without a length is measured against the signed size.
    const qint64 esperado = total > 0 ? total : assinatura_->tamanho;
    ProgressBar1->setMaximum(int(std::min<qint64>(esperado, INT_MAX)));
}

void TFrmAtualiza::IdHTTP1Work(qint64 recebidos)
{
    ProgressBar1->setValue(int(std::min<qint64>(recebidos, ProgressBar1->maximum())));
}

void TFrmAtualiza::IdHTTP1WorkEnd()
{
    ProgressBar1->setValue(ProgressBar1->maximum());
}

void TFrmAtualiza::gravarRecebido()
{
    // Written to disk as it arrives: the installer is never held whole in memory.
    while (resposta_ && resposta_->bytesAvailable() > 0) {
        const QByteArray parte = resposta_->read(64 * 1024);
        recebidos_ += parte.size();
        if (recebidos_ > assinatura_->tamanho) {
            falhar(tr("O instalador recebido é maior do que o assinado."));
            return;
        }
        if (arquivo_.write(parte) != parte.size()) {
            falhar(tr("Não foi possível gravar o arquivo %1: %2.")
                       .arg(arquivo_.fileName(), arquivo_.errorString()));
            return;
        }
        resumo_.acrescentar(parte.constData(), parte.size());
        IdHTTP1Work(recebidos_);
    }
}

void TFrmAtualiza::instaladorRecebido()
{
    if (terminado_ || !resposta_)
        return;
    gravarRecebido();
    QNetworkReply* resposta = std::exchange(resposta_, nullptr);
    resposta->deleteLater();
    if (terminado_)
        return;
    if (resposta->error() != QNetworkReply::NoError) {
        falhar(tr("O download da atualização falhou (%1).").arg(resposta->errorString()));
        return;
    }
    IdHTTP1WorkEnd();
    arquivo_.close();
    try {
        if (recebidos_ != assinatura_->tamanho)
            throw ErroDeAtualizacao(tr("O instalador recebido está incompleto."));
        verificador_.conferirArquivo(*assinatura_, resumo_.final());
    } catch (const ErroDeAtualizacao& erro) {
        falhar(erro.motivo());
        return;
    }
    iniciarInstalador();
}

void TFrmAtualiza::iniciarInstalador()
{
    const QString final = QDir::current().absoluteFilePath(kArquivoFinal);
    QFile::remove(final);
    if (!arquivo_.rename(final)) {
        falhar(tr("Não foi possível gravar o arquivo %1: %2.").arg(final, arquivo_.errorString()));
        return;
    }
    QFile::setPermissions(final, QFile::permissions(final) | QFile::ExeOwner | QFile::ExeUser);
    if (!QProcess::startDetached(final, {})) {
        falhar(tr("Não foi possível iniciar o instalador %1.").arg(final));
        return;
    }
    Timer2->stop();
    Timer3->start();
}

void TFrmAtualiza::Timer2Timer()
{
    // A transfer that made no progress since the last check has stalled.
    if (resposta_ && recebidos_ == UltimaPosicao) {
        falhar(tr("O download da atualização parou."));
        return;
    }
    UltimaPosicao = recebidos_;
}

void TFrmAtualiza::Timer3Timer()
{
    QCoreApplication::quit();
}

void TFrmAtualiza::falhar(const QString& motivo)
{
    if (std::exchange(terminado_, true))
        return;
    Timer1->stop();
    Timer2->stop();
    if (QNetworkReply* resposta = std::exchange(resposta_, nullptr)) {
        resposta->disconnect(this);
        resposta->abort();
        resposta->deleteLater();
    }
    descartarArquivo();
    mensagens_.mensagem(this, tr("A atualização não foi instalada. %1").arg(motivo));
    close();
}

void TFrmAtualiza::descartarArquivo()
{
    if (arquivo_.fileName().endsWith(kArquivoParcial)) {
        arquivo_.close();
        arquivo_.remove();
    }
}
