#pragma once

#include "screen/WebViewPage.h"
#include "webengine/EngineWebViewComponent.h"

#include <QUrl>

// The application root: the window with its one screen.
class MyApp {
public:
    // What has to be settled before the QApplication exists.
    static void prepareToolkit();

    explicit MyApp(const QUrl &startUrl);

private:
    // Members are destroyed in reverse order: the page and its view go before the profile, so
    // that the engine writes out what it keeps for the profile.
    EngineWebViewComponent component;
    WebViewPage page;
};
