#pragma once

#include "policy/ScreenShare.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class QTimer;
class QWebEnginePage;
class ScreenShareDialog;
class UserActivity;

#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
#include <QWebEngineDesktopMediaRequest>
#endif

// A page's share of the screen or a window (Qt 6.7 and later; before, the engine's requests are
// refused as every other permission is). Only the service's own site may share: a script of
// the program's, in every frame, tells which frame's origin asks (in a world the page's scripts
// cannot reach, with a token they cannot read), and any other is refused without a question.
// The service's request gets the question (ScreenShareDialog); the engine's request is kept
// here until it is answered, and every way it can end answers it (Cancel, the page's next
// document, its renderer's end, the page's end, a newer request), so that the engine never
// shares on its own. The user's pick, handed to the engine, is the program's yes: the notice
// starts then. It ends when the frames' scripts tell that every track of every share (clones
// too) has ended, or when the page's document goes, whichever comes first; a share no script
// told of keeps it until the document goes. "Stop sharing" stops the tracks the main frame's
// script knows, as a real end does; where it cannot, it reloads the page (its own leave question
// first), and says so.
class ScreenSharing : public QObject {
    Q_OBJECT

public:
    // `service`: the start address; `activity`: the user's input (after a Cancel, the page is
    // asked again only after the user acted).
    ScreenSharing(QWebEnginePage *page, const QUrl &service, UserActivity *activity);

    // The page is about to go: its requests are answered now, while the engine's side of the
    // page exists (an answer after it would reach a page the engine has dropped).
    void pageGoing();

    // For each console message of the page: true where it was this part's.
    bool take(const QString &message);
    // The engine asks for the permission to capture for `origin`, after the pick: given only for
    // the pick the user just made, once.
    bool grantsCapture(const QUrl &origin);
    // The notice while a share of this page runs, or its camera or microphone is in use (by any
    // site the user allowed), else none; and the label of the button that stops them.
    std::optional<QString> notice() const;
    QString stopLabel() const;
    // Ends the page's shares: each track its script knows stops, as from a real end; where a
    // share is out of its reach, the page's document ends instead (a reload).
    void stop();
    bool stopReloadsThePage() const;
    // A page whose window has no bar to tell a share (a pop-up window): every request is
    // refused without a question.
    void refuseEveryRequest() { refusesAll = true; }

Q_SIGNALS:
    void noticeChanged();

private:
    void documentGone();
    void handleReport(bool shares, const QString &frame, bool mainFrame);
    void handleDevices(const QString &frame, bool mainFrame, const QUrl &origin,
                       const QString &kinds);
    void endRequests();
    void endNotice();
    void decide();
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    void handleRequested(const QWebEngineDesktopMediaRequest &request);
    void answer(bool share, SharedSource::Kind kind = {}, int index = -1, const QString &name = {});
    // Each answered before it goes: the request that waits for its frame's word, and the one the
    // open question answers.
    std::optional<QWebEngineDesktopMediaRequest> incoming;
    std::optional<QWebEngineDesktopMediaRequest> asked;
#endif
    void showQuestion();

    QWebEnginePage *page;
    QUrl service;
    UserActivity *activity;
    QString token;
    // The frames that said they ask, each until a request takes its word.
    struct Word {
        QUrl origin;
        qint64 atMs;
    };
    QList<Word> announced;
    QElapsedTimer clock;
    QUrl asker; // the asked request's
    QTimer *wordTimeout;
    QPointer<ScreenShareDialog> question;
    bool cancelledSinceUserActed = false;
    std::optional<qint64> takenAction;
    bool refusesAll = false;
    bool yesPending = false; // the pick was handed over; the engine's permission request follows
    ShareNotice givenShares; // whether the yeses' shares still run, as the frames' scripts tell
    std::optional<QString> shareNotice;
    struct DeviceUse {
        QUrl origin;
        bool camera = false;
        bool microphone = false;
        bool mainFrame = false;
    };
    QHash<QString, DeviceUse> framesUsingDevices; // by the frame's id
};
