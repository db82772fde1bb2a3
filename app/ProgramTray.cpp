#include "app/ProgramTray.h"

#include "core/ProductName.h"
#include "screen/WindowFront.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QJsonObject>
#include <QWidget>

namespace {

const QString keepRunningKey = QStringLiteral("keepRunningInTray");

QString toolTipFor(const UnreadCount &count)
{
    if (count.shown)
        return QObject::tr("%1 (%2 unread)").arg(productName()).arg(count.count);
    if (count.marked)
        return QObject::tr("%1 (something new)").arg(productName());
    return productName();
}

} // namespace

ProgramTray::ProgramTray(QString statePath, std::function<void()> quit)
    : state(std::move(statePath))
    , quit(std::move(quit))
{
}

void ProgramTray::show(QWidget *mainWindow)
{
    if (window || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    window = mainWindow;
    QAction *show = menu.addAction(tr("Show %1").arg(productName()));
    connect(show, &QAction::triggered, this, [this] { bringToFront(*this->window); });
    keepRunning = menu.addAction(tr("Keep running in the tray when closed"));
    keepRunning->setCheckable(true);
    keepRunning->setChecked(state.read().value(keepRunningKey).toBool(false));
    connect(keepRunning, &QAction::toggled, this, [this](bool on) {
        QJsonObject kept = state.read();
        kept.insert(keepRunningKey, on);
        state.write(kept);
    });
    menu.addSeparator();
    connect(menu.addAction(tr("Quit")), &QAction::triggered, this, [this] {
        bringToFront(*this->window);
        this->quit();
    });

    icon.setIcon(QApplication::windowIcon());
    icon.setToolTip(toolTipFor(unread));
    icon.setContextMenu(&menu);
    connect(&icon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
                    bringToFront(*this->window);
            });
    icon.show();
    window->installEventFilter(this);
}

// The close box (the desktop's close, which is spontaneous), with the program kept running: the
// window hides as it is. The program's own closes (Quit, an end from outside, the close once the
// pages agreed) go on.
bool ProgramTray::eventFilter(QObject *watched, QEvent *event)
{
    if (!window || watched != window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Close && event->spontaneous() && keepRunning->isChecked()) {
        event->ignore();
        // WORKAROUND(Qt 6.8): while the window is hidden, the program does not end when the last
        // window closes (a dialog of a page, the only window left). A hold on the event loop
        // (QEventLoopLocker) would have to be let go once the window is back on screen, and Qt 6.8
        // may end the program on that even when it is shown and closed again at once.
        hiddenInTray = true;
        QGuiApplication::setQuitOnLastWindowClosed(false);
        window->hide();
        return true;
    }
    if (event->type() == QEvent::Show && hiddenInTray) {
        hiddenInTray = false;
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }
    return QObject::eventFilter(watched, event);
}

void ProgramTray::showUnreadCount(const UnreadCount &count)
{
    unread = count;
    if (window)
        icon.setToolTip(toolTipFor(unread));
}
