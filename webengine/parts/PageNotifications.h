#pragma once

#include <QObject>
#include <QUrl>
#include <QWebEngineNotification>

#include <functional>
#include <map>
#include <memory>

class DesktopNotifications;
class QSystemTrayIcon;
class QWebEngineProfile;

// The pages' notifications on the desktop, for every page of the profile: each is shown as the
// desktop's own, naming the site it is from; a click on one brings the program to the front and
// reaches the page as the notification's click event; the page's close() withdraws it.
class PageNotifications : public QObject {
    Q_OBJECT

public:
    // `showSender`: brings the window of the page at the origin to the front; `trayIcon`: see
    // DesktopNotifications::create.
    PageNotifications(QWebEngineProfile *profile, std::function<void(const QUrl &)> showSender,
                      QSystemTrayIcon *trayIcon, QObject *parent);
    // The profile shows no more notifications through this object.
    ~PageNotifications() override;

private:
    void present(std::unique_ptr<QWebEngineNotification> notification);
    void handleClicked(quint64 key);
    void handleDismissed(quint64 key);

    QWebEngineProfile *profile;
    std::function<void(const QUrl &)> showSender;
    DesktopNotifications *desktop;
    std::map<quint64, std::unique_ptr<QWebEngineNotification>> shown;
    quint64 nextKey = 1;
};
