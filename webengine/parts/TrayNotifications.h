#pragma once

#include "webengine/parts/DesktopNotifications.h"

class QSystemTrayIcon;

// The system's notifications through the program's icon in the system tray (Windows shows its
// messages as the system's own notifications). One is shown at a time: a click is the last
// one's, and a withdrawn one stays until the system lets it go.
class TrayNotifications : public DesktopNotifications {
    Q_OBJECT

public:
    // `trayIcon`: the program's icon, or none for one of their own.
    TrayNotifications(QSystemTrayIcon *trayIcon, QObject *parent);

    void show(quint64 key, const QString &title, const QString &body) override;
    void withdraw(quint64 key) override;

private:
    QSystemTrayIcon *tray;
    quint64 shownKey = 0;
    bool showing = false;
};
