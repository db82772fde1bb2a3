#pragma once

#include "policy/FormResend.h"
#include "policy/LoadNotification.h"
#include "screen/WebView.h"

#include <QList>
#include <QPointer>
#include <QWebEngineView>

class BrowserParts;
class CloseGuard;
class DownloadSaver;
class EnginePage;
class KeptZoom;
class PageContextMenu;
class PageRecovery;
class PageStack;
class PopUps;
class SignIns;
class SitePermissionAnswers;
class UnreadBadge;
class UserActivity;
class ViewDownloads;
class ViewFocus;
class QWebEngineLoadingInfo;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;

// The web view of the window's screen, on Qt WebEngine: it puts the engine's pages and the
// browser's parts together and reports its main-frame loads as the screen's notifications.
//
// It shows one page of a stack (PageStack): new windows that a page opens become real pages of
// the engine on top of it, and the screen's back action steps back through the shown page's
// history and then to the page that opened it, as the stack decides.
// The screen is told the history's state with every move of it (historyChanged): after a
// finished load, a step within one document, another page shown.
//
// The parts do the rest, each for the shown page: recovery after failed loads and crashes
// (PageRecovery), the browser's commands and keys, zoom, find, printing and full screen
// (BrowserParts, which a pop-up window has too, as it has the context menu, PageContextMenu),
// the sign-in pop-up windows (PopUps), the downloads' strip (ViewDownloads) and where the
// keyboard goes (ViewFocus). The page's own questions are its PageDialogs'.
class EngineWebView : public QWebEngineView, public WebViewHandle {
    Q_OBJECT

public:
    // `service`: the start address, whose site is the service's; `saver` saves what its
    // pages download; `zoom`: the zoom per site of all views; `permissions`: the answers to
    // the sites' permission requests; `signIns`: what all pages share of signing in.
    EngineWebView(QWebEngineProfile *profile, DownloadSaver *saver, UserActivity *activity,
                  KeptZoom *zoom, SitePermissionAnswers *permissions, SignIns *signIns,
                  const QUrl &service, WebViewHandlers handlers, QWidget *parent);

    void goBack() override;
    void returnToService() override;
    void stopSharing() override;

    // The next close of the window goes through without asking the page (an end from outside).
    void closeWithoutAsking();
    // How many pages the view holds: the first and those opened from it.
    int pageCount() const;
    // Loads the view's first page once the view is shown, from the event loop: its window is
    // laid out by then, and a page that reads its size as it loads gets the view's own.
    void loadWhenShown(const QUrl &address);
    // A link given to the program: until the first page has been loaded, it is loaded in its
    // place; after that it opens as a new page over the shown one (the pages underneath keep
    // what they hold, and Back returns to them), once the shown page's dialogs have ended.
    void openLink(const QUrl &address);
    // The window's first page tells `badge` the service's unread count, while it is the
    // service's.
    void tellUnreadCount(UnreadBadge *badge);

protected:
    void showEvent(QShowEvent *event) override;

private:
    EnginePage *makePage();
    EnginePage *shownPage() const;
    void showPage(EnginePage *page);
    void returnToOpener();
    void reportHistory();
    void reportShownSite();
    void reportSharing();
    void loadFirstPageSoon();
    HistoryPosition historyPosition() const;

    void handleLoadingChanged(const QWebEngineLoadingInfo &info);
    void handleUrlChanged();
    void handleNewPageRequested(EnginePage *opener, QWebEngineNewWindowRequest &request);
    void pushPage(EnginePage *page);
    void handlePageAskedToClose(EnginePage *page);
    void closePage(EnginePage *page);
    bool partHasFocus() const;
    void handleLeaveQuestionComing(EnginePage *page);
    void handleLeaveAnswered(bool leave);
    bool isOwnPage(QWebEnginePage *page) const;
    void handleDownloadRequested(QWebEnginePage *page);
    void handleFormResendAsked(FormResend::Question question);
    void handleRendererDied(int exitCode);
    void reloadFocusingPage();

    QWebEngineProfile *profile;
    UserActivity *activity;
    SitePermissionAnswers *permissions;
    SignIns *signIns;
    QUrl service;
    WebViewHandlers handlers;
    PageStack *pages;
    CloseGuard *closeGuard;
    PageRecovery *recovery;
    BrowserParts *parts;
    PageContextMenu *contextMenu;
    PopUps *popUps;
    ViewDownloads *downloads;
    ViewFocus *focus;

    // Where the shown page's history stood at the last report, to tell a step within one
    // document (the position moves) from a replaceState() (it stays).
    HistoryPosition reportedPosition;
    QString reportedSite;         // the other site the screen was last told of
    QString reportedSharing;      // the sharing notice the screen was last told of
    QString reportedStopLabel;    // and the label of its button
    QUrl firstAddress;            // the first page's, until the view is shown
    bool documentLoading = false; // a load of a new document is under way
};
