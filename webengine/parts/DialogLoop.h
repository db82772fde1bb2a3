#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QDialog;

// The life of a page's dialogs that wait in an event loop of their own, where the engine wants
// the answer before its call returns (alert, confirm, prompt, the leave question, a sign-in).
// Input then goes to those dialogs alone, while the window's close box still works
// (stopForClose). Meanwhile the page must stay: whoever would close or delete it does so
// afterDialogs().
class DialogLoop : public QObject {
    Q_OBJECT

public:
    explicit DialogLoop(QObject *parent);

    // Shows `dialog` and waits in an event loop of its own until it is finished; `result` is
    // its answer. False where the dialog went under the loop.
    bool run(QDialog *dialog, int &result);

    // A dialog waits in its own event loop.
    bool isOpen() const { return open > 0; }
    // The user closes the window while a dialog waits: the waiting dialogs end as if cancelled
    // (and stoppedForClose tells the page's questions).
    void stopForClose();
    // Runs `then` now when no dialog waits, else once the last one has ended and the engine's
    // call has returned; not at all when `context` went meanwhile.
    void afterDialogs(QObject *context, std::function<void()> then);

Q_SIGNALS:
    // The last dialog that waited in its own event loop has ended.
    void ended();
    // The waiting dialogs were ended for a close of the window.
    void stoppedForClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int open = 0;
    QList<QPointer<QDialog>> waiting;
};
