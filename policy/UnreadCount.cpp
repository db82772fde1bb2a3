#include "policy/UnreadCount.h"

#include <QRegularExpression>

#include <algorithm>

std::optional<qint64> unreadCountInTitle(const QString &title)
{
    // At most five digits, so that no count overflows, then the title after a space.
    static const QRegularExpression countAtStart(QStringLiteral("^\\((\\d{1,5})\\+?\\)(\\s|$)"));
    const QRegularExpressionMatch match = countAtStart.match(title);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

UnreadCount unreadCountOf(const std::optional<PageBadge> &badge, const QString &title)
{
    // A count of 0 clears the page's own badge, as clearAppBadge() does.
    if (badge && badge->count != 0) {
        if (!badge->count)
            return UnreadCount{0, false, true};
        const qint64 count = std::clamp(*badge->count, qint64(0), largestUnreadCount);
        return UnreadCount{count, count > 0, false};
    }
    const qint64 count = unreadCountInTitle(title).value_or(0);
    return UnreadCount{count, count > 0, false};
}
