#include "webengine/parts/FreedesktopNotifications.h"

#include "core/Logging.h"
#include "core/ProductName.h"
#include "notifications_interface.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString servicePath = QStringLiteral("/org/freedesktop/Notifications");
// The action a click on the notification itself invokes.
const QString defaultAction = QStringLiteral("default");

// The body may be read as markup by the service; a page's text stays text.
QString asPlainText(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

DesktopNotifications *DesktopNotifications::create(QSystemTrayIcon *, QObject *parent)
{
    return new FreedesktopNotifications(parent);
}

FreedesktopNotifications::FreedesktopNotifications(QObject *parent)
    : DesktopNotifications(parent)
    , service(new OrgFreedesktopNotificationsInterface(serviceName, servicePath,
                                                       QDBusConnection::sessionBus(), this))
{
    connect(service, &OrgFreedesktopNotificationsInterface::ActionInvoked, this,
            &FreedesktopNotifications::handleActionInvoked);
    connect(service, &OrgFreedesktopNotificationsInterface::NotificationClosed, this,
            [this](uint id, uint) { handleClosed(id); });
}

void FreedesktopNotifications::show(quint64 key, const QString &title, const QString &body)
{
    const QString name = productName();
    const QVariantMap hints{{QStringLiteral("desktop-entry"), name.toLower()}};
    auto *watcher = new QDBusPendingCallWatcher(
        service->Notify(name, 0, name.toLower(), title, asPlainText(body),
                        {defaultAction, QStringLiteral("Show")}, hints, -1),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            withdrawnEarly.removeAll(key);
            qCWarning(tarnwellLog, "The desktop did not show a notification: %s",
                      qPrintable(reply.error().message()));
            return;
        }
        const uint id = reply.value();
        if (withdrawnEarly.removeAll(key) > 0) {
            service->CloseNotification(id);
            return;
        }
        keysById.insert(id, key);
        idsByKey.insert(key, id);
    });
}

void FreedesktopNotifications::withdraw(quint64 key)
{
    const auto id = idsByKey.constFind(key);
    if (id == idsByKey.constEnd()) {
        withdrawnEarly.append(key);
        return;
    }
    service->CloseNotification(*id);
    keysById.remove(*id);
    idsByKey.erase(id);
}

void FreedesktopNotifications::handleActionInvoked(uint id, const QString &action)
{
    const auto key = keysById.constFind(id);
    if (key != keysById.constEnd() && action == defaultAction)
        Q_EMIT clicked(*key);
}

void FreedesktopNotifications::handleClosed(uint id)
{
    const auto key = keysById.constFind(id);
    if (key == keysById.constEnd())
        return;
    const quint64 closed = *key;
    keysById.erase(key);
    idsByKey.remove(closed);
    Q_EMIT dismissed(closed);
}
