#include "webengine/EnginePage.h"

#include "core/Logging.h"
#include "policy/Askers.h"
#include "policy/NavigationPolicy.h"
#include "policy/UserActivity.h"
#include "webengine/PageRequests.h"
#include "webengine/parts/AppBadgeBridge.h"
#include "webengine/parts/DialogLoop.h"
#include "webengine/parts/PageDialogs.h"
#include "webengine/parts/PagePermissions.h"
#include "webengine/parts/PageSignIn.h"
#include "webengine/parts/ScreenSharing.h"
#include "webengine/parts/SitePermissionAnswers.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <utility>

EnginePage::EnginePage(QWebEngineProfile *profile, const QUrl &service, UserActivity *activity,
                       SitePermissionAnswers *permissions, SignIns *signIns, QObject *parent)
    : QWebEnginePage(profile, parent)
    , service(service)
    , activity(activity)
    , pageRequests(new PageRequests(this))
    , loop(new DialogLoop(this))
    , pageDialogs(new PageDialogs(this, loop))
    , badgeBridge(new AppBadgeBridge(this))
    , sharing(new ScreenSharing(this, service, activity))
    , permissions(permissions)
{
    setUrlRequestInterceptor(pageRequests);
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            pageDialogs->newDocument();
            this->permissions->newDocument(this);
            return;
        }
        showsFormPostAnswer = !lastRequestWasPlainGet();
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && !isBlankPage(info.url()))
            shownDocument = true;
    });
    connect(this, &QWebEnginePage::newWindowRequested, this, &EnginePage::handleNewWindowRequested);
    // A step within the document (a fragment, a pushed entry) moves the page too.
    connect(this, &QWebEnginePage::urlChanged, this, &EnginePage::handleMoved);
    new PagePermissions(this, permissions,
                        [this](const QUrl &origin) { return sharing->grantsCapture(origin); });
    new PageSignIn(this, pageDialogs, signIns);
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // A page's window.close() cannot close the program's window (see CloseGuard).
}

EnginePage::~EnginePage()
{
    sharing->pageGoing();
}

bool EnginePage::lastRequestWasPlainGet() const
{
    return pageRequests->lastWasPlainGet();
}

QUrl EnginePage::requesterOf(const QUrl &address) const
{
    return pageRequests->requesterOf(address);
}

void EnginePage::reloadSendingTheFormAgain(FormResend::Question question)
{
    if (formResend.confirm(question))
        triggerAction(Reload);
}

void EnginePage::handleMoved()
{
    formResend.moved();
    pageDialogs->dropFormResendQuestion();
}

// WORKAROUND(Qt < 6.8, as guarded; seen on 6.4; goes with Qt 6.4):
// before Qt 6.8 the engine keeps no web preferences for a new window that was
// never navigated (a blank window its opener writes into), and the first relayout of such a window
// reads them and crashes the program. Starting this page's own web contents first (running a script
// does, without a load) computes the page's preferences and schedules their apply, which then lands
// on the adopted window.
void EnginePage::openNewWindow(QWebEngineNewWindowRequest &request, const QUrl &opener)
{
    opening = request.requestedUrl();
    openerAddress = opener;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    runJavaScript(QStringLiteral("0"));
#endif
    request.openIn(this);
    // A blank window is written into by the frame that opened it, which may be of another site
    // than the page it is in. The engine does not say which frame that was, but the window's
    // document has its origin: it names the window once known, read in a world of the
    // program's own, where the page's scripts cannot change what it says. An opaque origin (a
    // sandboxed frame's) names nothing: the opener's page answers, as for its dialogs.
    if (isBlankPage(opening))
        runJavaScript(QStringLiteral("self.origin"), QWebEngineScript::ApplicationWorld,
                      [this](const QVariant &origin) {
                          if (!origin.isValid())
                              return; // the page is going
                          const QUrl documentOrigin(origin.toString());
                          if (documentOrigin.scheme() != u"https" &&
                              documentOrigin.scheme() != u"http")
                              return;
                          openerAddress = documentOrigin;
                          Q_EMIT madeByKnown();
                      });
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                          const QString &message, int lineNumber,
                                          const QString &sourceID)
{
    if (!badgeBridge->take(message) && !sharing->take(message))
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
}

// The engine wants each answer before its call returns: the dialogs wait in an event loop of
// their own, the page kept alive meanwhile.
void EnginePage::javaScriptAlert(const QUrl &securityOrigin, const QString &message)
{
    pageDialogs->alert(securityOrigin, message);
}

bool EnginePage::javaScriptPrompt(const QUrl &securityOrigin, const QString &message,
                                  const QString &defaultValue, QString *result)
{
    const std::optional<QString> answer =
        pageDialogs->prompt(securityOrigin, message, defaultValue);
    if (answer)
        *result = *answer;
    return answer.has_value();
}

// The engine's words for a beforeunload question, which it asks as a confirmation: whatever
// made the page go (the close box, Back, a reload, a link, a script), the program asks its own
// "Leave site?" instead.
static bool isLeaveQuestion(const QString &message)
{
    return message ==
           QCoreApplication::translate("QWebEnginePage",
                                       "Are you sure you want to leave this page? Changes that "
                                       "you made may not be saved.");
}

bool EnginePage::javaScriptConfirm(const QUrl &securityOrigin, const QString &message)
{
    if (!isLeaveQuestion(message))
        return pageDialogs->confirm(securityOrigin, message);
    Q_EMIT leaveQuestionComing();
    const bool leaving = pageDialogs->askToLeave(
        securityOrigin, std::exchange(reloading, false) ? PageDialogs::Leaving::ByReload
                                                        : PageDialogs::Leaving::ByGoing);
    Q_EMIT leaveAnswered(leaving);
    return leaving;
}

void EnginePage::triggerAction(WebAction action, bool checked)
{
    if (action == Reload || action == ReloadAndBypassCache)
        reloading = true;
    QWebEnginePage::triggerAction(action, checked);
}

bool EnginePage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame)
        reloading = false; // its question, if any, has been asked
    if (isMainFrame && !opening.isEmpty() && std::exchange(opening, QUrl()) == url)
        return true;
    if (isMainFrame && type == NavigationTypeReload && showsFormPostAnswer) {
        pageDialogs->dropFormResendQuestion();
        if (!formResend.allowsResend()) {
            Q_EMIT formResendAsked(formResend.ask());
            return false;
        }
    } else if (isMainFrame) {
        handleMoved();
    }
    switch (navigationDecision(
        {url, isMainFrame, type == NavigationTypeLinkClicked, service, this->url()})) {
    case NavigationDecision::LoadHere:
        return true;
    case NavigationDecision::SystemBrowser:
        if (userHandsOver()) {
            QDesktopServices::openUrl(url);
            return false;
        }
        // Without the user's action the page goes there itself, in the window, where the bar
        // names the other site.
        qCDebug(tarnwellLog, "Another site loads in the window: the user did not act");
        return true;
    case NavigationDecision::HandToSystem:
        if (handToSystem(url))
            return false;
        break;
    case NavigationDecision::OpenPopUp: // only for new windows
    case NavigationDecision::Refuse:
        break;
    }
    qCDebug(tarnwellLog, "Refused a navigation to a %s: address", qUtf8Printable(url.scheme()));
    return false;
}

// A mail or phone address goes to the system's handler, cleaned, once per user action; false
// where it is not one the handler may get.
bool EnginePage::handToSystem(const QUrl &url)
{
    const std::optional<QUrl> address = addressForSystemHandler(url);
    if (!address)
        return false;
    if (userHandsOver())
        QDesktopServices::openUrl(*address);
    else
        qCDebug(tarnwellLog, "Refused to hand a %s: address over without the user's action",
                qUtf8Printable(url.scheme()));
    return true;
}

// WORKAROUND(every Qt; seen on 6.4 and 6.8; re-test on 6.9):
// the engine reports a script's navigation after a load as a followed link too: only
// one that comes right after the user's own click or key press, one per action, is the user's.
bool EnginePage::userHandsOver()
{
    return activity && activity->takeAction(handOverAfterActionMs);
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
        // As the same link without a target: no window opens, the address goes to the system.
        if (handToSystem(request.requestedUrl()))
            return;
        break;
    case NavigationDecision::Refuse:
        break;
    }
    qCDebug(tarnwellLog, "Refused a new window for a %s: address",
            qUtf8Printable(request.requestedUrl().scheme()));
}
