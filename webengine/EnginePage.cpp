#include "webengine/EnginePage.h"

#include "screen/AsyncErrors.h"
#include "webengine/MainFrameRequests.h"
#include "webengine/NavigationPolicy.h"
#include "webengine/SignInDialog.h"

#include <QAuthenticator>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLabel>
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

    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl &address, QAuthenticator *authenticator) {
                SignInDialog::ask(SignInDialog::Asker::Site, address.host(), authenticator,
                                  QWebEngineView::forPage(this));
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl &, QAuthenticator *authenticator, const QString &proxyHost) {
                SignInDialog::ask(SignInDialog::Asker::Proxy, proxyHost, authenticator,
                                  QWebEngineView::forPage(this));
            });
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

namespace {

// "localhost says": the host of the page that asks, or the page's address where it has none.
QString asker(const QUrl &origin)
{
    return QObject::tr("%1 says").arg(origin.host().isEmpty() ? origin.toDisplayString()
                                                              : origin.host());
}

// A message of the page's with the given buttons, named for the site that asks; the page's
// words are plain text, never markup. Returns the button pressed.
int showPageMessage(const QUrl &origin, const QString &message,
                    QMessageBox::StandardButtons buttons, QWidget *parent)
{
    QMessageBox box(QMessageBox::NoIcon, asker(origin), QString(), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    return box.exec();
}

} // namespace

// The engine wants each answer before its call returns: the dialogs wait in an event loop of
// their own.
void EnginePage::javaScriptAlert(const QUrl &securityOrigin, const QString &message)
{
    showPageMessage(securityOrigin, message, QMessageBox::Ok, QWebEngineView::forPage(this));
}

bool EnginePage::javaScriptPrompt(const QUrl &securityOrigin, const QString &message,
                                  const QString &defaultValue, QString *result)
{
    QInputDialog dialog(QWebEngineView::forPage(this));
    dialog.setWindowTitle(asker(securityOrigin));
    dialog.setLabelText(message);
    dialog.setTextValue(defaultValue);
    if (auto *label = dialog.findChild<QLabel *>())
        label->setTextFormat(Qt::PlainText);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *result = dialog.textValue();
    return true;
}

// A page's beforeunload question comes as a confirmation too; while the window closes, it is
// the browser's "Leave site?".
bool EnginePage::javaScriptConfirm(const QUrl &securityOrigin, const QString &message)
{
    if (!askingToLeave) {
        return showPageMessage(securityOrigin, message, QMessageBox::Ok | QMessageBox::Cancel,
                               QWebEngineView::forPage(this)) == QMessageBox::Ok;
    }
    QMessageBox question(QMessageBox::Question, tr("Leave site?"), asker(securityOrigin),
                         QMessageBox::NoButton, QWebEngineView::forPage(this));
    question.setInformativeText(tr("Changes you made may not be saved."));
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
