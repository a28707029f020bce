#pragma once

#include "configuracao.h"
#include "verificador.h"

#include <QDate>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class Mensagens;
class QLabel;
class QNetworkReply;
class QPushButton;
class QProgressBar;
class QTimer;

// The download window: a borderless progress bar, with the bytes received, the speed and
// Cancelar below it. Three seconds after it is shown it fetches the installer's signature,
// checks it, then downloads the installer into a new private folder as it arrives. Once the
// file is complete and closed, its contents on disk are checked against the signature; it then
// becomes "setup.exe" in that folder and is started from there, and a second later the program
// closes its windows as the user would, so that any window with pending work can ask first. A
// download that brings less than kMenorProgresso bytes between two checks of Timer2 has
// stalled. Any failure is reported once, the folder is removed with what arrived, nothing is
// started, and the window closes with the program still running. Cancelar, Escape and
// lower-case x close it, likewise.
class TFrmAtualiza : public QDialog {
    Q_OBJECT
public:
    TFrmAtualiza(const PublisherSettings& editora, Mensagens& mensagens, QByteArray versaoServida,
                 QDate compilacao, const VerificadorDeInstalador& verificador,
                 QWidget* parent = nullptr);
    ~TFrmAtualiza() override;

    static constexpr const char* kInstalador = "/tabelora/setup.exe";
    static constexpr const char* kAssinatura = "/tabelora/setup.exe.minisig";
    // Bytes: less than this (or than what is left) between two checks is no progress.
    static constexpr qint64 kMenorProgresso = 16 * 1024;

    QProgressBar* ProgressBar1;
    QLabel* LabelProgresso;  // the bytes received, of how many, and at what speed
    QPushButton* BtnCancelar;
    QNetworkAccessManager IdHTTP1;
    QTimer* Timer1;  // starts the download
    QTimer* Timer2;  // checks that the download progresses, every 30 seconds
    QTimer* Timer3;  // ends the program after the installer was started

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void IdHTTP1WorkBegin(qint64 total);
    void IdHTTP1Work(qint64 recebidos);
    void IdHTTP1WorkEnd();

    QNetworkReply* pedir(const char* caminho);
    void assinaturaRecebida();
    void baixarInstalador();
    void gravarRecebido();
    void instaladorRecebido();
    void iniciarInstalador();
    void falhar(const QString& motivo);
    void descartarArquivo();
    // The network failure as a user can read it.
    QString motivoDaRede(QNetworkReply* resposta) const;

    PublisherSettings editora_;
    Mensagens& mensagens_;
    QByteArray versaoServida_;
    QDate compilacao_;
    const VerificadorDeInstalador& verificador_;

    QNetworkReply* resposta_ = nullptr;
    std::optional<VerificadorDeInstalador::Assinatura> assinatura_;
    std::unique_ptr<QTemporaryDir> pasta_;  // private: no one else can change what was checked
    QFile arquivo_;
    qint64 recebidos_ = 0;
    QElapsedTimer relogio_;  // since the installer was asked for
    qint64 UltimaPosicao = 0;
    bool terminado_ = false;
};
