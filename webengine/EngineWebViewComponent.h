#pragma once

#include "screen/WebView.h"
#include "webengine/DownloadSaver.h"

#include <QWebEngineProfile>

// Web views on Qt WebEngine, all on one persistent profile: cookies, local storage and cache
// are kept on disk under the user's application data and cache folders; downloads go to the
// user's Downloads folder.
class EngineWebViewComponent : public WebViewComponent {
public:
    EngineWebViewComponent();

    QWebEngineProfile &profile() { return persistentProfile; }

    QWidget *createWebView(QWidget *parent, const QUrl &firstRequest,
                           WebViewHandlers handlers) override;

private:
    QWebEngineProfile persistentProfile;
    DownloadSaver downloads;
};
