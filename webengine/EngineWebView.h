#pragma once

#include "screen/WebView.h"
#include "webengine/BrowserCommands.h"
#include "webengine/RecoveryPolicy.h"
#include "webengine/ZoomLevels.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebEngineView>

class CloseGuard;
class CrashNotice;
class DownloadPanel;
class EnginePage;
class FindBox;
class FullScreenMode;
class PagePrinter;
class PageStack;
class QWebEngineDownloadRequest;
class QWebEngineFullScreenRequest;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;

// A web view on Qt WebEngine that reports its main-frame loads as the screen's notifications.
//
// It shows one page of a stack (PageStack): new windows that a page opens become real pages of
// the engine on top of it, and the screen's back action steps back through the shown page's
// history and then to the page that opened it. A step within one document (history.pushState,
// a fragment, a step back to such an entry) is reported as a finished load too, so that the
// screen's back flag follows every step.
//
// It also recovers by itself where a desktop web view is expected to, as its RecoveryPolicy
// decides: a plain GET that failed on the network is tried again while its error page is shown,
// a crashed page is loaded again once in a while and otherwise shows a notice with a button
// that reloads. Nothing sends a form again unless the user says so.
//
// And it does for its page what a browser's web view does: the browser's keys wherever the
// focus is in the window (WindowKeys), zoom kept per site, find in the page, printing, a
// page's element in full screen, and a panel of its downloads. Each part is made when it is
// first needed.
class EngineWebView : public QWebEngineView, public WebViewHandle {
    Q_OBJECT

public:
    // `service`: the start address, whose site is the service's.
    EngineWebView(QWebEngineProfile *profile, const QUrl &service, WebViewHandlers handlers,
                  QWidget *parent);

    void queryCanGoBack(QObject *context, std::function<void(bool)> answer) override;
    void goBack(QObject *context, std::function<void()> done) override;

    // The next close of the window goes through without asking the page (an end from outside).
    void closeWithoutAsking();
    // How many pages the view holds: the first and those opened from it.
    int pageCount() const;

    // The engine's context menu without the entries that open developer tools or page source.
    QMenu *createContextMenu();

    // What a key of the browser's own does (WindowKeys gives it).
    void handleBrowserCommand(BrowserCommand command);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    EnginePage *makePage();
    EnginePage *shownPage() const;
    void showPage(EnginePage *page);
    void returnToOpener();
    void reportShownPage();

    void handleLoadingChanged(const QWebEngineLoadingInfo &info);
    void handleUrlChanged();
    void handleNewPageRequested(QWebEngineNewWindowRequest &request);
    void handlePageAskedToClose(EnginePage *page);
    void handleDownloadRequested(QWebEngineDownloadRequest *download);
    void handleRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status);
    void handleRetryDue();
    void handleFormResendAsked();
    void handleFullScreenRequested(QWebEngineFullScreenRequest request);
    void stopRetrying();
    // The zoom of the site of `address`, where the shown page is or goes.
    void applySiteZoom(const QUrl &address);
    void setSiteZoom(double factor);
    // The keyboard focus goes into the page (after start-up, a reload, a crash recovery) once
    // the engine has a page widget to take it.
    void focusPageWhenShown();
    FindBox *findBox();
    FullScreenMode *fullScreen();

    QWebEngineProfile *profile;
    QUrl service;
    WebViewHandlers handlers;
    PageStack *pages;

    // Where the shown page's history stood at the last report, to tell a step within one
    // document (the position moves) from a replaceState() (it stays).
    struct HistoryPosition {
        int count = 0;
        int index = 0;
        bool operator==(const HistoryPosition &) const = default;
    };
    HistoryPosition historyPosition() const;
    HistoryPosition reportedPosition;
    bool documentLoading = false; // a load of a new document is under way

    QElapsedTimer clock;
    RecoveryPolicy recovery;
    QTimer retryTimer;
    QUrl failedAddress;  // the main-frame load being tried again
    QUrl crashedAddress; // the page whose renderer died last
    CrashNotice *crashNotice;
    CloseGuard *closeGuard;

    ZoomLevels zoomLevels;
    bool focusPageOnLoad = true;
    // Made when first needed.
    FindBox *findBoxPart = nullptr;
    PagePrinter *printer = nullptr;
    FullScreenMode *fullScreenPart = nullptr;
    DownloadPanel *downloadPanel = nullptr;
};
