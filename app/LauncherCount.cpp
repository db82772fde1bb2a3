/*
 * Remembers the last count sent and passes on a new one only when it differs, as a D-Bus signal on
 * Unix or as a badge number elsewhere.
 */
#include "app/LauncherCount.h"

#include "core/ProductName.h"

#include <QGuiApplication>

#ifdef Q_OS_UNIX
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#endif

LauncherCount::~LauncherCount()
{
    // Nothing needs clearing where no count was sent, or where the last one equals the default
    // count.
    if (shown != UnreadCount{})
        send(UnreadCount{});
}

void LauncherCount::show(const UnreadCount &count)
{
    if (count == shown)
        return;
    shown = count;
    send(count);
}

void LauncherCount::send(const UnreadCount &count)
{
#ifdef Q_OS_UNIX
    QDBusMessage update = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/%1").arg(desktopEntryName()),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    // The number travels even when it is not to be shown; count-visible tells the launcher whether
    // to draw it.
    update << QStringLiteral("application://%1.desktop").arg(desktopEntryName())
           << QVariantMap{{QStringLiteral("count"), count.count},
                          {QStringLiteral("count-visible"), count.shown},
                          {QStringLiteral("urgent"), count.marked}};
    QDBusConnection::sessionBus().send(update);
#elif QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The Windows build is on Qt 6.8; an older Qt shows no badge there.
    qGuiApp->setBadgeNumber(count.shown ? count.count : 0);
#else
    Q_UNUSED(count);
#endif
}
