#pragma once

#include "app/LoginStartEntry.h"
#include "core/StateFile.h"
#include "policy/UnreadCount.h"

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <optional>

class QAction;
class QWidget;

// What the administrator's policies set of the tray's choices; unset: the user's own.
struct TrayPolicies {
    std::optional<bool> keepRunningInTray;
    std::optional<bool> startAtLogin;
};

// The program's icon in the desktop's tray (StatusNotifierItem on Linux, the notification area
// on Windows), where the desktop has one: a click shows the window; its menu offers "Show
// Tarnwell", "Keep running in the tray when closed" (off until the user turns it on, kept in
// the program's state), "Start Tarnwell when I sign in" and "Start hidden in the tray" (both
// off until the user turns them on, read from and written to the desktop's own entry) and
// "Quit". With keep running on, the window's close box hides the window and the program runs on
// with its pages. A choice a policy sets shows as the organisation's and cannot be changed.
// Where there is no tray, nothing of this is made, and the close box ends the program.
class ProgramTray : public QObject {
    Q_OBJECT

public:
    // `quit`: ends the program as the close box does without the tray, asking the pages first
    // (the window is brought forward first, so that the user sees them ask).
    ProgramTray(QString statePath, std::function<void()> quit, TrayPolicies policies = {});

    // The icon, before it shows: the notifications on Windows show through it too, so that the
    // program has one icon in the tray.
    QSystemTrayIcon *trayIcon() { return &icon; }
    // Shows the icon with the program's window icon for `window`, the main window, which the
    // tray outlives, where the desktop has a tray.
    void show(QWidget *window);

    // The service's unread count, in the icon's tooltip.
    void showUnreadCount(const UnreadCount &count);
    // A share of the screen runs (its notice, on a line of the tooltip of its own) or ends
    // (empty).
    void showSharing(const QString &notice);
    // Whether the desktop has a tray, so that the icon is shown.
    bool isShown() const { return window != nullptr; }
    // Keeps the window hidden at the start (a start at sign-in), the icon shown: as if the
    // window had been closed into the tray. Where the icon is shown.
    void startHidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *addChoice(const QString &label, const std::optional<bool> &setByPolicy);
    bool keepsRunning() const;
    // The check boxes as the state and the desktop's entry say, as the menu opens.
    void handleMenuAboutToShow();
    LoginStart keepPolicysLoginStart(const LoginStart &found);
    void handleStartAtLoginToggled(bool on);
    void handleStartHiddenToggled(bool hidden);

    QWidget *window = nullptr;
    StateFile state;
    std::function<void()> quit;
    QSystemTrayIcon icon;
    QMenu menu;
    TrayPolicies policies;
    LoginStartEntry loginStart;
    QAction *keepRunning = nullptr;
    QAction *startAtLogin = nullptr;
    QAction *startHiddenInTray = nullptr;
    UnreadCount unread;
    QString sharing;
    // While the window is hidden in the tray: the program does not end when a dialog of a page
    // (the only window left) closes.
    bool hiddenInTray = false;
};
