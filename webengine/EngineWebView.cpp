#include "webengine/EngineWebView.h"

#include "screen/AsyncErrors.h"
#include "webengine/CloseGuard.h"
#include "webengine/CrashNotice.h"
#include "webengine/EnginePage.h"
#include "webengine/LoadNotification.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineCertificateError>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>

EngineWebView::EngineWebView(QWebEngineProfile *profile, WebViewHandlers handlers, QWidget *parent)
    : QWebEngineView(parent)
    , handlers(std::move(handlers))
    , enginePage(new EnginePage(profile, this))
    , recovery([this] { return clock.elapsed(); })
    , crashNotice(new CrashNotice(this))
    , closeGuard(new CloseGuard(enginePage, parent->window(), this))
{
    clock.start();
    setPage(enginePage);
    crashNotice->hide();
    connect(crashNotice, &CrashNotice::reloadRequested, this,
            [this] { triggerPageAction(QWebEnginePage::Reload); });
    connect(enginePage, &EnginePage::formResendAsked, this, &EngineWebView::handleFormResendAsked);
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

void EngineWebView::closeWithoutAsking()
{
    closeGuard->closeWithoutAsking();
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
        crashNotice->hide();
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
        enginePage->setShowsFormPostAnswer(!enginePage->lastRequestWasPlainGet());
        if (info.url() != crashedAddress)
            recovery.resetCrashes();
        handlers.loadStop(this, address);
        return;
    case LoadNotification::LoadError:
        // The policy tries a plain GET again after network errors, and nothing else.
        if (const auto delay =
                recovery.retryDelay({info.errorCode(), enginePage->lastRequestWasPlainGet()})) {
            failedAddress = info.url();
            retryTimer.start(int(*delay));
        } else {
            stopRetrying();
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
    recovery.resetRetries();
}

// A reload of the answer to a form post would send the form again: the user decides, and by
// default nothing is sent.
void EngineWebView::handleFormResendAsked()
{
    auto *question = new QMessageBox(QMessageBox::Question, tr("Send the form again?"),
                                     tr("This page is the answer to a form you sent. Loading "
                                        "it again sends the form again, and anything the form "
                                        "did (an order, a message, a payment) may be done "
                                        "twice."),
                                     QMessageBox::NoButton, this);
    QPushButton *send = question->addButton(tr("Send again"), QMessageBox::AcceptRole);
    question->setDefaultButton(question->addButton(tr("Don't send"), QMessageBox::RejectRole));
    question->setAttribute(Qt::WA_DeleteOnClose);
    connect(question, &QMessageBox::finished, this, [this, question, send] {
        if (question->clickedButton() == send)
            enginePage->reloadSendingTheFormAgain();
    });
    question->open();
}

// The page is loaded again after its renderer crashed or was killed, as the policy says; where
// it does not (a crash again soon after, the answer to a form post), a notice with a button
// that reloads stands in the page's place. The history stays, so the back button still works.
void EngineWebView::handleRenderProcessTerminated(
    QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    crashedAddress = url();
    if (recovery.afterCrash(enginePage->isFormPostAnswer()) == RecoveryPolicy::AfterCrash::Reload) {
        triggerPageAction(QWebEnginePage::Reload);
        return;
    }
    crashNotice->setGeometry(rect());
    crashNotice->show();
    crashNotice->raise();
}

void EngineWebView::resizeEvent(QResizeEvent *event)
{
    QWebEngineView::resizeEvent(event);
    crashNotice->setGeometry(rect());
}

// An untrusted certificate is never accepted: the page is not shown and the load fails.
void EngineWebView::handleCertificateError(QWebEngineCertificateError error)
{
    error.rejectCertificate();
}
