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

QString unreadToolTip(const UnreadCount &count)
{
    if (count.shown)
        return QObject::tr("%1 (%2 unread)").arg(productName()).arg(count.count);
    if (count.marked)
        return QObject::tr("%1 (something new)").arg(productName());
    return productName();
}

// The unread count, and on a line of its own the share of the screen while one runs.
QString toolTipFor(const UnreadCount &count, const QString &sharingNotice)
{
    return sharingNotice.isEmpty() ? unreadToolTip(count)
                                   : unreadToolTip(count) + u'\n' + sharingNotice;
}

} // namespace

ProgramTray::ProgramTray(QString statePath, std::function<void()> quit, TrayPolicies policies)
    : state(std::move(statePath))
    , quit(std::move(quit))
    , policies(policies)
{
    keepPolicysLoginStart(loginStart.read());
}

// The desktop's entry says what the administrator set, tray or not, also after it was found
// missing or left by an earlier copy; the user's own choice of a hidden start stays where the
// entry still says it.
LoginStart ProgramTray::keepPolicysLoginStart(const LoginStart &found)
{
    if (!policies.startAtLogin || found.on == *policies.startAtLogin)
        return found;
    const LoginStart wanted{*policies.startAtLogin, false};
    loginStart.write(wanted);
    return loginStart.read();
}

QAction *ProgramTray::addChoice(const QString &label, const std::optional<bool> &setByPolicy)
{
    QAction *choice =
        menu.addAction(setByPolicy ? tr("%1 (set by your organisation)").arg(label) : label);
    choice->setCheckable(true);
    choice->setEnabled(!setByPolicy);
    return choice;
}

bool ProgramTray::keepsRunning() const
{
    return policies.keepRunningInTray.value_or(state.read().value(keepRunningKey).toBool(false));
}

void ProgramTray::show(QWidget *mainWindow)
{
    if (window || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    window = mainWindow;
    QAction *show = menu.addAction(tr("Show %1").arg(productName()));
    connect(show, &QAction::triggered, this, [this] { bringToFront(*this->window); });
    keepRunning = addChoice(tr("Keep running in the tray when closed"), policies.keepRunningInTray);
    startAtLogin =
        addChoice(tr("Start %1 when I sign in").arg(productName()), policies.startAtLogin);
    startHiddenInTray = addChoice(tr("Start hidden in the tray"), std::nullopt);
    handleMenuAboutToShow();
    // Triggered, not toggled: only the user's own click writes.
    connect(keepRunning, &QAction::triggered, this, [this](bool on) {
        QJsonObject kept = state.read();
        kept.insert(keepRunningKey, on);
        state.write(kept);
    });
    connect(startAtLogin, &QAction::triggered, this, &ProgramTray::handleStartAtLoginToggled);
    connect(startHiddenInTray, &QAction::triggered, this, &ProgramTray::handleStartHiddenToggled);
    connect(&menu, &QMenu::aboutToShow, this, &ProgramTray::handleMenuAboutToShow);
    menu.addSeparator();
    connect(menu.addAction(tr("Quit")), &QAction::triggered, this, [this] {
        bringToFront(*this->window);
        this->quit();
    });

    icon.setIcon(QApplication::windowIcon());
    icon.setToolTip(toolTipFor(unread, sharing));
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
    if (event->type() == QEvent::Close && event->spontaneous() && keepsRunning()) {
        event->ignore();
        // WORKAROUND(every Qt; seen on 6.8; re-test on 6.9):
        // while the window is hidden, the program does not end when the last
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

void ProgramTray::startHidden()
{
    if (!window)
        return;
    hiddenInTray = true;
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

void ProgramTray::handleMenuAboutToShow()
{
    keepRunning->setChecked(keepsRunning());
    const LoginStart start = keepPolicysLoginStart(loginStart.read());
    startAtLogin->setChecked(policies.startAtLogin.value_or(start.on));
    startHiddenInTray->setChecked(start.hidden);
    // A hidden start is a kind of start at sign-in.
    startHiddenInTray->setEnabled(start.on);
}

void ProgramTray::handleStartAtLoginToggled(bool on)
{
    loginStart.write({on, on && startHiddenInTray->isChecked()});
    handleMenuAboutToShow();
}

void ProgramTray::handleStartHiddenToggled(bool hidden)
{
    loginStart.write({true, hidden});
    handleMenuAboutToShow();
}

void ProgramTray::showUnreadCount(const UnreadCount &count)
{
    unread = count;
    if (window)
        icon.setToolTip(toolTipFor(unread, sharing));
}

void ProgramTray::showSharing(const QString &notice)
{
    sharing = notice;
    if (window)
        icon.setToolTip(toolTipFor(unread, sharing));
}
