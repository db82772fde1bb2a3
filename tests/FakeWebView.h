#pragma once

#include "screen/WebView.h"

#include <QList>

#include <QUrl>
#include <QWidget>
#include <functional>

// A web view that counts the steps asked of it; `onStep` runs inside the call, as the engine's
// view tells a step that shows another page before the command returns.
class FakeWebView : public WebViewHandle {
public:
    void goBack() override
    {
        ++stepsBack;
        if (onStep)
            onStep();
    }
    void returnToService() override { ++returnsToService; }
    void stopSharing() override { ++sharesStopped; }

    int stepsBack = 0;
    int returnsToService = 0;
    int sharesStopped = 0;
    std::function<void()> onStep;
};

// Hands out plain widgets in place of web views and keeps the handlers to notify.
class FakeWebViewComponent : public WebViewComponent {
public:
    QWidget *createWebView(QWidget *parent, const QUrl &firstRequest,
                           WebViewHandlers givenHandlers) override
    {
        requests.append(firstRequest);
        handlers = std::move(givenHandlers);
        // Takes the focus as a web view does.
        widget = new QWidget(parent);
        widget->setFocusPolicy(Qt::StrongFocus);
        return widget;
    }

    QList<QUrl> requests;
    WebViewHandlers handlers;
    QWidget *widget = nullptr; // the stand-in web view, owned by its parent
};
