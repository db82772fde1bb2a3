#include "webengine/CloseGuard.h"

#include "webengine/EnginePage.h"

#include <QCloseEvent>
#include <QWidget>

CloseGuard::CloseGuard(EnginePage *page, QWidget *window, QObject *parent)
    : QObject(parent)
    , page(page)
    , window(window)
{
    connect(page, &QWebEnginePage::windowCloseRequested, this, &CloseGuard::handleCloseAgreed);
    connect(page, &EnginePage::leaveAnswered, this, &CloseGuard::handleLeaveAnswered);
    window->installEventFilter(this);
}

void CloseGuard::closeWithoutAsking()
{
    closing = true;
}

bool CloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window || event->type() != QEvent::Close || closing)
        return QObject::eventFilter(watched, event);
    event->ignore();
    if (!asking) {
        asking = true;
        page->setAskingToLeave(true);
        page->triggerAction(QWebEnginePage::RequestClose);
    }
    return true;
}

// The page agreed (it has no beforeunload question, or the user chose to leave). A page's own
// window.close() comes here too, and is ignored: only the user closes the window.
void CloseGuard::handleCloseAgreed()
{
    if (asking)
        closeNow();
}

void CloseGuard::handleLeaveAnswered(bool leave)
{
    if (leave)
        return; // the page's agreement follows
    asking = false;
    page->setAskingToLeave(false);
}

void CloseGuard::closeNow()
{
    asking = false;
    page->setAskingToLeave(false);
    closing = true;
    if (window)
        window->close();
}
