/*
 * Sets up a web page that stays on one server: the constructor switches off browser features and
 * refuses permission and full-screen requests, and acceptNavigationRequest judges navigations with
 * daEditora. A refused link may still go out through the abrirFora_ callback.
 */
#include "paginadapropaganda.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

// A profile of its own, kept in memory only: no cookie or storage of the page outlives the run.
QWebEngineProfile* perfilDeUmaVez()
{
    // Built without a storage name, which is what makes Qt keep the profile off the disk. It has
    // no parent yet, since the page does not exist; the constructor below adopts it.
    auto* perfil = new QWebEngineProfile;
    QObject::connect(perfil, &QWebEngineProfile::downloadRequested, perfil,
                     [](QWebEngineDownloadRequest* pedido) { pedido->cancel(); });
    return perfil;
}

}  // namespace

PaginaDaPropaganda::PaginaDaPropaganda(const QUrl& editora,
                                       std::function<void(const QUrl&)> abrirFora, QObject* parent)
    : QWebEnginePage(perfilDeUmaVez(), parent), editora_(editora), abrirFora_(std::move(abrirFora))
{
    profile()->setParent(this);  // goes after the page, which needs it to the end
    QWebEngineSettings* ajustes = settings();
    // A page that cannot be reached leaves the panel blank rather than showing the browser's
    // own error page.
    ajustes->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    for (const auto negado :
         {QWebEngineSettings::JavascriptCanOpenWindows,
          QWebEngineSettings::JavascriptCanAccessClipboard, QWebEngineSettings::JavascriptCanPaste,
          QWebEngineSettings::AllowWindowActivationFromJavaScript,
          QWebEngineSettings::LocalContentCanAccessFileUrls,
          QWebEngineSettings::LocalContentCanAccessRemoteUrls,
          QWebEngineSettings::LocalStorageEnabled, QWebEngineSettings::PluginsEnabled,
          QWebEngineSettings::PdfViewerEnabled, QWebEngineSettings::FullScreenSupportEnabled,
          QWebEngineSettings::ScreenCaptureEnabled, QWebEngineSettings::AllowRunningInsecureContent,
          QWebEngineSettings::AllowGeolocationOnInsecureOrigins,
          QWebEngineSettings::FocusOnNavigationEnabled, QWebEngineSettings::NavigateOnDropEnabled,
          QWebEngineSettings::DnsPrefetchEnabled})
        ajustes->setAttribute(negado, false);
    ajustes->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origem, Feature recurso) {
                setFeaturePermission(origem, recurso, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest pedido) { pedido.reject(); });
}

bool PaginaDaPropaganda::daEditora(const QUrl& endereco) const
{
    const auto porta = [](const QUrl& url) {
        // A port left out counts as the scheme's usual one, so under https an address with ":443"
        // matches the same host without a port.
        return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
    };
    // The scheme counts too: a move from http to https on the same host is already another server
    // here.
    return endereco.scheme() == editora_.scheme() &&
           endereco.host().compare(editora_.host(), Qt::CaseInsensitive) == 0 &&
           porta(endereco) == porta(editora_);
}

bool PaginaDaPropaganda::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                                 bool isMainFrame)
{
    if (daEditora(url) || url == QUrl(QStringLiteral("about:blank")))
        return true;
    const bool daWeb =
        url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    // Only web schemes reach the desktop, so a clicked link cannot start a local file or another
    // program's handler. The callback is tested because calling an empty std::function throws.
    if (isMainFrame && type == NavigationTypeLinkClicked && daWeb && abrirFora_)
        abrirFora_(url);
    return false;
}
