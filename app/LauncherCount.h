#pragma once

#include "policy/UnreadCount.h"

#include <QObject>

// The service's unread count on the program's entry in the desktop's launcher: on Linux through
// the launcher entry protocol of Unity (com.canonical.Unity.LauncherEntry on the session bus,
// for tarnwell.desktop), which KDE Plasma, Dash to Dock and Dash to Panel show; on Windows as
// the taskbar button's badge (Qt 6.5 and later). Sent on a change only, and cleared when the
// program ends.
class LauncherCount : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~LauncherCount() override;

    void show(const UnreadCount &count);

private:
    void send(const UnreadCount &count);

    UnreadCount shown;
};
