#include "webengine/EnginePage.h"

#include "screen/AsyncErrors.h"
#include "webengine/MainFrameRequests.h"
#include "webengine/NavigationPolicy.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineView>

#include <utility>

EnginePage::EnginePage(QWebEngineProfile *profile, const QUrl &service, QObject *parent)
    : QWebEnginePage(profile, parent)
    , service(service)
    , mainFrameRequests(new MainFrameRequests(this))
{
    setUrlRequestInterceptor(mainFrameRequests);
    // An untrusted certificate is never accepted: the page is not shown and the load fails.
    connect(this, &QWebEnginePage::certificateError, this,
            [](QWebEngineCertificateError error) { error.rejectCertificate(); });
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
            return;
        showsFormPostAnswer = !lastRequestWasPlainGet();
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus &&
            info.url() != QUrl(QStringLiteral("about:blank")))
            shownDocument = true;
    });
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
    // A page's window.close() cannot close the program's window (see CloseGuard).
}

bool EnginePage::lastRequestWasPlainGet() const
{
    return mainFrameRequests->lastWasPlainGet();
}

void EnginePage::reloadSendingTheFormAgain()
{
    formResendConfirmed = true;
    triggerAction(Reload);
}

// Qt asks a page's beforeunload question as a confirmation, in its own words; while the window
// closes, the question is the browser's "Leave site?".
bool EnginePage::javaScriptConfirm(const QUrl &securityOrigin, const QString &message)
{
    if (!askingToLeave)
        return QWebEnginePage::javaScriptConfirm(securityOrigin, message);
    QMessageBox question(QMessageBox::Question, tr("Leave site?"),
                         tr("Changes you made may not be saved."), QMessageBox::NoButton,
                         QWebEngineView::forPage(this));
    QPushButton *leave = question.addButton(tr("Leave"), QMessageBox::AcceptRole);
    question.setDefaultButton(question.addButton(tr("Stay"), QMessageBox::RejectRole));
    question.exec(); // Qt wants the answer before this returns
    const bool leaving = question.clickedButton() == leave;
    Q_EMIT leaveAnswered(leaving);
    return leaving;
}

bool EnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame && !opening.isEmpty() && std::exchange(opening, QUrl()) == url)
        return true;
    if (isMainFrame && type == NavigationTypeReload && showsFormPostAnswer) {
        const bool confirmed = std::exchange(formResendConfirmed, false);
        if (!confirmed) {
            Q_EMIT formResendAsked();
            return false;
        }
    }
    switch (navigationDecision(
        {url, isMainFrame, type == NavigationTypeLinkClicked, service, this->url()})) {
    case NavigationDecision::LoadHere:
        return true;
    case NavigationDecision::SystemBrowser:
        QDesktopServices::openUrl(url);
        return false;
    case NavigationDecision::HandToSystem:
        if (const std::optional<QUrl> address = addressForSystemHandler(url)) {
            QDesktopServices::openUrl(*address);
            return false;
        }
        break;
    case NavigationDecision::OpenPopUp: // only for new windows
    case NavigationDecision::Refuse:
        break;
    }
    qCDebug(tarnwellLog, "Refused a navigation to a %s: address", qUtf8Printable(url.scheme()));
    return false;
}

// A new window that the rules let through becomes a page of the engine's own, so that its
// opener, referrer and later changes of address work as in a browser.
void EnginePage::handleNewWindowRequested(QWebEngineNewWindowRequest &request)
{
    const bool popUp = request.destination() == QWebEngineNewWindowRequest::InNewDialog;
    switch (newWindowDecision(
        {request.requestedUrl(), request.isUserInitiated(), popUp, service, this->url()})) {
    case NavigationDecision::LoadHere:
        Q_EMIT newPageRequested(request);
        return;
    case NavigationDecision::OpenPopUp:
        Q_EMIT popUpRequested(request);
        return;
    case NavigationDecision::SystemBrowser:
        QDesktopServices::openUrl(request.requestedUrl());
        return;
    case NavigationDecision::HandToSystem:
    case NavigationDecision::Refuse:
        break;
    }
    qCDebug(tarnwellLog, "Refused a new window for a %s: address",
            qUtf8Printable(request.requestedUrl().scheme()));
}

// Denied at once, so that a page never waits for an answer nobody gives. Qt 6.8 replaced the
// feature requests with permission objects; the older API is used only where it is the one.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void EnginePage::handlePermissionRequested(QWebEnginePermission permission)
{
    qCDebug(tarnwellLog, "Denied a permission request (%d)", int(permission.permissionType()));
    permission.deny();
}
#else
void EnginePage::handleFeaturePermissionRequested(const QUrl &origin, Feature feature)
{
    qCDebug(tarnwellLog, "Denied a permission request (%d)", int(feature));
    setFeaturePermission(origin, feature, PermissionDeniedByUser);
}
#endif
