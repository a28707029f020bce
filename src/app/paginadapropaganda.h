#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <functional>

// The advertising page, kept to the publisher's server. A link clicked to any other address
// opens in the desktop's browser instead; any other navigation elsewhere (a script's, a
// redirect, a frame) is dropped. No pop-up, download, file dialog, script dialog, full screen
// or permission (camera, location…) gets through, nothing is kept between runs, and scripts
// run for the page but cannot open windows or reach the clipboard.
class PaginaDaPropaganda : public QWebEnginePage {
    Q_OBJECT
public:
    // `abrirFora` opens an address in the desktop's browser.
    PaginaDaPropaganda(const QUrl& editora, std::function<void(const QUrl&)> abrirFora,
                       QObject* parent = nullptr);

    // The address is on the publisher's server: same scheme, host and port.
    bool daEditora(const QUrl& endereco) const;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override
    {
        return {};
    }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    bool javaScriptConfirm(const QUrl&, const QString&) override { return false; }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override
    {
        return false;
    }

private:
    QUrl editora_;
    std::function<void(const QUrl&)> abrirFora_;
};
