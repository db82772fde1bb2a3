#include "policy/UserActivity.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>

UserActivity::Clock UserActivity::steadyClock()
{
    QElapsedTimer timer;
    timer.start();
    return [timer] { return timer.elapsed(); };
}

UserActivity::UserActivity(Clock clock, QObject *parent)
    : QObject(parent)
    , clock(std::move(clock))
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool UserActivity::actedWithin(qint64 ms) const
{
    return lastActionMs && clock() - *lastActionMs < ms;
}

bool UserActivity::takeAction(qint64 ms, std::optional<qint64> &taken) const
{
    if (!actedWithin(ms) || taken == lastActionMs)
        return false;
    taken = lastActionMs;
    return true;
}

bool UserActivity::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        lastActionMs = clock();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
