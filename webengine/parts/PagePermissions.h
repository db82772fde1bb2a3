#pragma once

#include "policy/SitePermissions.h"

#include <QList>
#include <QObject>
#include <QWebEnginePage>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

class SitePermissionAnswers;

// The engine's name for what a page asks to use: Qt 6.8 replaced the page's features with
// permission objects, whose types carry the same names.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
using EnginePermissionType = QWebEnginePermission::PermissionType;
#else
using EnginePermissionType = QWebEnginePage::Feature;
#endif

// What the site's answers are asked for a request of the engine; nothing for what the program
// never gives.
QList<SitePermission> sitePermissionsFor(EnginePermissionType type);

// The permission requests of one page: notifications, the camera and the microphone go to the
// site's kept answers or the user; the rest is refused at once, so that a page never waits for
// an answer nobody gives.
class PagePermissions : public QObject {
    Q_OBJECT

public:
    // `capturesScreen`: whether the capture of the screen an origin asks for is the one the user
    // just picked (ScreenSharing); every other is refused.
    PagePermissions(QWebEnginePage *page, SitePermissionAnswers *answers,
                    std::function<bool(const QUrl &origin)> capturesScreen);

private:
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    void handleRequested(QWebEnginePermission permission);
#else
    void handleRequested(const QUrl &origin, QWebEnginePage::Feature feature);
    void tellKeptDeviceAnswers();
#endif
    // Asks the answers for `needed` by `origin`, in the page's window; `answer` is told.
    void ask(const QUrl &origin, const QList<SitePermission> &needed,
             std::function<void(bool)> answer);

    QWebEnginePage *page;
    SitePermissionAnswers *answers;
    std::function<bool(const QUrl &origin)> capturesScreen;
};
