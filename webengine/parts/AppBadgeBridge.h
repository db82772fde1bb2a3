#pragma once

#include "policy/UnreadCount.h"

#include <QObject>
#include <QString>

#include <optional>

class QWebEnginePage;

// Brings a page's Badging API (navigator.setAppBadge, clearAppBadge) to the program: the engine
// gives pages the API but tells the program nothing of it. In the page, the two calls put their
// value on the document; a listener in a script world of the program's own, which the page's
// scripts cannot reach, writes it to the console with a token of this page's, which they cannot
// read. Frames of other sites reach neither: the scripts run in the main frame alone. Whether the
// page is the service's is the caller's to check.
class AppBadgeBridge : public QObject {
    Q_OBJECT

public:
    explicit AppBadgeBridge(QWebEnginePage *page);

    // For each console message of the page: true when it was the bridge's, which then goes no
    // further (badgeSet).
    bool take(const QString &message);

Q_SIGNALS:
    // The page set its badge, or cleared it (none).
    void badgeSet(const std::optional<PageBadge> &badge);

private:
    QString token;
};
