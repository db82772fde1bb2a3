#pragma once

// What the engine tests of the screen share (its history, new windows, a covered window): the
// test server and the component.
#include "policy/PageStackPolicy.h"
#include "screen/WebViewPage.h"
#include "support/DialogAnswers.h"
#include "support/EngineTestMain.h"
#include "support/Notifications.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebView.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/parts/CoveredWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

class EngineScreenFixture : public QObject {
    Q_OBJECT

public:
    explicit EngineScreenFixture(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

protected Q_SLOTS:
    void initTestCase();
    void init() { server.clearRequests(); }

protected:
    // The screen on the opener page, loaded; the page's element `id` clicked with the mouse.
    void openOpener(ShownScreen &screen, const QString &path = u"/opener.html"_s);
    void click(ShownScreen &screen, const QString &id);
    // Types into the window until the page has `seen` a key (the engine may hold back a page's
    // first keys, as it does its first input); returns the keys typed.
    int typeUntil(ShownScreen &screen, const std::function<bool()> &seen);
    EngineWebView *engineView(ShownScreen &screen)
    {
        return static_cast<EngineWebView *>(screen.view);
    }

    TestHttpsServer server;
    EngineWebViewComponent component;
};
