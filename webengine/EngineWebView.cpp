#include "webengine/EngineWebView.h"

#include "policy/PageStackPolicy.h"
#include "policy/ShownSite.h"
#include "policy/Sites.h"
#include "webengine/CloseGuard.h"
#include "webengine/EngineLoadReport.h"
#include "webengine/EnginePage.h"
#include "webengine/PageStack.h"
#include "webengine/PopUps.h"
#include "webengine/parts/AppBadgeBridge.h"
#include "webengine/parts/BrowserParts.h"
#include "webengine/parts/DialogLoop.h"
#include "webengine/parts/PageContextMenu.h"
#include "webengine/parts/PageDialogs.h"
#include "webengine/parts/PageRecovery.h"
#include "webengine/parts/ScreenSharing.h"
#include "webengine/parts/UnreadBadge.h"
#include "webengine/parts/ViewDownloads.h"
#include "webengine/parts/ViewFocus.h"

#include <QApplication>
#include <QPointer>
#include <QToolTip>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>

#include <utility>

EngineWebView::EngineWebView(QWebEngineProfile *profile, DownloadSaver *saver,
                             UserActivity *activity, KeptZoom *zoom,
                             SitePermissionAnswers *permissions, SignIns *signIns,
                             const QUrl &service, WebViewHandlers handlers, QWidget *parent)
    : QWebEngineView(parent)
    , profile(profile)
    , activity(activity)
    , permissions(permissions)
    , signIns(signIns)
    , service(service)
    , handlers(std::move(handlers))
    , pages(new PageStack(this))
    // The window's close asks its pop-ups' pages first, then the stack's.
    , closeGuard(new CloseGuard([this] { return popUps->pagesTopDown() + pages->topDown(); },
                                parent->window(), this))
    , recovery(new PageRecovery(this))
    , parts(new BrowserParts(this, zoom, [this] { reloadFocusingPage(); }))
    , contextMenu(new PageContextMenu(this, permissions))
    , popUps(new PopUps(profile, service, activity, zoom, permissions, signIns, parent->window()))
    , downloads(new ViewDownloads(this, profile, saver,
                                  [this](QWebEnginePage *page) { return isOwnPage(page); }))
    , focus(new ViewFocus(this, [this] { return partHasFocus(); }))
{
    popUps->setOwnerAsking([this] { return closeGuard->isAsking(); });
    connect(closeGuard, &CloseGuard::windowClosing, popUps, &PopUps::closeAll);
    EnginePage *first = makePage();
    pages->push(first);
    setPage(first);
    connect(recovery, &PageRecovery::retryDue, this,
            [this] { triggerPageAction(QWebEnginePage::Reload); });
    connect(recovery, &PageRecovery::reloadAsked, this, &EngineWebView::reloadFocusingPage);
    connect(downloads, &ViewDownloads::requestedBy, this, &EngineWebView::handleDownloadRequested);
}

// A page of the stack. Its reports count only while it is the one shown.
EnginePage *EngineWebView::makePage()
{
    auto *page = new EnginePage(profile, service, activity, permissions, signIns, pages);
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
            [this, page](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (page == shownPage() && status != QWebEnginePage::NormalTerminationStatus)
                    handleRendererDied(exitCode);
            });
    connect(page->screenSharing(), &ScreenSharing::noticeChanged, this,
            &EngineWebView::reportSharing);
    // A page that goes takes its share with it.
    connect(page, &QObject::destroyed, this, &EngineWebView::reportSharing, Qt::QueuedConnection);
    connect(page, &EnginePage::formResendAsked, this, [this, page](FormResend::Question question) {
        if (page == shownPage())
            handleFormResendAsked(question);
    });
    connect(page, &EnginePage::newPageRequested, this,
            [this, page](QWebEngineNewWindowRequest &request) {
                handleNewPageRequested(page, request);
            });
    connect(page, &EnginePage::popUpRequested, popUps,
            [this, page](QWebEngineNewWindowRequest &request) { popUps->open(page, request); });
    connect(page, &QWebEnginePage::windowCloseRequested, this,
            [this, page] { handlePageAskedToClose(page); });
    connect(page, &EnginePage::madeByKnown, this, [this, page] {
        if (page == shownPage())
            reportShownSite();
    });
    connect(page, &EnginePage::leaveQuestionComing, this,
            [this, page] { handleLeaveQuestionComing(page); });
    connect(page, &EnginePage::leaveAnswered, this,
            [this](bool leave) { handleLeaveAnswered(leave); });
    connect(page, &QWebEnginePage::fullScreenRequested, this,
            [this, page](QWebEngineFullScreenRequest request) {
                if (page == shownPage())
                    parts->handleFullScreenRequest(std::move(request));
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

// Another page is shown, and gets the keyboard. The tooltip the engine set on the view belongs
// to the page that was shown, and goes with it.
void EngineWebView::showPage(EnginePage *page)
{
    recovery->handlePageChanged();
    documentLoading = page->isLoading();
    parts->leaveFullScreen();
    focus->handlePageLeaving();
    setPage(page);
    setToolTip(QString());
    QToolTip::hideText();
    focus->handlePageShown();
    parts->follow(url());
    reportShownSite();
    reportHistory();
}

// The screen hears of each move of the shown page between the service's site and another.
void EngineWebView::reportShownSite()
{
    const QString site = foreignSiteName(url(), shownPage()->madeBy(), service);
    if (site == std::exchange(reportedSite, site))
        return;
    if (handlers.siteShown)
        handlers.siteShown(this, site);
}

// The history's state with every move of it: the screen is told whether its back action can do
// anything.
void EngineWebView::reportHistory()
{
    reportedPosition = historyPosition();
    if (handlers.historyChanged)
        handlers.historyChanged(this, pages->canGoBack());
}

void EngineWebView::returnToOpener()
{
    EnginePage *closing = shownPage();
    if (pages->isFirst(closing))
        return;
    pages->remove(closing);
    showPage(pages->top());
}

HistoryPosition EngineWebView::historyPosition() const
{
    return {history()->count(), history()->currentItemIndex()};
}

// The page stack decides the step, once a press.
void EngineWebView::goBack()
{
    pages->stepBack();
}

void EngineWebView::returnToService()
{
    pages->returnToService(service);
}

void EngineWebView::stopSharing()
{
    for (EnginePage *page : pages->topDown())
        if (page->screenSharing()->notice())
            page->screenSharing()->stop();
}

// The screen hears of each start and end of a share by one of the stack's pages: the notice
// of the topmost that shares.
void EngineWebView::reportSharing()
{
    QString notice;
    QString label;
    for (EnginePage *page : pages->topDown()) {
        if (const std::optional<QString> shared = page->screenSharing()->notice()) {
            notice = *shared;
            label = page->screenSharing()->stopLabel();
            break;
        }
    }
    if (notice == reportedSharing && label == reportedStopLabel)
        return;
    reportedSharing = notice;
    reportedStopLabel = label;
    if (handlers.sharingChanged)
        handlers.sharingChanged(this, notice, label);
}

void EngineWebView::closeWithoutAsking()
{
    closeGuard->closeWithoutAsking();
}

// The new window becomes a real page of the engine, shown on top of the one that opened it.
void EngineWebView::handleNewPageRequested(EnginePage *opener, QWebEngineNewWindowRequest &request)
{
    EnginePage *page = makePage();
    page->openNewWindow(request, opener->url());
    pushPage(page);
}

void EngineWebView::pushPage(EnginePage *page)
{
    const PageStackStep step = pageStackStep(PageStackEvent::NewPageOpened, pages->facts());
    pages->push(page);
    // Asked as Back asks a page it closes: its agreement removes it (handlePageAskedToClose),
    // and where its user stays, it stays.
    if (step == PageStackStep::PushDroppingOldest)
        pages->oldestAboveFirst()->askToClose();
    showPage(page);
}

void EngineWebView::tellUnreadCount(UnreadBadge *badge)
{
    EnginePage *first = pages->first();
    const auto tellTitle = [this, badge, first] {
        badge->pageTitled(first->title(), isSameSite(first->url(), service));
    };
    connect(first, &QWebEnginePage::titleChanged, badge, tellTitle);
    connect(first, &QWebEnginePage::urlChanged, badge, tellTitle);
    connect(first->appBadge(), &AppBadgeBridge::badgeSet, badge, &UnreadBadge::pageBadgeSet);
}

void EngineWebView::openLink(const QUrl &address)
{
    if (!firstAddress.isEmpty()) {
        firstAddress = address;
        return;
    }
    shownPage()->dialogLoop()->afterDialogs(this, [this, address] {
        if (closeGuard->isAsking())
            return;
        EnginePage *page = makePage();
        page->load(address);
        pushPage(page);
    });
}

// A page's window.close(): a page that was opened as a new window closes and its opener comes
// back; the first page stays. While the window itself is closing, the page only agrees to that.
// A page whose dialog waits closes once it has ended.
void EngineWebView::handlePageAskedToClose(EnginePage *page)
{
    page->dialogLoop()->afterDialogs(page, [this, page] { closePage(page); });
}

void EngineWebView::closePage(EnginePage *page)
{
    if (closeGuard->isAsking() || !pages->contains(page))
        return;
    if (page != shownPage()) {
        pages->remove(page); // a page underneath, the first one too while others remain
        return;
    }
    if (pageStackStep(PageStackEvent::PageAskedToClose, pages->facts()) ==
        PageStackStep::ReturnToOpener)
        returnToOpener();
}

// A page underneath asks whether to leave it (the window is closing, or its own script moves
// it): it is shown while it asks, so that the user sees what would be lost.
void EngineWebView::handleLeaveQuestionComing(EnginePage *page)
{
    if (pages->contains(page) && page != shownPage())
        showPage(page);
}

// The top page is shown again, unless the window goes on closing.
void EngineWebView::handleLeaveAnswered(bool leave)
{
    if (shownPage() != pages->top() && (!leave || !closeGuard->isAsking()))
        showPage(pages->top());
}

// A new window that was only the way to a download closes by itself once the download has
// been taken (after this signal, so that the page is not deleted while it is delivered).
void EngineWebView::handleDownloadRequested(QWebEnginePage *page)
{
    if (page != shownPage() || pageStackStep(PageStackEvent::OnlyDownloaded, pages->facts()) !=
                                   PageStackStep::ReturnToOpener)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, page = QPointer<QWebEnginePage>(page)] {
            if (page && page == shownPage())
                returnToOpener();
        },
        Qt::QueuedConnection);
}

// A page of the stack, or of a pop-up window that one of them opened.
bool EngineWebView::isOwnPage(QWebEnginePage *page) const
{
    return pages->contains(static_cast<EnginePage *>(page)) || popUps->contains(page);
}

void EngineWebView::loadWhenShown(const QUrl &address)
{
    firstAddress = address;
    if (isVisible())
        loadFirstPageSoon();
}

void EngineWebView::showEvent(QShowEvent *event)
{
    QWebEngineView::showEvent(event);
    loadFirstPageSoon();
}

void EngineWebView::loadFirstPageSoon()
{
    if (firstAddress.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!firstAddress.isEmpty())
                load(std::exchange(firstAddress, QUrl()));
        },
        Qt::QueuedConnection);
}

// The user is in one of the view's own parts (typing into the find box, in the downloads).
bool EngineWebView::partHasFocus() const
{
    return parts->findBoxHasFocus() || downloads->hasFocus();
}

void EngineWebView::handleLoadingChanged(const QWebEngineLoadingInfo &info)
{
    documentLoading = info.status() == QWebEngineLoadingInfo::LoadStartedStatus;
    if (documentLoading)
        recovery->handleLoadStarted(info.url());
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
        focus->handleLoadEnded();
        recovery->handleLoadFinished(info.url());
        handlers.loadStop(this, address);
        reportHistory();
        return;
    case LoadNotification::LoadError:
        focus->handleLoadEnded();
        recovery->handleLoadFailed(info.url(), info.errorCode(),
                                   shownPage()->lastRequestWasPlainGet());
        reportedPosition = historyPosition();
        handlers.loadError(this, address, info.errorCode(), info.errorString(), pages->canGoBack());
        return;
    }
}

// A step within one document starts no load: where the history moved, the screen is told,
// once per step.
void EngineWebView::handleUrlChanged()
{
    parts->follow(url());
    reportShownSite();
    if (withinDocumentSteps(documentLoading, reportedPosition, historyPosition()) > 0)
        reportHistory();
}

// A reload of the answer to a form post would send the form again: the user decides, and by
// default nothing is sent. The answer counts only for the page that asked, while it is shown
// and has not moved since.
void EngineWebView::handleFormResendAsked(FormResend::Question question)
{
    EnginePage *asking = shownPage();
    asking->dialogs()->askToSendFormAgain([this, asking, question] {
        if (asking == shownPage())
            asking->reloadSendingTheFormAgain(question);
    });
}

void EngineWebView::handleRendererDied(int exitCode)
{
    parts->leaveFullScreen();
    recovery->handleRendererDied(shownPage()->isFormPostAnswer(), exitCode);
}

void EngineWebView::reloadFocusingPage()
{
    focus->focusPageOnNextLoad(); // a crash notice goes when the load starts
    triggerPageAction(QWebEnginePage::Reload);
}
