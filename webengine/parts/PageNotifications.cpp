#include "webengine/parts/PageNotifications.h"

#include "policy/Askers.h"
#include "webengine/parts/DesktopNotifications.h"

#include <QWebEngineNotification>
#include <QWebEngineProfile>

PageNotifications::PageNotifications(QWebEngineProfile *profile,
                                     std::function<void(const QUrl &)> showSender,
                                     QSystemTrayIcon *trayIcon, QObject *parent)
    : QObject(parent)
    , profile(profile)
    , showSender(std::move(showSender))
    , desktop(DesktopNotifications::create(trayIcon, this))
{
    profile->setNotificationPresenter([this](std::unique_ptr<QWebEngineNotification> notification) {
        present(std::move(notification));
    });
    connect(desktop, &DesktopNotifications::clicked, this, &PageNotifications::handleClicked);
    connect(desktop, &DesktopNotifications::dismissed, this, &PageNotifications::handleDismissed);
}

PageNotifications::~PageNotifications()
{
    profile->setNotificationPresenter({});
}

void PageNotifications::present(std::unique_ptr<QWebEngineNotification> notification)
{
    const quint64 key = nextKey++;
    QWebEngineNotification *shownNotification = notification.get();
    connect(shownNotification, &QWebEngineNotification::closed, this, [this, key] {
        desktop->withdraw(key);
        shown.erase(key);
    });
    // The site comes first, from its origin: the page chooses the rest.
    desktop->show(key, shownNotification->title(),
                  askerName(shownNotification->origin()) + u'\n' + shownNotification->message());
    shownNotification->show();
    shown.emplace(key, std::move(notification));
}

void PageNotifications::handleClicked(quint64 key)
{
    const auto notification = shown.find(key);
    if (notification == shown.end())
        return;
    showSender(notification->second->origin());
    notification->second->click();
}

void PageNotifications::handleDismissed(quint64 key)
{
    const auto notification = shown.find(key);
    if (notification == shown.end())
        return;
    // The page hears that it was closed; the notification leaves with it.
    std::unique_ptr<QWebEngineNotification> closed = std::move(notification->second);
    shown.erase(notification);
    closed->close();
}
