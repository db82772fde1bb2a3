#pragma once

#include "screen/WebView.h"
#include "webengine/parts/DownloadSaver.h"

#include <QList>
#include <QPointer>
#include <QWebEngineProfile>

class EngineWebView;

// Web views on Qt WebEngine, all on one persistent profile: cookies, local storage and cache
// are kept on disk under the user's application data and cache folders; downloads go to the
// user's Downloads folder.
class EngineWebViewComponent : public WebViewComponent {
public:
    // `clock`: the time the rules of downloads and of what goes to the system go by; the
    // program's own clock where none is given.
    explicit EngineWebViewComponent(UserActivity::Clock clock = {});

    QWebEngineProfile &profile() { return persistentProfile; }

    QWidget *createWebView(QWidget *parent, const QUrl &firstRequest,
                           WebViewHandlers handlers) override;

    // The program ends from outside: the windows of the views close without asking their pages.
    void closeWithoutAsking();

private:
    QWebEngineProfile persistentProfile;
    UserActivity activity;
    DownloadSaver downloads;
    QList<QPointer<EngineWebView>> views;
};
