#include "webengine/PageStack.h"

#include "webengine/EnginePage.h"
#include "webengine/parts/DialogLoop.h"

#include "policy/ShownSite.h"

#include <QWebEngineHistory>

#include <algorithm>

PageStack::PageStack(QObject *parent)
    : QObject(parent)
{
}

bool PageStack::contains(const EnginePage *page) const
{
    return std::find(pages.cbegin(), pages.cend(), page) != pages.cend();
}

PageStackFacts PageStack::facts() const
{
    return {depth(), top()->history()->canGoBack(), top()->hasShownDocument()};
}

void PageStack::push(EnginePage *page)
{
    page->setParent(this);
    pages.append(page);
}

void PageStack::remove(EnginePage *page)
{
    if (pages.size() < 2 || !pages.removeOne(page))
        return;
    // Never under one of its dialogs: the engine's call that showed it must return first.
    page->dialogLoop()->afterDialogs(page, [page] { page->deleteLater(); });
}

bool PageStack::stepBack()
{
    switch (pageStackStep(PageStackEvent::BackPressed, facts())) {
    case PageStackStep::StepBackInHistory: {
        // Not QWebEnginePage::Back: that skips entries a page added without a user action, and
        // may then do nothing although the screen was told it could go back. One entry back
        // agrees with what it was told.
        QWebEngineHistory *history = top()->history();
        history->goToItem(history->backItem());
        return true;
    }
    case PageStackStep::AskToClose:
        top()->askToClose();
        return true;
    default:
        return false;
    }
}

void PageStack::returnToService(const QUrl &service)
{
    QWebEngineHistory *history = top()->history();
    QList<QWebEngineHistoryItem> back = history->backItems(history->count());
    std::reverse(back.begin(), back.end());
    QList<QUrl> addresses;
    for (const QWebEngineHistoryItem &item : std::as_const(back))
        addresses.append(item.url());
    const int entry = nearestServiceEntry(addresses, service);
    if (entry >= 0)
        history->goToItem(back.at(entry));
    else
        top()->load(service);
}
