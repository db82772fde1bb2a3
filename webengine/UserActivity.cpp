#include "webengine/UserActivity.h"

#include <QCoreApplication>
#include <QEvent>

UserActivity::UserActivity(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool UserActivity::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        lastAction.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
