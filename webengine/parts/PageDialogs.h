#pragma once

#include "policy/PageDialogLimits.h"
#include "webengine/parts/SignInDialog.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class DialogLoop;
class QAuthenticator;
class QCheckBox;
class QWebEnginePage;

// The questions of one page, each naming the site that asks ("localhost says") in its caption
// and its text, the page's words as plain text, and wide enough for its caption. A page that
// shows one dialog after another can be stopped from the second (ScriptDialogLimit).
//
// Where the engine wants the answer before its call returns (alert, confirm, prompt, the
// leave question, HTTP sign-in), the dialog waits in the page's DialogLoop; stopped there for a
// close of the window, the page shows no more dialogs of its own until its next document (its
// leave question still comes). Every other question is asked without a loop of its own (open()),
// and its answer is dropped, the question closed, when the page goes first.
class PageDialogs : public QObject {
    Q_OBJECT

public:
    // The narrowest a page's dialog is, and the room its caption is given beyond its text.
    static constexpr int smallestWidth = 360;
    static constexpr int titleBarRoom = 160;

    // `loop`: where the page's dialogs wait that the engine wants answered before its call
    // returns.
    PageDialogs(QWebEnginePage *page, DialogLoop *loop);
    ~PageDialogs() override;

    // The page loads another document: its dialogs show again.
    void newDocument();

    void alert(const QUrl &origin, const QString &message);
    bool confirm(const QUrl &origin, const QString &message);
    std::optional<QString> prompt(const QUrl &origin, const QString &message,
                                  const QString &defaultValue);
    // The page's beforeunload handler asks whether to leave it (to reload it): true to go on.
    enum class Leaving { ByGoing, ByReload };
    bool askToLeave(const QUrl &origin, Leaving by);
    // Fills `authenticator` for the request of `address`, or makes it null where the user
    // cancels (the sign-in fails and the server's own answer shows). The engine asks once for
    // each request that waits on the realm (a page's frames and images, the connections to one
    // proxy): Qt 6.8 while the question is open, and those wait for its answer; Qt 6.4 one after
    // the other, and the answer given goes to each of them for a few seconds. A request that asks
    // again after it got the answer (a wrong password) gets the question.
    void signIn(SignInDialog::Asker asker, const QString &host, const QUrl &address,
                QAuthenticator *authenticator);
    // How long an answer goes to the requests that waited on it.
    static constexpr qint64 signInSharedMs = 10000;

    // A reload would send a form again: `send` runs only if the user says so.
    void askToSendFormAgain(std::function<void()> send);
    // The page moved on: the question goes unanswered.
    void dropFormResendQuestion();

private:
    QWidget *dialogParent() const;
    QString saysCaption(const QUrl &origin) const;
    static QCheckBox *offerToStop(ScriptDialogLimit::Next next, QDialog *dialog);
    std::optional<int> askScriptMessage(const QUrl &origin, const QString &message,
                                        QMessageBox::StandardButtons buttons);
    void endScriptDialog(const QCheckBox *stop);

    QWebEnginePage *page;
    DialogLoop *loop;
    QList<QPointer<QDialog>> openQuestions; // the questions asked without a loop of their own
    QPointer<QDialog> formResendQuestion;
    struct SignInAnswer {
        QString user;
        QString password;
        qint64 givenMs = 0;
        QList<QUrl> given; // the requests that got it
    };
    QHash<QString, SignInAnswer> signInAnswers; // by who asks and the realm, for a few seconds
    struct OpenSignIn {
        QPointer<SignInDialog> dialog;
        QList<QUrl> waiting; // the requests that asked meanwhile and wait for its answer
    };
    QHash<QString, OpenSignIn> openSignIns; // by who asks and the realm
    ScriptDialogLimit scriptDialogs;
    QElapsedTimer clock;
};
