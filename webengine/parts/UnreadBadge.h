#pragma once

#include "policy/UnreadCount.h"

#include <QObject>

// The service's unread count, as the window's first page tells it: the count at the start of its
// title, or its own badge (navigator.setAppBadge) while it has set one. Only the service's pages
// tell it; a page of another site clears what its page said.
class UnreadBadge : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    UnreadCount current() const { return shown; }

    // The page is on the service's site with `title`, or on another site (nothing it says
    // counts).
    void pageTitled(const QString &title, bool onService);
    // The page set its own badge, or cleared it (none).
    void pageBadgeSet(const std::optional<PageBadge> &badge);

Q_SIGNALS:
    void changed(const UnreadCount &count);

private:
    void update();

    QString title;
    bool onService = false;
    std::optional<PageBadge> badge;
    UnreadCount shown;
};
