#include "webengine/EngineWebViewComponent.h"

#include "core/ProductName.h"
#include "policy/AcceptLanguages.h"
#include "screen/WindowFront.h"
#include "webengine/EnginePage.h"
#include "webengine/EngineWebView.h"
#include "webengine/parts/ProxySignIns.h"
#include "webengine/parts/Spelling.h"

#include <QLocale>
#include <QStandardPaths>
#include <QWebEngineDownloadRequest>
#include <QWebEngineSettings>

// A named profile is stored on disk; Qt's default profile is off the record.
EngineWebViewComponent::EngineWebViewComponent(UserActivity::Clock clock, QSystemTrayIcon *trayIcon,
                                               const ProfilePolicies &policies)
    : persistentProfile(productName())
    , activity(clock ? std::move(clock) : UserActivity::steadyClock())
    , downloads(
          policies.downloadFolder.isEmpty()
              ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
              : policies.downloadFolder,
          &activity,
          [](const QWebEngineDownloadRequest *download) {
              const auto *page = qobject_cast<const EnginePage *>(download->page());
              return page ? page->requesterOf(download->url()) : QUrl();
          },
          &questions)
    , zoom(StateFile::pathFor(QStringLiteral("zoom.json")))
    , permissionAnswers(StateFile::pathFor(QStringLiteral("permissions.json")), &questions)
    , pageSignIns(&questions)
    , permissionState(&persistentProfile, &permissionAnswers)
    , notifications(
          &persistentProfile, [this](const QUrl &origin) { showWindowOf(origin); }, trayIcon,
          nullptr)
{
    QObject::connect(&persistentProfile, &QWebEngineProfile::downloadRequested, &downloads,
                     &DownloadSaver::handleDownloadRequested);
    // Every cookie survives a restart, session cookies too, as in a browser that goes on where
    // it left off: services sign in with cookies that have no expiry. A sign-out ends them, and
    // the service decides when its session expires.
    persistentProfile.setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
    cookiesOnDisk.follow(persistentProfile);
    persistentProfile.setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    // Pages get the user's languages; the program's own texts stay in its default locale.
    persistentProfile.setHttpAcceptLanguage(acceptLanguageHeader(QLocale::system().uiLanguages()));
    Spelling::setUp(persistentProfile, policies.spellingLanguages);
    pageSignIns.proxySignIns()->setKnownServers(policies.knownProxies);

    // Where Qt's defaults differ from what a desktop web view is expected to do.
    QWebEngineSettings *settings = persistentProfile.settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, true);
    // A page may copy from a user action and show an element in full screen; it never reads
    // the clipboard by script (the user's own paste always works).
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, true);
    settings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    // The service's page may share the screen: each page asks the user first (ScreenSharing),
    // and nothing is shared otherwise. Before Qt 6.7 the program cannot ask what to share.
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
#endif
    // A PDF opens in the engine's own viewer, as a page of the stack; the viewer is the one
    // plug-in there is.
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, true);
    settings->setAttribute(QWebEngineSettings::PdfViewerEnabled, true);
}

QWidget *EngineWebViewComponent::createWebView(QWidget *parent, const QUrl &firstRequest,
                                               WebViewHandlers handlers)
{
    auto *view =
        new EngineWebView(&persistentProfile, &downloads, &activity, &zoom, &permissionAnswers,
                          &pageSignIns, firstRequest, handlers, parent);
    views.removeAll(nullptr);
    views.append(view);
    handlers.created(view);
    view->tellUnreadCount(&unread);
    view->loadWhenShown(firstRequest);
    return view;
}

void EngineWebViewComponent::closeWithoutAsking()
{
    for (EngineWebView *view : std::as_const(views))
        if (view)
            view->closeWithoutAsking();
}

void EngineWebViewComponent::openLink(const QUrl &address)
{
    views.removeAll(nullptr);
    if (!views.isEmpty())
        views.constFirst()->openLink(address);
}

// The page that sent it is among the main window's; the window comes to the front as it was.
void EngineWebViewComponent::showWindowOf(const QUrl &)
{
    for (EngineWebView *view : std::as_const(views)) {
        if (!view)
            continue;
        bringToFront(*view->window());
        return;
    }
}
