#pragma once

#include "policy/PageDialogLimits.h"
#include "webengine/parts/SignInDialog.h"

#include <QElapsedTimer>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <optional>

class QAuthenticator;
class QCheckBox;
class QDialog;
class QWebEnginePage;

// The questions of one page, each naming the site that asks ("localhost says") in its caption
// and its text, the page's words as plain text, and wide enough for its caption. A page that
// shows one dialog after another can be stopped from the second (ScriptDialogLimit).
//
// Where the engine wants the answer before its call returns (alert, confirm, prompt, the
// leave question, HTTP sign-in), the dialog waits in an event loop of its own, input going to
// it alone while the window's close box still works (stopForClose). Meanwhile the page must
// stay: isOpen() tells it, and whoever would close or delete the page does so afterDialogs(). Every
// other question is asked without a loop of its own (open()), and its answer is dropped, the
// question closed, when the page goes first.
class PageDialogs : public QObject {
    Q_OBJECT

public:
    // The narrowest a page's dialog is, and the room its caption is given beyond its text.
    static constexpr int smallestWidth = 360;
    static constexpr int titleBarRoom = 160;

    explicit PageDialogs(QWebEnginePage *page);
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
    // Fills `authenticator`, or makes it null where the user cancels (the sign-in fails and
    // the server's own answer shows).
    void signIn(SignInDialog::Asker asker, const QString &host, QAuthenticator *authenticator);

    // A reload would send a form again: `send` runs only if the user says so.
    void askToSendFormAgain(std::function<void()> send);
    // The page moved on: the question goes unanswered.
    void dropFormResendQuestion();

    // A dialog waits in its own event loop.
    bool isOpen() const { return openNested > 0; }
    // The user closes the window while a dialog waits: the waiting dialogs end as if
    // cancelled, and the page shows no more dialogs of its own until its next document (its
    // leave question still comes).
    void stopForClose();
    // Runs `then` now when no dialog waits, else once the last one has ended and the engine's
    // call has returned; not at all when `context` went meanwhile.
    void afterDialogs(QObject *context, std::function<void()> then);

Q_SIGNALS:
    // The last dialog that waited in its own event loop has ended.
    void ended();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Runs `dialog` in an event loop of its own; false where it went under the loop.
    bool runNested(QDialog *dialog, int &result);
    QWidget *dialogParent() const;
    QString saysCaption(const QUrl &origin) const;
    static QCheckBox *offerToStop(ScriptDialogLimit::Next next, QDialog *dialog);
    std::optional<int> askScriptMessage(const QUrl &origin, const QString &message,
                                        QMessageBox::StandardButtons buttons);
    void endScriptDialog(const QCheckBox *stop);

    QWebEnginePage *page;
    int openNested = 0;
    QList<QPointer<QDialog>> openQuestions; // the questions asked without a loop of their own
    QPointer<QDialog> formResendQuestion;
    QList<QPointer<QDialog>> nestedDialogs; // those waiting in their own event loops
    ScriptDialogLimit scriptDialogs;
    QElapsedTimer clock;
};
