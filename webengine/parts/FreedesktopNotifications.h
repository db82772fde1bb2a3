#pragma once

#include "webengine/parts/DesktopNotifications.h"

#include <QHash>

class OrgFreedesktopNotificationsInterface;

// The freedesktop notification service on the session bus. Only the service's owner can click
// or close a notification: the proxy takes its signals from that name alone.
class FreedesktopNotifications : public DesktopNotifications {
    Q_OBJECT

public:
    explicit FreedesktopNotifications(QObject *parent);

    void show(quint64 key, const QString &title, const QString &body) override;
    void withdraw(quint64 key) override;

private:
    void handleActionInvoked(uint id, const QString &action);
    void handleClosed(uint id);

    OrgFreedesktopNotificationsInterface *service;
    QHash<uint, quint64> keysById;
    QHash<quint64, uint> idsByKey;
    // Withdrawn before the service said which id it gave.
    QList<quint64> withdrawnEarly;
};
