#include "webengine/parts/UnreadBadge.h"

void UnreadBadge::pageTitled(const QString &newTitle, bool pageOnService)
{
    title = newTitle;
    onService = pageOnService;
    if (!onService)
        badge.reset();
    update();
}

void UnreadBadge::pageBadgeSet(const std::optional<PageBadge> &newBadge)
{
    if (!onService)
        return;
    badge = newBadge;
    update();
}

void UnreadBadge::update()
{
    const UnreadCount count = onService ? unreadCountOf(badge, title) : UnreadCount{};
    if (count == shown)
        return;
    shown = count;
    Q_EMIT changed(shown);
}
