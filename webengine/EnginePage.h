#pragma once

#include "policy/FormResend.h"

#include <QWebEnginePage>

class AppBadgeBridge;
class DialogLoop;
class PageRequests;
class UserActivity;
class PageDialogs;
class ScreenSharing;
class SignIns;
class SitePermissionAnswers;

// A page of the engine, on the window's stack or in a pop-up window, with what a desktop web
// view is expected to do by itself: the new windows it may open are handed to the view
// (newPageRequested) to become pages of their own, only web addresses are followed (mailto:
// and tel: links go to the system's handler), requests for notifications, the camera and the
// microphone go to the site's kept answers or the user (PagePermissions), every other
// permission is refused, sign-in is PageSignIn's, and its questions go through its PageDialogs.
class EnginePage : public QWebEnginePage {
    Q_OBJECT

public:
    // `service`: the start address; its site is the service's. `activity`: the user's input,
    // without which nothing goes to the system (none: nothing does). `permissions`: the
    // answers to the sites' permission requests; `signIns`: what the pages share of signing in.
    EnginePage(QWebEngineProfile *profile, const QUrl &service, UserActivity *activity,
               SitePermissionAnswers *permissions, SignIns *signIns, QObject *parent);
    // What the page still asks of the engine is answered while the engine's side of it exists.
    ~EnginePage() override;

    // Whether the last main-frame request was a plain GET, without a body.
    bool lastRequestWasPlainGet() const;
    // The origin that asked for the latest navigation of one of the page's frames to `address`
    // (for a download, the frame's site that started it); empty where none is known.
    QUrl requesterOf(const QUrl &address) const;
    // The page shows the answer to a form post (its last main-frame load was not a plain GET):
    // a reload would send the form again, so it asks first (formResendAsked) and sends nothing
    // unless the user says so.
    bool isFormPostAnswer() const { return showsFormPostAnswer; }
    // The user said to send the form again to `question`: reloads once with it, unless the
    // page has moved since it asked.
    void reloadSendingTheFormAgain(FormResend::Question question);
    // Takes in the new window of `request` (the page is newly made for it), which the page at
    // `opener` asked for: its first navigation was decided when the window was let through.
    void openNewWindow(QWebEngineNewWindowRequest &request, const QUrl &opener);
    // The page that made this one (none for the window's first page): it answers for the
    // page while it shows no origin of its own. For a blank window, first its opener's page,
    // then the origin its document was given (madeByKnown): that of the frame that opened it.
    QUrl madeBy() const { return openerAddress; }
    // Whether the page has shown a document of its own (anything but a first about:blank).
    bool hasShownDocument() const { return shownDocument; }
    // Its questions.
    PageDialogs *dialogs() const { return pageDialogs; }
    // Where its dialogs wait that the engine wants answered before its call returns; while one
    // waits, the page is not to be deleted.
    DialogLoop *dialogLoop() const { return loop; }
    // What the page sets through the Badging API (whether it is the service's is the
    // receiver's to check).
    AppBadgeBridge *appBadge() const { return badgeBridge; }
    // The page's share of the screen.
    ScreenSharing *screenSharing() const { return sharing; }

    // Asks the page whether it may close, as a browser asks a tab it closes: its beforeunload
    // handler runs, and where it asks, the user answers. The page agrees with
    // windowCloseRequested (as it does after its own window.close(), which the engine asks
    // about by itself); where the user stays, leaveAnswered(false) comes instead.
    void askToClose() { triggerAction(RequestClose); }

    // A reload started by the program notes itself, so that its leave question is the one of a
    // reload.
    void triggerAction(WebAction action, bool checked = false) override;

Q_SIGNALS:
    // A new window the page may open: to be accepted into a new page while this is delivered.
    void newPageRequested(QWebEngineNewWindowRequest &request);
    // The same for a pop-up window (a sign-in page of an identity provider).
    void popUpRequested(QWebEngineNewWindowRequest &request);
    // The question goes with the page's next move (dropFormResendQuestion).
    void formResendAsked(FormResend::Question question);
    // The page's beforeunload handler asks whether to leave it: the question is about to show.
    void leaveQuestionComing();
    // The user answered whether to leave the page (true) or to stay.
    void leaveAnswered(bool leave);
    // madeBy() names the frame that opened the page.
    void madeByKnown();

protected:
    // The page's own dialogs say which site asks, as a browser's do ("localhost says").
    void javaScriptAlert(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &message) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &message,
                          const QString &defaultValue, QString *result) override;
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    QUrl service;
    UserActivity *activity;
    QUrl opening;
    QUrl openerAddress;
    PageRequests *pageRequests;
    DialogLoop *loop;
    PageDialogs *pageDialogs;
    AppBadgeBridge *badgeBridge;
    ScreenSharing *sharing;
    SitePermissionAnswers *permissions;
    bool showsFormPostAnswer = false;
    FormResend formResend;
    bool reloading = false;
    bool shownDocument = false;

    void handleNewWindowRequested(QWebEngineNewWindowRequest &request);
    // The page moves on: a yes to "Send the form again?" no longer holds, and its question goes.
    void handleMoved();
    // Whether the address may go to the system now: the user has just acted.
    bool userHandsOver();
    bool handToSystem(const QUrl &url);
};
