#include "webengine/parts/ViewFocus.h"

#include <QChildEvent>
#include <QWebEngineView>

#include <utility>

ViewFocus::ViewFocus(QWebEngineView *view, std::function<bool()> partHasFocus)
    : QObject(view)
    , view(view)
    , partHasFocus(std::move(partHasFocus))
{
    view->installEventFilter(this);
}

void ViewFocus::handleLoadEnded()
{
    if (!std::exchange(focusPageOnLoad, false))
        return;
    // Not while the user types into the find box.
    if (partHasFocus())
        return;
    view->setFocus(Qt::OtherFocusReason);
}

// The page's widget that has the keyboard goes with it. Were it hidden with the focus, Qt would
// hand the focus on as a Tab press, and the engine would move the shown page's focus on to its
// next control (past the button the user clicked): it lets go first.
void ViewFocus::handlePageLeaving()
{
    if (QWidget *focused = view->focusProxy(); focused && focused->hasFocus())
        focused->clearFocus();
}

// Its window is told it has the focus, and the element its script focused takes the keys.
void ViewFocus::handlePageShown()
{
    view->setFocus(Qt::OtherFocusReason);
}

// The engine replaces the widget that takes a page's input (a new window's own, once it is
// taken in; a renderer's after a crash). The new widget becomes the view's focus proxy around
// the time it is polished, so the focus is looked at once that has been delivered.
bool ViewFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && event->type() == QEvent::ChildPolished &&
        static_cast<QChildEvent *>(event)->child()->isWidgetType())
        QMetaObject::invokeMethod(this, &ViewFocus::followReplacedWidget, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void ViewFocus::followReplacedWidget()
{
    QWidget *proxy = view->focusProxy();
    QWidget *focused = view->window()->focusWidget();
    if (!proxy || focused == proxy)
        return;
    if (!focused || focused == view || (view->isAncestorOf(focused) && !partHasFocus()))
        view->setFocus(Qt::OtherFocusReason);
}
