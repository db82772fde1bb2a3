/*
 * Turns key presses that reach the window, and Ctrl+wheel over the view or its direct children,
 * into browser commands sent through commandGiven. One event filter serves all these objects, so
 * the cases check which one the event was for. Events turned into commands stop here, and other
 * keys and plain wheel turns go on to their receiver.
 */
#include "webengine/parts/WindowKeys.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

namespace {
// One notch of a common mouse wheel.
constexpr int wheelStep = 120;
} // namespace

WindowKeys::WindowKeys(QWidget *window, QWidget *view, QObject *parent)
    : QObject(parent)
    , window(window)
    , view(view)
{
    window->installEventFilter(this);
    // The engine puts the page's widget into the view (again after a crash): its wheel events
    // are watched from when it is added.
    view->installEventFilter(this);
    // Children already there send no ChildAdded any more, so they are hooked here.
    for (QObject *child : view->children())
        child->installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        if (watched != window)
            break;
        auto *key = static_cast<QKeyEvent *>(event);
        if (const std::optional<BrowserCommand> command =
                browserCommandFor(key->key(), key->modifiers())) {
            key->accept();
            Q_EMIT commandGiven(*command);
            return true;
        }
        break;
    }
    case QEvent::ChildAdded:
        if (watched == view)
            static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        break;
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (watched == window || !(wheel->modifiers() & Qt::ControlModifier))
            break;
        // Three turns of 50 add up to 150: one ZoomIn, and 30 stays for the next event.
        wheelRest += wheel->angleDelta().y();
        for (; wheelRest >= wheelStep; wheelRest -= wheelStep)
            Q_EMIT commandGiven(BrowserCommand::ZoomIn);
        for (; wheelRest <= -wheelStep; wheelRest += wheelStep)
            Q_EMIT commandGiven(BrowserCommand::ZoomOut);
        // Taken even when no whole step was reached, so the page does not scroll meanwhile.
        wheel->accept();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
