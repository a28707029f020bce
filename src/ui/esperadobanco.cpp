/*
 * Runs blocking work on a second thread while the calling thread turns an event loop, so the
 * windows keep painting. aguardar() waits first with user input held back, then, once antesMs_ has
 * passed, behind JanelaDeEspera. Cancelling only calls the caller's function: the wait lasts until
 * the work itself ends. mostrarProgresso() has to come before aguardar(), which hands its values
 * to the window.
 */
#include "esperadobanco.h"

#include "nomeado.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace {

// The window shown while the statement waits. It stays until the statement has ended; Escape
// cancels, as its button does.
class JanelaDeEspera : public QDialog {
public:
    JanelaDeEspera(const QString& texto, std::function<void()> cancelar,
                   const std::atomic<qint64>* feito, qint64 total)
        : QDialog(QApplication::activeWindow()), cancelar_(std::move(cancelar))
    {
        texto_->setText(texto);
        setObjectName(QStringLiteral("EsperaDoBanco"));
        setWindowTitle(EsperaDoBanco::tr("Aguardando"));
        setWindowModality(Qt::ApplicationModal);
        auto* barra = nomeado(new QProgressBar, "Barra");
        barra->setRange(0, 0);  // no end is known
        if (feito && total > 0) {
            barra->setRange(0, kPassos);
            const auto avancar = [barra, feito, total] {
                // The count is scaled to kPassos, multiplying first to keep the fraction: 50 of
                // 200 gives 50 * 1000 / 200 = 250. A count beyond the total stays at 1000.
                barra->setValue(int(std::min<qint64>(*feito * kPassos / total, kPassos)));
            };
            avancar();
            connect(&relogio_, &QTimer::timeout, barra, avancar);
            relogio_.start(100);
        }
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(texto_);
        layout->addWidget(barra);
        layout->addWidget(botao_, 0, Qt::AlignRight);
        connect(botao_, &QPushButton::clicked, this, &JanelaDeEspera::reject);
    }

    void reject() override
    {
        // The disabled button records that cancelling was already asked for, so cancelar_ runs
        // once at most.
        if (!botao_->isEnabled())
            return;
        botao_->setEnabled(false);
        texto_->setText(EsperaDoBanco::tr("Cancelando…"));
        cancelar_();
    }

private:
    static constexpr int kPassos = 1000;
    QTimer relogio_;
    std::function<void()> cancelar_;
    QLabel* texto_ = nomeado(new QLabel, "Texto");
    QPushButton* botao_ = nomeado(new QPushButton(EsperaDoBanco::tr("Cancelar")), "BtnCancelar");
};

}  // namespace

EsperaDoBanco::EsperaDoBanco(QString texto)
    : texto_(texto.isEmpty() ? tr("Aguardando o banco de dados…") : std::move(texto))
{
}

// Keeps the pointer, not the count: `feito` must stay valid until aguardar() returns.
void EsperaDoBanco::mostrarProgresso(const std::atomic<qint64>* feito, qint64 total, int antesMs)
{
    feito_ = feito;
    total_ = total;
    antesMs_ = antesMs;
}

void EsperaDoBanco::aguardar(const std::function<void()>& trabalho,
                             const std::function<void()>& cancelar)
{
    QEventLoop laco;
    std::atomic<bool> terminou = false;
    std::exception_ptr erro;
    std::thread executor([&] {
        try {
            trabalho();
        } catch (...) {
            // An exception leaving the thread's function would end the program, so it is carried
            // over to the calling thread.
            erro = std::current_exception();
        }
        terminou = true;
        // Queued, so that quit() runs in the loop's own thread, even when the work ends before
        // exec() starts.
        QMetaObject::invokeMethod(&laco, &QEventLoop::quit, Qt::QueuedConnection);
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<JanelaDeEspera> janela;
    QTimer aviso;
    aviso.setSingleShot(true);
    QObject::connect(&aviso, &QTimer::timeout, &laco, [&] {
        janela = std::make_unique<JanelaDeEspera>(texto_, cancelar, feito_, total_);
        janela->show();
        laco.quit();  // from now on the window takes the user's input
    });
    aviso.start(antesMs_);
    laco.exec(QEventLoop::ExcludeUserInputEvents);
    // The first loop ends either by the work or by the window appearing; only the latter needs a
    // second wait.
    if (!terminou)
        laco.exec();
    // After the join `erro` can be read without a race, and nothing the thread refers to is still
    // in use.
    executor.join();
    janela.reset();
    QApplication::restoreOverrideCursor();
    if (erro)
        std::rethrow_exception(erro);
}
