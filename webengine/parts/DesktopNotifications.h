#pragma once

#include <QObject>
#include <QString>

class QSystemTrayIcon;

// The desktop's own notifications, the one piece of platform code of the parts: the
// freedesktop notification service over D-Bus on Linux, the system tray's messages elsewhere.
// Each notification is shown as plain text with the program's name and icon; a click on one,
// or its end at the desktop, comes back under the key it was shown with.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    // The platform's own, as a child of `parent`. Where they go through the tray, they show
    // through `trayIcon` (the program's, which outlives them), else through an icon of their
    // own.
    static DesktopNotifications *create(QSystemTrayIcon *trayIcon, QObject *parent);

    virtual void show(quint64 key, const QString &title, const QString &body) = 0;
    // The page closed it: it leaves the desktop too.
    virtual void withdraw(quint64 key) = 0;

Q_SIGNALS:
    void clicked(quint64 key);
    void dismissed(quint64 key);

protected:
    using QObject::QObject;
};
