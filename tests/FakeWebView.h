#pragma once

#include "core/Logging.h"
#include "screen/WebView.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

// A web view whose commands the test completes, one by one and in any order, or fails.
class FakeWebView : public WebViewHandle {
public:
    void goBack(QObject *context, std::function<void()> done) override
    {
        commands.append({context, std::move(done)});
    }

    void returnToService(QObject *, std::function<void()>) override { ++returnsToService; }

    int pendingCommands() const { return int(commands.size()); }

    void completeCommand(int index)
    {
        const Pending command = commands.takeAt(index);
        ++stepsBack;
        if (command.context)
            command.continuation();
    }
    void failCommand(int index)
    {
        commands.removeAt(index);
        reportUnhandledAsyncError("go back", "the fake failed");
    }

    int stepsBack = 0;
    int returnsToService = 0;

private:
    struct Pending {
        QPointer<QObject> context;
        std::function<void()> continuation;
    };
    QList<Pending> commands;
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
