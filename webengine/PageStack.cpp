#include "webengine/PageStack.h"

#include "webengine/EnginePage.h"
#include "webengine/parts/DialogLoop.h"

#include <QWebEngineHistory>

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
