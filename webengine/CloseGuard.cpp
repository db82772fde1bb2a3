#include "webengine/CloseGuard.h"

#include "webengine/EnginePage.h"

#include <QCloseEvent>
#include <QWidget>

CloseGuard::CloseGuard(std::function<EnginePage *()> shownPage, QWidget *window, QObject *parent)
    : QObject(parent)
    , shownPage(std::move(shownPage))
    , window(window)
{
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
    if (isAsking())
        return true;
    askedPage = shownPage();
    asked = new QObject(this);
    // The page agrees when it has no question or the user chose to leave; a page that goes
    // away meanwhile has nothing more to ask.
    connect(askedPage, &QWebEnginePage::windowCloseRequested, asked, [this] { closeNow(); });
    connect(askedPage, &QObject::destroyed, asked, [this] { closeNow(); });
    connect(askedPage, &EnginePage::leaveAnswered, asked,
            [this](bool leave) { handleLeaveAnswered(leave); });
    askedPage->setAskingToLeave(true);
    askedPage->triggerAction(QWebEnginePage::RequestClose);
    return true;
}

void CloseGuard::handleLeaveAnswered(bool leave)
{
    if (!leave)
        stopAsking(); // the user stays; had they left, the page's agreement would follow
}

void CloseGuard::stopAsking()
{
    if (askedPage)
        askedPage->setAskingToLeave(false);
    delete asked;
    asked = nullptr;
}

void CloseGuard::closeNow()
{
    stopAsking();
    closing = true;
    if (window)
        window->close();
}
