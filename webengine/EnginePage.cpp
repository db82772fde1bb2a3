#include "webengine/EnginePage.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>

EnginePage::EnginePage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    connect(this, &QWebEnginePage::newWindowRequested, this, &EnginePage::handleNewWindowRequested);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this,
            &EnginePage::handlePermissionRequested);
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            &EnginePage::handleFeaturePermissionRequested);
#endif
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // windowCloseRequested is left unconnected: a page cannot close the program's window.
}

bool EnginePage::isWebAddress(const QUrl &url)
{
    static const QStringList schemes{"https", "http", "about", "data", "blob"};
    return schemes.contains(url.scheme());
}

bool EnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isWebAddress(url))
        return true;
    // Links the user follows to write a mail or to call are the system's business. Any other
    // scheme never reaches the system: protocol handlers can start programs. (The engine asks
    // here before it would hand an address of a scheme it does not know to the system.)
    if (isMainFrame && type == NavigationTypeLinkClicked &&
        (url.scheme() == "mailto" || url.scheme() == "tel"))
        QDesktopServices::openUrl(url);
    return false;
}

// There is one window: what a page would open in a new one opens here. The request itself is
// left unanswered, so no second page is made.
void EnginePage::handleNewWindowRequested(QWebEngineNewWindowRequest &request)
{
    if (request.isUserInitiated() && isWebAddress(request.requestedUrl()))
        load(request.requestedUrl());
}

// Denied at once, so that a page never waits for an answer nobody gives. Qt 6.8 replaced the
// feature requests with permission objects; the older API is used only where it is the one.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void EnginePage::handlePermissionRequested(QWebEnginePermission permission)
{
    permission.deny();
}
#else
void EnginePage::handleFeaturePermissionRequested(const QUrl &origin, Feature feature)
{
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
}
#endif
