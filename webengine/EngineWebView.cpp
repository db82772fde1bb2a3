#include "webengine/EngineWebView.h"

#include "screen/AsyncErrors.h"
#include "webengine/CloseGuard.h"
#include "webengine/CrashNotice.h"
#include "webengine/DownloadPanel.h"
#include "webengine/EngineLoadReport.h"
#include "webengine/EnginePage.h"
#include "webengine/FindBox.h"
#include "webengine/FullScreenMode.h"
#include "webengine/PagePrinter.h"
#include "webengine/PageStack.h"
#include "webengine/PopUpWindow.h"
#include "webengine/Sites.h"
#include "webengine/WindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>

EngineWebView::EngineWebView(QWebEngineProfile *profile, const QUrl &service,
                             WebViewHandlers handlers, QWidget *parent)
    : QWebEngineView(parent)
    , profile(profile)
    , service(service)
    , handlers(std::move(handlers))
    , pages(new PageStack(this))
    , recovery([this] { return clock.elapsed(); })
    , crashNotice(new CrashNotice(this))
    , closeGuard(new CloseGuard([this] { return shownPage(); }, parent->window(), this))
{
    clock.start();
    EnginePage *first = makePage();
    pages->push(first);
    setPage(first);
    crashNotice->hide();
    connect(crashNotice, &CrashNotice::reloadRequested, this,
            [this] { handleBrowserCommand(BrowserCommand::Reload); });
    connect(profile, &QWebEngineProfile::downloadRequested, this,
            &EngineWebView::handleDownloadRequested);

    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, &EngineWebView::handleRetryDue);

    auto *keys = new WindowKeys(parent->window(), this, this);
    connect(keys, &WindowKeys::commandGiven, this, &EngineWebView::handleBrowserCommand);
    connect(this, &QWebEngineView::printRequested, this,
            [this] { handleBrowserCommand(BrowserCommand::Print); });
}

// A page of the stack. Its reports count only while it is the one shown.
EnginePage *EngineWebView::makePage()
{
    auto *page = new EnginePage(profile, service, pages);
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this, page](const QWebEngineLoadingInfo &info) {
                if (page == shownPage())
                    handleLoadingChanged(info);
            });
    connect(page, &QWebEnginePage::urlChanged, this, [this, page] {
        if (page == shownPage())
            handleUrlChanged();
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this, page](QWebEnginePage::RenderProcessTerminationStatus status) {
                if (page == shownPage())
                    handleRenderProcessTerminated(status);
            });
    connect(page, &EnginePage::formResendAsked, this, [this, page] {
        if (page == shownPage())
            handleFormResendAsked();
    });
    connect(page, &EnginePage::newPageRequested, this, &EngineWebView::handleNewPageRequested);
    connect(page, &EnginePage::popUpRequested, this, [this](QWebEngineNewWindowRequest &request) {
        new PopUpWindow(profile, service, request, window());
    });
    connect(page, &QWebEnginePage::windowCloseRequested, this,
            [this, page] { handlePageAskedToClose(page); });
    connect(page, &QWebEnginePage::fullScreenRequested, this,
            [this, page](QWebEngineFullScreenRequest request) {
                if (page == shownPage())
                    handleFullScreenRequested(std::move(request));
                else
                    request.reject();
            });
    return page;
}

EnginePage *EngineWebView::shownPage() const
{
    return static_cast<EnginePage *>(page());
}

int EngineWebView::pageCount() const
{
    return pages->depth();
}

// Another page is shown: the screen refreshes its flag from the notification it already has.
void EngineWebView::showPage(EnginePage *page)
{
    stopRetrying();
    recovery.resetCrashes();
    crashNotice->hide();
    documentLoading = page->isLoading();
    if (fullScreenPart)
        fullScreenPart->leave();
    setPage(page);
    applySiteZoom(url());
    reportShownPage();
}

void EngineWebView::reportShownPage()
{
    reportedPosition = historyPosition();
    const QUrl address = url();
    handlers.loadStop(this, address.isEmpty() ? std::nullopt : std::optional<QUrl>(address));
}

void EngineWebView::returnToOpener()
{
    EnginePage *closing = shownPage();
    if (pages->isFirst(closing))
        return;
    pages->remove(closing);
    showPage(pages->top());
}

EngineWebView::HistoryPosition EngineWebView::historyPosition() const
{
    return {history()->count(), history()->currentItemIndex()};
}

// Qt answers synchronously; the answer is still handed over from the event loop so that the
// screen sees the same contract as with any other engine.
void EngineWebView::queryCanGoBack(QObject *context, std::function<void(bool)> answer)
{
    QMetaObject::invokeMethod(
        context,
        [view = QPointer<EngineWebView>(this), answer = std::move(answer)] {
            answer(view && pageStackCanGoBack(view->pages->facts()));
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
            switch (pageStackStep(PageStackEvent::BackPressed, view->pages->facts())) {
            case PageStackStep::StepBackInHistory: {
                // Not QWebEnginePage::Back: that skips entries a page added without a user
                // action, and may then do nothing although the query said true. One entry back
                // agrees with the query.
                QWebEngineHistory *history = view->history();
                history->goToItem(history->backItem());
                break;
            }
            case PageStackStep::ReturnToOpener:
                view->returnToOpener();
                break;
            default:
                reportUnhandledAsyncError(QStringLiteral("go back"),
                                          QStringLiteral("the history holds no earlier entry"));
                return;
            }
            done();
        },
        Qt::QueuedConnection);
}

void EngineWebView::closeWithoutAsking()
{
    closeGuard->closeWithoutAsking();
}

// The new window becomes a real page of the engine, shown on top of the one that opened it.
void EngineWebView::handleNewPageRequested(QWebEngineNewWindowRequest &request)
{
    const PageStackStep step = pageStackStep(PageStackEvent::NewPageOpened, pages->facts());
    EnginePage *page = makePage();
    page->expectOpening(request.requestedUrl());
    request.openIn(page);
    pages->push(page);
    if (step == PageStackStep::PushDroppingOldest)
        pages->dropOldest();
    showPage(page);
}

// A page's window.close(): a page that was opened as a new window closes and its opener comes
// back; the first page stays. While the window itself is closing, the page only agrees to that.
void EngineWebView::handlePageAskedToClose(EnginePage *page)
{
    if (closeGuard->isAsking() || !pages->contains(page))
        return;
    if (page != shownPage()) {
        pages->remove(page); // a page underneath; the first one is never removed
        return;
    }
    if (pageStackStep(PageStackEvent::PageAskedToClose, pages->facts()) ==
        PageStackStep::ReturnToOpener)
        returnToOpener();
}

// A new window that was only the way to a download closes by itself once the download has
// been taken (after this signal, so that the page is not deleted while it is delivered).
void EngineWebView::handleDownloadRequested(QWebEngineDownloadRequest *download)
{
    // The saver decided first; what it let through is shown in the panel.
    if (download->state() == QWebEngineDownloadRequest::DownloadInProgress &&
        pages->contains(static_cast<EnginePage *>(download->page()))) {
        if (!downloadPanel)
            downloadPanel = new DownloadPanel(this);
        downloadPanel->add(download);
    }
    if (download->page() != shownPage() ||
        pageStackStep(PageStackEvent::OnlyDownloaded, pages->facts()) !=
            PageStackStep::ReturnToOpener)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, page = QPointer<QWebEnginePage>(download->page())] {
            if (page && page == shownPage())
                returnToOpener();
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
    documentLoading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        crashNotice->hide();
        // A load of another address: the user went elsewhere.
        if (info.url() != failedAddress)
            stopRetrying();
    }
    const std::optional<QUrl> address =
        info.url().isEmpty() ? std::nullopt : std::optional<QUrl>(info.url());
    // A report this program does not know is taken for an error.
    const std::optional<LoadStatus> status = loadStatusOf(info.status());
    const std::optional<LoadErrorDomain> domain = loadErrorDomainOf(info.errorDomain());
    const LoadNotification notification =
        status && domain ? loadNotificationFor(*status, *domain) : LoadNotification::LoadError;
    switch (notification) {
    case LoadNotification::None:
        return;
    case LoadNotification::LoadStop:
        focusPageWhenShown();
        stopRetrying();
        if (info.url() != crashedAddress)
            recovery.resetCrashes();
        reportedPosition = historyPosition();
        handlers.loadStop(this, address);
        return;
    case LoadNotification::LoadError:
        focusPageWhenShown();
        // The policy tries a plain GET again after network errors, and nothing else.
        if (const auto delay =
                recovery.retryDelay({info.errorCode(), shownPage()->lastRequestWasPlainGet()})) {
            failedAddress = info.url();
            retryTimer.start(int(*delay));
        } else {
            stopRetrying();
        }
        handlers.loadError(this, address, info.errorCode(), info.errorString());
        return;
    }
}

// A step within one document (history.pushState, a fragment, a step back or forward to such
// an entry) starts no load: the engine reports only the new address. Where the history moved,
// it is reported as a finished load of the main document, once per step (Qt 6.8 reports
// several steps that a script takes at once as one change of address); replaceState() and
// other changes that leave the history where it was are not.
void EngineWebView::handleUrlChanged()
{
    const HistoryPosition now = historyPosition();
    applySiteZoom(url());
    if (documentLoading || now == reportedPosition)
        return;
    const int steps = qMax(1, qAbs(now.index - reportedPosition.index));
    for (int step = 0; step < steps; ++step)
        reportShownPage();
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
            shownPage()->reloadSendingTheFormAgain();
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
    if (fullScreenPart)
        fullScreenPart->leave();
    if (recovery.afterCrash(shownPage()->isFormPostAnswer()) ==
        RecoveryPolicy::AfterCrash::Reload) {
        focusPageOnLoad = true;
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
    if (findBoxPart)
        findBoxPart->place();
    if (downloadPanel)
        downloadPanel->place();
}

void EngineWebView::handleBrowserCommand(BrowserCommand command)
{
    switch (command) {
    case BrowserCommand::Reload:
        focusPageOnLoad = true; // the notice goes when the load starts
        triggerPageAction(QWebEnginePage::Reload);
        return;
    case BrowserCommand::Forward:
        // One entry, as going back does (Qt's action skips entries made without a gesture).
        if (history()->canGoForward())
            history()->goToItem(history()->forwardItem());
        return;
    case BrowserCommand::ZoomIn:
        setSiteZoom(ZoomLevels::stepIn(zoomFactor()));
        return;
    case BrowserCommand::ZoomOut:
        setSiteZoom(ZoomLevels::stepOut(zoomFactor()));
        return;
    case BrowserCommand::ZoomReset:
        setSiteZoom(1.0);
        return;
    case BrowserCommand::Find:
        findBox()->open();
        return;
    case BrowserCommand::Print:
        if (!printer)
            printer = new PagePrinter(this);
        printer->print();
        return;
    }
}

void EngineWebView::applySiteZoom(const QUrl &address)
{
    const double factor = zoomLevels.factorFor(siteOf(address.host()));
    if (!qFuzzyCompare(zoomFactor(), factor))
        setZoomFactor(factor);
}

void EngineWebView::setSiteZoom(double factor)
{
    zoomLevels.setFactor(siteOf(url().host()), factor);
    setZoomFactor(factor);
}

void EngineWebView::focusPageWhenShown()
{
    if (!std::exchange(focusPageOnLoad, false))
        return;
    // Not while the user types into the find box.
    if (findBoxPart && findBoxPart->isAncestorOf(QApplication::focusWidget()))
        return;
    setFocus(Qt::OtherFocusReason);
}

FindBox *EngineWebView::findBox()
{
    if (!findBoxPart)
        findBoxPart = new FindBox(this);
    return findBoxPart;
}

FullScreenMode *EngineWebView::fullScreen()
{
    if (!fullScreenPart) {
        fullScreenPart = new FullScreenMode(this);
        connect(fullScreenPart, &FullScreenMode::leaveAsked, this,
                [this] { triggerPageAction(QWebEnginePage::ExitFullScreen); });
    }
    return fullScreenPart;
}

// A page's element in full screen (the engine lets a page ask only from a user action).
void EngineWebView::handleFullScreenRequested(QWebEngineFullScreenRequest request)
{
    request.accept();
    if (request.toggleOn())
        fullScreen()->enter();
    else
        fullScreen()->leave();
}
