/*
 * Shows notifications as messages of one tray icon. The icon's click signal carries no key, so
 * show() remembers the latest one and clicks are reported under it until withdraw() clears the
 * flag.
 */
#include "webengine/parts/TrayNotifications.h"

#include "core/ProductName.h"

#include <QApplication>
#include <QSystemTrayIcon>

DesktopNotifications *DesktopNotifications::create(QSystemTrayIcon *trayIcon, QObject *parent)
{
    return new TrayNotifications(trayIcon, parent);
}

TrayNotifications::TrayNotifications(QSystemTrayIcon *trayIcon, QObject *parent)
    : DesktopNotifications(parent)
    , tray(trayIcon ? trayIcon : new QSystemTrayIcon(QApplication::windowIcon(), this))
{
    if (!trayIcon)
        tray->setToolTip(productName());
    connect(tray, &QSystemTrayIcon::messageClicked, this, [this] {
        if (showing)
            Q_EMIT clicked(shownKey);
    });
}

void TrayNotifications::show(quint64 key, const QString &title, const QString &body)
{
    if (!tray->isVisible())
        tray->show();
    shownKey = key;
    showing = true;
    // The tray shows text as it is.
    tray->showMessage(title, body, QApplication::windowIcon());
}

void TrayNotifications::withdraw(quint64 key)
{
    // An older key changes nothing: after show(1) and show(2), withdraw(1) leaves clicks going to
    // 2.
    if (showing && key == shownKey)
        showing = false;
}
