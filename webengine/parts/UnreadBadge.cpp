/*
 * Turns title and badge into one count and limits how often it is announced: update() settles the
 * count, handlePaced() sends it and starts the timer, whose timeout runs handlePaced() again.
 */
#include "webengine/parts/UnreadBadge.h"

UnreadBadge::UnreadBadge(QObject *parent)
    : QObject(parent)
{
    pacing.setSingleShot(true);
    pacing.setInterval(shortestChangeInterval);
    connect(&pacing, &QTimer::timeout, this, &UnreadBadge::handlePaced);
}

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
    // Counts 1, 2, 3 within 100 ms send 1 at once and 3 at the timeout.
    if (!pacing.isActive())
        handlePaced();
}

// The latest count goes out, where it differs from the last told; then the next waits.
void UnreadBadge::handlePaced()
{
    if (shown == told)
        return;
    told = shown;
    pacing.start();
    Q_EMIT changed(told);
}
