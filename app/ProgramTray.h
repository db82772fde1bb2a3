#pragma once

#include "core/StateFile.h"
#include "policy/UnreadCount.h"

#include <QEventLoopLocker>
#include <QObject>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QWidget;

// The program's icon in the desktop's tray (StatusNotifierItem on Linux, the notification area
// on Windows), where the desktop has one: a click shows the window; its menu offers "Show
// Tarnwell", "Keep running in the tray when closed" (off until the user turns it on, kept in
// the program's state) and "Quit". With that on, the window's close box hides the window and the
// program runs on with its pages. Where there is no tray, nothing of this is made, and the close
// box ends the program.
class ProgramTray : public QObject {
    Q_OBJECT

public:
    // `window`: the main window, which the tray outlives; `quit`: ends the program as the close
    // box does without the tray, asking the pages first (the window is brought forward first,
    // so that the user sees them ask).
    ProgramTray(QWidget *window, QString statePath, std::function<void()> quit);

    // Shows the icon with the program's window icon, where the desktop has a tray.
    void show();

    // The service's unread count, in the icon's tooltip.
    void showUnreadCount(const UnreadCount &count);
    // Whether the desktop has a tray, so that the icon is shown.
    bool isShown() const { return icon != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    StateFile state;
    std::function<void()> quit;
    QSystemTrayIcon *icon = nullptr;
    QMenu *menu = nullptr;
    QAction *keepRunning = nullptr;
    UnreadCount unread;
    // While the window is hidden in the tray: the program does not end when a dialog of a page
    // (the only window left) closes.
    std::optional<QEventLoopLocker> keptRunning;
};
