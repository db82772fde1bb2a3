#pragma once

#include "screen/WebViewPage.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

// The screen on the real engine in a window of its own, its rebuilds counted and its web view
// at hand.
struct ShownScreen {
    WebViewPage page;
    QSignalSpy rebuilds;
    QWebEngineView *view;

    ShownScreen(WebViewComponent &component, const QUrl &start)
        : page(component, start)
        , rebuilds(&page, &WebViewPage::rebuilt)
        , view(page.findChild<QWebEngineView *>())
    {
        page.resize(1000, 700);
        page.show();
    }

    // Whether the screen has rebuilt `count` times within 15 seconds.
    bool rebuiltTimes(int count)
    {
        const bool reached = QTest::qWaitFor([&] { return rebuilds.size() >= count; }, 15000);
        if (!reached || rebuilds.size() != count)
            qWarning("The screen rebuilt %d times, not %d", int(rebuilds.size()), count);
        return reached && rebuilds.size() == count;
    }
};
