#include "webengine/CloseGuard.h"

#include "webengine/EnginePage.h"
#include "webengine/parts/DialogLoop.h"

#include <QCloseEvent>
#include <QWidget>

CloseGuard::CloseGuard(std::function<QList<EnginePage *>()> pagesTopDown, QWidget *window,
                       QObject *parent)
    : QObject(parent)
    , pagesTopDown(std::move(pagesTopDown))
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
    if (watched != window || event->type() != QEvent::Close)
        return QObject::eventFilter(watched, event);
    if (closing) {
        Q_EMIT windowClosing();
        return QObject::eventFilter(watched, event);
    }
    event->ignore();
    if (isAsking() || waitingForDialogs)
        return true;
    // A page that keeps showing dialogs cannot hold the window: its dialogs end first.
    QList<EnginePage *> pages = pagesTopDown();
    for (EnginePage *page : std::as_const(pages)) {
        DialogLoop *dialogs = page->dialogLoop();
        if (!dialogs->isOpen())
            continue;
        waitingForDialogs = true;
        dialogs->stopForClose();
        dialogs->afterDialogs(this, [this] {
            waitingForDialogs = false;
            startAsking();
        });
        return true;
    }
    startAsking();
    return true;
}

void CloseGuard::startAsking()
{
    toAsk.clear();
    for (EnginePage *page : pagesTopDown())
        toAsk.append(page);
    askNext();
}

// A page agrees when it has no question or the user chose to leave; a page that goes away
// meanwhile has nothing more to ask.
void CloseGuard::askNext()
{
    delete asked;
    asked = nullptr;
    toAsk.removeAll(nullptr);
    if (toAsk.isEmpty()) {
        closeNow();
        return;
    }
    EnginePage *page = toAsk.takeFirst();
    asked = new QObject(this);
    connect(page, &QWebEnginePage::windowCloseRequested, asked, [this] { askNext(); });
    connect(page, &QObject::destroyed, asked, [this] { askNext(); });
    connect(page, &EnginePage::leaveAnswered, asked, [this](bool leave) {
        if (!leave)
            stopAsking(); // had the user left, the page's agreement would follow
    });
    page->askToClose();
}

// The user stays: every page stays as it was, the ones that agreed included.
void CloseGuard::stopAsking()
{
    toAsk.clear();
    delete asked;
    asked = nullptr;
}

void CloseGuard::closeNow()
{
    closing = true;
    if (window)
        window->close();
}
