#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QObject;
class QWidget;

// What the screen needs of a web view, and nothing more. The Qt WebEngine binding implements it
// for the program; tests implement it with a fake whose answers they release one by one.
//
// Both operations are asynchronous: the answer is delivered later from the event loop, never
// before the call returns, and only while `context` lives. An operation that fails delivers no
// answer at all; it reports the failure once through reportUnhandledAsyncError() instead, so the
// handler that waited for it simply ends there.
class WebViewHandle {
public:
    virtual ~WebViewHandle() = default;

    // Whether the history holds an earlier entry; false where the view can no longer answer.
    virtual void queryCanGoBack(QObject *context, std::function<void(bool)> answer) = 0;
    // Moves exactly one entry back in the history; `done` runs once the step has been started.
    virtual void goBack(QObject *context, std::function<void()> done) = 0;
    // Leaves another site for the service: back to the shown page's latest entry on the
    // service's site, else to the start address; `done` runs once that has been started.
    virtual void returnToService(QObject *context, std::function<void()> done) = 0;
};

// The notifications a web view sends to the screen that created it.
struct WebViewHandlers {
    // Once, after the view exists and before any load notification of it.
    std::function<void(WebViewHandle *handle)> created;
    // Each time a load of the main document has finished.
    std::function<void(WebViewHandle *handle, const std::optional<QUrl> &address)> loadStop;
    // Each time the request of the main frame has failed.
    std::function<void(WebViewHandle *handle, const std::optional<QUrl> &address, int code,
                       const QString &description)>
        loadError;
    // Each time the shown page comes to another site than the service's, or back: the name of
    // that site as the user is to see it, empty on the service's own.
    std::function<void(WebViewHandle *handle, const QString &foreignSite)> siteShown;
};

// Makes web views.
class WebViewComponent {
public:
    virtual ~WebViewComponent() = default;

    // Creates a web view as a child of `parent` and sends `firstRequest` (a plain GET).
    virtual QWidget *createWebView(QWidget *parent, const QUrl &firstRequest,
                                   WebViewHandlers handlers) = 0;
};
