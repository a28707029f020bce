/*
 * Downloads an installer, checks it and starts it, in a chain driven by timers and network
 * signals. Timer1 fetches the signature, whose signed size then bounds the installer download; the
 * installer is written to a temporary folder, read back, compared with the signature and launched,
 * after which Timer3 closes the program's windows. Timer2 watches for a stalled transfer
 * meanwhile. Failures go through falhar(), which sets terminado_, and resposta_ holds the one
 * reply under way, or null between transfers.
 */
#include "tfrmatualiza.h"

#include "atualizacao.h"
#include "guarda.h"
#include "mensagens.h"
#include "nomeado.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QNetworkReply>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kArquivoFinal = QStringLiteral("setup.exe");
const QString kArquivoParcial = QStringLiteral("setup.exe.part");
constexpr int kBloco = 64 * 1024;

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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    ProgressBar1 = nomeado(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setFixedSize(912, 25);
    layout->addWidget(ProgressBar1);
    // Without a title bar, the way out is in sight.
    auto* linha = new QHBoxLayout;
    linha->setContentsMargins(6, 0, 6, 0);
    LabelProgresso = nomeado(new QLabel(this), "LabelProgresso");
    BtnCancelar = nomeado(new QPushButton(tr("Cancelar"), this), "BtnCancelar");
    BtnCancelar->setAutoDefault(false);
    linha->addWidget(LabelProgresso, 1);
    linha->addWidget(BtnCancelar);
    layout->addLayout(linha);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtnCancelar, &QPushButton::clicked, this, &QWidget::close);

    Timer1 = nomeado(new QTimer(this), "Timer1");
    Timer1->setInterval(3000);
    Timer2 = nomeado(new QTimer(this), "Timer2");
    Timer2->setInterval(30000);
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
        // abort() emits finished at once; still connected, that would run a slot of an object
        // being destroyed.
        resposta_->disconnect(this);
        interromper(resposta_);
    }
    // After a successful start this leaves the folder on disk, since automatic removal was turned
    // off by then.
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
    // Escape and lower-case x close the window, as Cancelar does; upper-case X does nothing.
    if (event->key() == Qt::Key_Escape || event->text() == QLatin1String("x"))
        close();
}

QNetworkReply* TFrmAtualiza::pedir(const char* caminho)
{
    // The stall check speaks first; the transfer's own time-out is only a last resort.
    return IdHTTP1.get(pedidoAEditora(editora_, caminho, 2 * Timer2->interval()));
}

QString TFrmAtualiza::motivoDaRede(QNetworkReply* resposta) const
{
    const int status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    switch (resposta->error()) {
        case QNetworkReply::HostNotFoundError:
            return tr("O servidor da Orvalen não foi encontrado.");
        case QNetworkReply::ConnectionRefusedError:
            return tr("O servidor da Orvalen recusou a conexão.");
        case QNetworkReply::TimeoutError:
        // Qt can report an expired transfer time-out as a cancelled operation. The window's own
        // aborts do not arrive here, as their replies are disconnected first.
        case QNetworkReply::OperationCanceledError:
            return tr("O servidor da Orvalen demorou demais para responder.");
        case QNetworkReply::ContentNotFoundError:
            return tr("O arquivo não foi encontrado no servidor da Orvalen.");
        case QNetworkReply::RemoteHostClosedError:
            return tr("O servidor da Orvalen encerrou a conexão.");
        default:
            break;
    }
    // Without an HTTP answer status is 0 and the general text below is used; a 503, for example,
    // is reported by its number.
    if (status >= 400)
        return tr("O servidor da Orvalen respondeu com o erro %1.").arg(status);
    return tr("A comunicação com o servidor da Orvalen falhou.");
}

void TFrmAtualiza::Timer1Timer()
{
    // The timer repeats, so without this a second request would go out 3 seconds later.
    Timer1->stop();
    Timer2->start();
    ProgressBar1->setValue(0);
    // The signature comes first: a refused update costs no installer download.
    resposta_ = pedir(kAssinatura);
    connect(resposta_, &QNetworkReply::downloadProgress, this,
            guardado([this](qint64 recebidos, qint64 total) {
                // An unknown length comes as -1, which passes the second test, so the bytes
                // received are tested too.
                if (recebidos > VerificadorDeInstalador::kMaiorAssinatura ||
                    total > VerificadorDeInstalador::kMaiorAssinatura)
                    falhar(tr("A assinatura da atualização é grande demais."));
            }));
    connect(resposta_, &QNetworkReply::finished, this,
            guardado(this, &TFrmAtualiza::assinaturaRecebida));
}

void TFrmAtualiza::assinaturaRecebida()
{
    // Taken out first, so that falhar() finds no reply to abort when this finished one turns out
    // bad.
    QNetworkReply* resposta = std::exchange(resposta_, nullptr);
    resposta->deleteLater();
    if (terminado_)
        return;
    if (resposta->error() != QNetworkReply::NoError) {
        falhar(tr("Não foi possível obter a assinatura da atualização. %1")
                   .arg(motivoDaRede(resposta)));
        return;
    }
    try {
        // A refusal comes as ErroDeAtualizacao. What is returned holds the size that the progress
        // text, the stall check and the final comparison rely on.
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
    pasta_ =
        std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("tabelora-XXXXXX")));
    if (!pasta_->isValid()) {
        falhar(
            tr("Não foi possível criar uma pasta para o download: %1.").arg(pasta_->errorString()));
        return;
    }
    QFile::setPermissions(pasta_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    arquivo_.setFileName(pasta_->filePath(kArquivoParcial));
    // NewOnly makes the opening fail if the file already exists, instead of writing into it.
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        falhar(tr("Não foi possível criar o arquivo %1: %2.")
                   .arg(arquivo_.fileName(), arquivo_.errorString()));
        return;
    }
    resposta_ = pedir(kInstalador);
    relogio_.start();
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
    // The bar counts in int: 3,000,000,000 bytes expected become a maximum of 2,147,483,647, and
    // IdHTTP1Work() caps the value in the same way.
    ProgressBar1->setMaximum(int(std::min<qint64>(esperado, INT_MAX)));
}

void TFrmAtualiza::IdHTTP1Work(qint64 recebidos)
{
    ProgressBar1->setValue(int(std::min<qint64>(recebidos, ProgressBar1->maximum())));
    const QLocale local;
    // These are milliseconds, at least 1 so that the rate below never divides by zero: 5,000,000
    // bytes in 2000 ms give 2,500,000 per second.
    const qint64 segundos = std::max<qint64>(relogio_.elapsed(), 1);
    LabelProgresso->setText(tr("%1 de %2 — %3/s")
                                .arg(local.formattedDataSize(recebidos),
                                     local.formattedDataSize(assinatura_->tamanho),
                                     local.formattedDataSize(recebidos * 1000 / segundos)));
}

void TFrmAtualiza::IdHTTP1WorkEnd()
{
    ProgressBar1->setValue(ProgressBar1->maximum());
}

void TFrmAtualiza::gravarRecebido()
{
    // Written to disk as it arrives: the installer is never held whole in memory.
    while (resposta_ && resposta_->bytesAvailable() > 0) {
        const QByteArray parte = resposta_->read(kBloco);
        // Counted and compared before writing, so a surplus byte never reaches the disk: with 1000
        // bytes signed, the part that brings the total to 1001 is refused whole.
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
        IdHTTP1Work(recebidos_);
    }
}

void TFrmAtualiza::instaladorRecebido()
{
    if (terminado_ || !resposta_)
        return;
    // Bytes may still be unread when finished arrives; they must be written before the reply is
    // let go.
    gravarRecebido();
    if (terminado_)
        return;  // the last part was refused, and the reply went with it
    QNetworkReply* resposta = std::exchange(resposta_, nullptr);
    resposta->deleteLater();
    if (resposta->error() != QNetworkReply::NoError) {
        falhar(tr("O download da atualização falhou. %1").arg(motivoDaRede(resposta)));
        return;
    }
    IdHTTP1WorkEnd();
    // Data still buffered is forced out here, where a full disk can be reported; close() returns
    // no result.
    if (!arquivo_.flush()) {
        falhar(tr("Não foi possível gravar o arquivo %1: %2.")
                   .arg(arquivo_.fileName(), arquivo_.errorString()));
        return;
    }
    arquivo_.close();
    try {
        // What is checked is the file as it lies on disk, closed: the bytes that will run.
        if (!arquivo_.open(QIODevice::ReadOnly))
            throw ErroDeAtualizacao(
                tr("Não foi possível ler o arquivo %1.").arg(arquivo_.fileName()));
        VerificadorDeInstalador::Resumo resumo;
        qint64 lidos = 0;
        while (!arquivo_.atEnd()) {
            const QByteArray parte = arquivo_.read(kBloco);
            lidos += parte.size();
            resumo.acrescentar(parte.constData(), parte.size());
        }
        arquivo_.close();
        if (lidos != assinatura_->tamanho)
            throw ErroDeAtualizacao(tr("O instalador recebido está incompleto."));
        // No result is tested here: a refusal has to come as ErroDeAtualizacao, or the installer
        // would start.
        verificador_.conferirArquivo(*assinatura_, resumo.final());
    } catch (const ErroDeAtualizacao& erro) {
        falhar(erro.motivo());
        return;
    }
    iniciarInstalador();
}

void TFrmAtualiza::iniciarInstalador()
{
    const QString final = pasta_->filePath(kArquivoFinal);
    if (!arquivo_.rename(final)) {
        falhar(tr("Não foi possível gravar o arquivo %1: %2.").arg(final, arquivo_.errorString()));
        return;
    }
    QFile::setPermissions(final, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Detached, so the installer goes on running when the program closes.
    if (!QProcess::startDetached(final, {}, pasta_->path())) {
        falhar(tr("Não foi possível iniciar o instalador %1.").arg(final));
        return;
    }
    pasta_->setAutoRemove(false);  // the installer runs from there
    Timer2->stop();
    Timer3->start();
}

// Runs every 30 seconds and compares the bytes received since the last run with a minimum. Near
// the end the minimum drops to what is left: with 400 bytes missing, 400 are enough, even if
// kMenorProgresso is larger. With everything received the limit is 0, so a reply that has yet to
// finish is not called stalled. Signature bytes are not counted in recebidos_, so a signature
// still under way at a check has brought no progress.
void TFrmAtualiza::Timer2Timer()
{
    // A transfer that brought almost nothing since the last check has stalled, however steadily
    // a byte or two may still trickle in.
    const qint64 restante = assinatura_ ? assinatura_->tamanho - UltimaPosicao : kMenorProgresso;
    const qint64 vindos = recebidos_ - UltimaPosicao;
    if (resposta_ && vindos < std::min(kMenorProgresso, restante)) {
        falhar(tr("O download da atualização parou: em %1 segundos chegaram só %2.")
                   .arg(QLocale().toString(Timer2->interval() / 1000.0, 'g', 3),
                        QLocale().formattedDataSize(vindos)));
        return;
    }
    UltimaPosicao = recebidos_;
}

void TFrmAtualiza::Timer3Timer()
{
    Timer3->stop();
    close();
    // The windows close as if the user closed them, the main window last: one with pending
    // work may ask, and a refusal keeps the program open.
    QWidgetList janelas;
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (janela->isVisible() && janela != parentWidget())
            janelas.append(janela);
    if (parentWidget())
        janelas.append(parentWidget()->window());
    // Stops at the first refusal: windows already closed stay closed, and the parent's window,
    // being last, remains open.
    for (QWidget* janela : janelas)
        if (!janela->close())
            return;
}

// The common way out for a failure. terminado_ is set first, so a second failure, for instance
// while the message is open, returns at once and the user sees one reason. Timers, reply and file
// are dealt with before the message, so no transfer goes on behind it. Callers must return right
// after the call, since resposta_ and the folder are gone.
void TFrmAtualiza::falhar(const QString& motivo)
{
    if (std::exchange(terminado_, true))
        return;
    Timer1->stop();
    Timer2->stop();
    if (QNetworkReply* resposta = std::exchange(resposta_, nullptr)) {
        // Disconnected before the abort, whose finished signal would otherwise call
        // assinaturaRecebida() or instaladorRecebido() with resposta_ already null.
        resposta->disconnect(this);
        interromper(resposta);
        resposta->deleteLater();
    }
    descartarArquivo();
    mensagens_.mensagem(this, tr("A atualização não foi instalada. %1").arg(motivo));
    close();
}

void TFrmAtualiza::descartarArquivo()
{
    // The file is closed first, because Windows does not normally delete an open one. A second
    // call, from the destructor after a failure, finds nothing left to do.
    arquivo_.close();
    pasta_.reset();  // the folder goes, with whatever arrived
}
