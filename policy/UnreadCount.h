#pragma once

#include <QString>

#include <optional>

// The count of what is new on the service, as the desktop's launcher shows it on the program's
// entry (the dock, the taskbar button) and the tray icon in its tooltip.
struct UnreadCount {
    qint64 count = 0;
    bool shown = false;  // a number is shown; nothing is where there is none
    bool marked = false; // no number, but something new (navigator.setAppBadge() without one)

    friend bool operator==(const UnreadCount &, const UnreadCount &) = default;
};

// What the service's page set itself through the Badging API: a number, or none for a mark
// (setAppBadge() without an argument). A count of 0 clears it, as clearAppBadge() does.
struct PageBadge {
    std::optional<qint64> count;
};

// The largest count shown; a page's larger one shows as this.
inline constexpr qint64 largestUnreadCount = 99999;

// A count at the start of a page's title, as the service's web application writes it: "(3)
// Inbox" is 3, "(99+) Inbox" 99; none where the title does not begin so.
std::optional<qint64> unreadCountInTitle(const QString &title);

// What the launcher shows for the service's page: its own badge while it has set one (`badge`),
// else the count at the start of its `title`.
UnreadCount unreadCountOf(const std::optional<PageBadge> &badge, const QString &title);
