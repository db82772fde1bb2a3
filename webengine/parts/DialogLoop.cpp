#include "webengine/parts/DialogLoop.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QInputEvent>

DialogLoop::DialogLoop(QObject *parent)
    : QObject(parent)
{
}

// Not modal in the toolkit's sense, which would hold the window's close box too: while it
// waits, input reaches the dialogs alone (eventFilter), and a window may still be closed.
bool DialogLoop::run(QDialog *dialog, int &result)
{
    const QPointer<QDialog> guard(dialog);
    const QPointer<DialogLoop> self(this);
    if (open++ == 0)
        qApp->installEventFilter(this);
    waiting.append(dialog);
    QEventLoop loop;
    connect(dialog, &QDialog::finished, &loop, [&loop, &result](int answer) {
        result = answer;
        loop.quit();
    });
    connect(dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
    dialog->activateWindow();
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return false; // cannot happen while the page's closers wait for afterDialogs()
    waiting.removeAll(guard);
    waiting.removeAll(nullptr);
    if (--open == 0) {
        qApp->removeEventFilter(this);
        Q_EMIT ended();
    }
    return guard != nullptr;
}

// Input meant for any other window waits until the dialog has ended, as it would under a
// modal one; closing a window is no input and goes through.
bool DialogLoop::eventFilter(QObject *watched, QEvent *event)
{
    if (!dynamic_cast<QInputEvent *>(event) && event->type() != QEvent::Shortcut &&
        event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    for (const QPointer<QDialog> &dialog : std::as_const(waiting))
        if (dialog && (widget == dialog || dialog->isAncestorOf(widget)))
            return QObject::eventFilter(watched, event);
    return true;
}

void DialogLoop::stopForClose()
{
    Q_EMIT stoppedForClose();
    for (const QPointer<QDialog> &dialog : std::as_const(waiting))
        if (dialog)
            dialog->reject();
}

void DialogLoop::afterDialogs(QObject *context, std::function<void()> then)
{
    if (!isOpen()) {
        then();
        return;
    }
    // Queued, so that it runs once the engine's call that showed the dialog has returned.
    connect(this, &DialogLoop::ended, context, std::move(then),
            Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}
