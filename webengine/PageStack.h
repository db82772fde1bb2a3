#pragma once

#include "policy/PageStackPolicy.h"

#include <QList>
#include <QObject>
#include <QUrl>

class EnginePage;

// The pages of one web view: the first at the bottom, the pages it opened above it. It owns
// them; the view shows the top one. The walks through the top page's history that the screen
// asks for are its too.
class PageStack : public QObject {
    Q_OBJECT

public:
    explicit PageStack(QObject *parent);

    EnginePage *top() const { return pages.constLast(); }
    EnginePage *first() const { return pages.constFirst(); }
    int depth() const { return int(pages.size()); }
    bool isFirst(const EnginePage *page) const { return page == pages.constFirst(); }
    bool contains(const EnginePage *page) const;
    // The pages, the top one first.
    QList<EnginePage *> topDown() const { return {pages.crbegin(), pages.crend()}; }
    // The facts the stack's decisions are told about the top page.
    PageStackFacts facts() const;

    void push(EnginePage *page);
    // Removes a page (never the last one) and deletes it from the event loop, so that the
    // engine is done with any signal of it that is being delivered, and once its dialogs have
    // ended.
    void remove(EnginePage *page);
    // The page that goes when the stack is full: the oldest above the first, which the user
    // came to the window for and which is never dropped. None while the first is alone.
    EnginePage *oldestAboveFirst() const { return pages.size() > 1 ? pages.at(1) : nullptr; }

    // Whether the screen's back action can do anything now.
    bool canGoBack() const { return pageStackCanGoBack(facts()); }
    // The screen's back action, as decided from the facts: one entry back in the top page's
    // history, or the top page asked whether it may close (it goes once it agrees). False where
    // it can do nothing.
    bool stepBack();
    // Back to the top page's latest entry on the site of `service`, else to `service` itself.
    void returnToService(const QUrl &service);

private:
    QList<EnginePage *> pages;
};
