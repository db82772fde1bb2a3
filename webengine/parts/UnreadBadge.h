#pragma once

#include "policy/UnreadCount.h"

#include <QObject>
#include <QTimer>

#include <chrono>

// The service's unread count, as the window's first page tells it: the count at the start of its
// title, or its own badge (navigator.setAppBadge) while it has set one. Only the service's pages
// tell it; a page of another site clears what its page said. A count that changes faster than
// a launcher can show goes out at most once in `shortestChangeInterval`, the latest value last.
class UnreadBadge : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds shortestChangeInterval{250};

    explicit UnreadBadge(QObject *parent = nullptr);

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
    void handlePaced();

    QString title;
    bool onService = false;
    std::optional<PageBadge> badge;
    UnreadCount shown; // as the page tells it now
    UnreadCount told;  // as last sent with changed()
    QTimer pacing;     // runs for the interval after a change was sent
};
