// A stand-in for the desktop's notification service on the session bus, for the tests: prints
// each call it gets on standard output, one line each ("ready" once it owns its name, then
// "notify ID APP|ICON|SUMMARY|BODY|ACTIONS|DESKTOP-ENTRY" and "close ID", newlines as \n), and
// told "click ID" or "dismiss ID" on standard input, sends what a desktop sends for them.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QSocketNotifier>
#include <QStringList>
#include <QVariantMap>

#include <cstdio>
#include <iostream>
#include <string>

class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public Q_SLOTS:
    uint Notify(const QString &app, uint, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int)
    {
        const uint id = ++lastId;
        say(QStringLiteral("notify %1 %2")
                .arg(id)
                .arg(QStringList{app, icon, summary, body, actions.join(u','),
                                 hints.value(QStringLiteral("desktop-entry")).toString()}
                         .join(u'|')));
        return id;
    }
    void CloseNotification(uint id)
    {
        say(QStringLiteral("close %1").arg(id));
        Q_EMIT NotificationClosed(id, 3);
    }
    QStringList GetCapabilities() { return {QStringLiteral("body"), QStringLiteral("actions")}; }

Q_SIGNALS:
    void ActionInvoked(uint id, const QString &action);
    void NotificationClosed(uint id, uint reason);

public:
    static void say(QString line)
    {
        line.replace(u'\n', QStringLiteral("\\n"));
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    }
    void obey(const std::string &command)
    {
        const QStringList words = QString::fromStdString(command).split(u' ');
        if (words.size() != 2)
            return;
        const uint id = words.at(1).toUInt();
        if (words.at(0) == u"click")
            Q_EMIT ActionInvoked(id, QStringLiteral("default"));
        else if (words.at(0) == u"dismiss")
            Q_EMIT NotificationClosed(id, 2);
    }

private:
    uint lastId = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    NotificationService service;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification_service: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &service, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            QCoreApplication::quit();
            return;
        }
        service.obey(line);
    });
    NotificationService::say(QStringLiteral("ready"));
    return app.exec();
}

#include "notification_service.moc"
