#pragma once

#include "policy/UserActivity.h"
#include "screen/WebView.h"
#include "webengine/parts/CookiesOnDisk.h"
#include "webengine/parts/DownloadSaver.h"
#include "webengine/parts/EnginePermissionState.h"
#include "webengine/parts/KeptZoom.h"
#include "webengine/parts/PageNotifications.h"
#include "webengine/parts/QuestionQueue.h"
#include "webengine/parts/SignIns.h"
#include "webengine/parts/SitePermissionAnswers.h"
#include "webengine/parts/UnreadBadge.h"

#include <QList>
#include <QPointer>
#include <QWebEngineProfile>

class EngineWebView;
class QSystemTrayIcon;

// What the administrator's policies set of the profile; empty: the user's own.
struct ProfilePolicies {
    QString downloadFolder;        // in place of the user's Downloads folder
    QStringList spellingLanguages; // the dictionaries the spelling is checked in
    QStringList knownProxies;      // "host:port" of the proxies the engine takes
};

// Web views on Qt WebEngine, all on one persistent profile: cookies, local storage and cache
// are kept on disk under the user's application data and cache folders, and beside them the
// zoom per site and the answers to the sites' permission requests; downloads go to the user's
// Downloads folder (or the administrator's), notifications to the desktop's.
class EngineWebViewComponent : public WebViewComponent {
public:
    // `clock`: the time the rules of downloads and of what goes to the system go by; the
    // program's own clock where none is given. `trayIcon`: the program's icon in the tray,
    // through which the notifications show where they go through the tray (Windows); they make
    // an icon of their own where none is given.
    explicit EngineWebViewComponent(UserActivity::Clock clock = {},
                                    QSystemTrayIcon *trayIcon = nullptr,
                                    const ProfilePolicies &policies = {});

    QWebEngineProfile &profile() { return persistentProfile; }
    // The zoom per site of all views, kept between runs.
    KeptZoom &zoomPerSite() { return zoom; }
    // The answers to the sites' permission requests, kept between runs.
    SitePermissionAnswers &sitePermissions() { return permissionAnswers; }
    // What all pages share of signing in: the certificate questions, the proxies' sign-ins.
    SignIns &signIns() { return pageSignIns; }
    // The service's unread count, as the first page of the latest view tells it.
    UnreadBadge &unreadCount() { return unread; }

    QWidget *createWebView(QWidget *parent, const QUrl &firstRequest,
                           WebViewHandlers handlers) override;

    // The program ends from outside: the windows of the views close without asking their pages.
    void closeWithoutAsking();
    // A link of the service's opens in the first view (see EngineWebView::openLink).
    void openLink(const QUrl &address);

private:
    // A notification was clicked: the window comes to the front.
    void showWindowOf(const QUrl &origin);

    // Before the profile, so that it is gone after it: the end waits for the cookies' write.
    CookiesOnDisk cookiesOnDisk;
    QWebEngineProfile persistentProfile;
    UserActivity activity;
    // The questions of all pages that wait for the user, one at a time.
    QuestionQueue questions;
    DownloadSaver downloads;
    KeptZoom zoom;
    SitePermissionAnswers permissionAnswers;
    SignIns pageSignIns;
    EnginePermissionState permissionState;
    PageNotifications notifications;
    UnreadBadge unread;
    QList<QPointer<EngineWebView>> views;
};
