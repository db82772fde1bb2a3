#include "webengine/EngineWebView.h"

#include "screen/AsyncErrors.h"
#include "webengine/EnginePage.h"
#include "webengine/LoadNotification.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>

EngineWebView::EngineWebView(QWebEngineProfile *profile, WebViewHandlers handlers, QWidget *parent)
    : QWebEngineView(parent)
    , handlers(std::move(handlers))
{
    setPage(new EnginePage(profile, this));
    connect(page(), &QWebEnginePage::loadingChanged, this, &EngineWebView::handleLoadingChanged);
    connect(page(), &QWebEnginePage::certificateError, this,
            &EngineWebView::handleCertificateError);
    connect(page(), &QWebEnginePage::urlChanged, this, &EngineWebView::handleUrlChanged);
    connect(page(), &QWebEnginePage::renderProcessTerminated, this,
            &EngineWebView::handleRenderProcessTerminated);

    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &EngineWebView::handleRetryDue);

    // The browser's reload keys; the page cannot claim them.
    auto *reload = new QAction(this);
    reload->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    reload->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(reload, &QAction::triggered, this,
            [this] { triggerPageAction(QWebEnginePage::Reload); });
    addAction(reload);
}

// Qt answers synchronously; the answer is still handed over from the event loop so that the
// screen sees the same contract as with any other engine.
void EngineWebView::queryCanGoBack(QObject *context, std::function<void(bool)> answer)
{
    QMetaObject::invokeMethod(
        context,
        [view = QPointer<EngineWebView>(this), answer = std::move(answer)] {
            answer(view && view->history()->canGoBack());
        },
        Qt::QueuedConnection);
}

void EngineWebView::goBack(QObject *context, std::function<void()> done)
{
    QMetaObject::invokeMethod(
        context,
        [view = QPointer<EngineWebView>(this), done = std::move(done)] {
            if (!view) {
                reportUnhandledAsyncError(QStringLiteral("go back"),
                                          QStringLiteral("the web view is gone"));
                return;
            }
            QWebEngineHistory *history = view->history();
            if (!history->canGoBack()) {
                reportUnhandledAsyncError(QStringLiteral("go back"),
                                          QStringLiteral("the history holds no earlier entry"));
                return;
            }
            // Not QWebEnginePage::Back: that skips entries a page added without a user action,
            // and may then do nothing although canGoBack() said true. One entry back agrees
            // with the query.
            view->stepBackPending = true;
            history->goToItem(history->backItem());
            done();
        },
        Qt::QueuedConnection);
}

QMenu *EngineWebView::createContextMenu()
{
    QMenu *menu = createStandardContextMenu();
    menu->removeAction(pageAction(QWebEnginePage::InspectElement));
    menu->removeAction(pageAction(QWebEnginePage::ViewSource));
    return menu;
}

void EngineWebView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void EngineWebView::handleLoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        stepBackPending = false;
        // A load of another address: the user went elsewhere.
        if (info.url() != failedAddress)
            stopRetrying();
    }
    const std::optional<QUrl> address =
        info.url().isEmpty() ? std::nullopt : std::optional<QUrl>(info.url());
    switch (loadNotificationFor(info.status(), info.errorDomain())
                .value_or(LoadNotification::LoadError)) {
    case LoadNotification::None:
        return;
    case LoadNotification::LoadStop:
        stopRetrying();
        handlers.loadStop(this, address);
        return;
    case LoadNotification::LoadError:
        // A certificate the engine does not trust stays refused: trying again changes nothing.
        if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain) {
            stopRetrying();
        } else {
            failedAddress = info.url();
            retryTimer.start(nextRetryDelayMs);
            nextRetryDelayMs = qMin(2 * nextRetryDelayMs, longestRetryDelayMs);
        }
        handlers.loadError(this, address, info.errorCode(), info.errorString());
        return;
    }
}

// A step back to an entry that the page made with history.pushState() stays in the same document:
// the engine starts no load and reports none, only the new address. The screen refreshes its flag
// after a step back only from a finished load, so such a step is reported as one.
void EngineWebView::handleUrlChanged(const QUrl &url)
{
    if (!stepBackPending)
        return;
    stepBackPending = false;
    handlers.loadStop(this, url.isEmpty() ? std::nullopt : std::optional<QUrl>(url));
}

// The error page of the failed load is still the current page: load it again.
void EngineWebView::handleRetryDue()
{
    if (url() == failedAddress)
        triggerPageAction(QWebEnginePage::Reload);
}

void EngineWebView::stopRetrying()
{
    retryTimer.stop();
    failedAddress.clear();
    nextRetryDelayMs = firstRetryDelayMs;
}

// The page is loaded again after its renderer crashed or was killed, but not in a loop: a page
// that brings its renderer down again right away stays down until the user moves on.
void EngineWebView::handleRenderProcessTerminated(
    QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    if (sinceCrashReload.isValid() && sinceCrashReload.elapsed() < crashLoopWindowMs)
        return;
    sinceCrashReload.start();
    triggerPageAction(QWebEnginePage::Reload);
}

// An untrusted certificate is never accepted: the page is not shown and the load fails.
void EngineWebView::handleCertificateError(QWebEngineCertificateError error)
{
    error.rejectCertificate();
}
