#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// What the screen needs of a web view, and nothing more. The Qt WebEngine binding implements it
// for the program; tests implement it with a fake whose answers they release one by one.
//
// The view tells the screen the history's state as it changes (historyChanged); the screen
// asks it nothing. A command starts its step and returns; the view tells the history's new
// state once the step has moved it, which may be before the command returns.
class WebViewHandle {
public:
    virtual ~WebViewHandle() = default;

    // One step back, decided by the view: an entry back in the shown page's history, or a
    // return to the page that opened it; nothing where there is none.
    virtual void goBack() = 0;
    // Leaves another site for the service: back to the shown page's latest entry on the
    // service's site, else to the start address.
    virtual void returnToService() = 0;
    // Ends every share of the screen the view's pages run (sharingChanged tells them).
    virtual void stopSharing() = 0;
};

// The notifications a web view sends to the screen that created it.
struct WebViewHandlers {
    // Once, after the view exists and before any load notification of it.
    std::function<void(WebViewHandle *handle)> created;
    // Each time a load of the main document has finished (a step within one document, or
    // another page of the view coming to the front, is no load: historyChanged tells it).
    std::function<void(WebViewHandle *handle, const std::optional<QUrl> &address)> loadStop;
    // After each finished load and each other move of the history (a step within one document,
    // another page shown): whether a Back press can do anything now.
    std::function<void(WebViewHandle *handle, bool canGoBack)> historyChanged;
    // Each time the request of the main frame has failed, with the history's state after it
    // (the error page has an entry of its own, so a Back press can leave it).
    std::function<void(WebViewHandle *handle, const std::optional<QUrl> &address, int code,
                       const QString &description, bool canGoBack)>
        loadError;
    // Each time the shown page comes to another site than the service's, or back: the name of
    // that site as the user is to see it, empty on the service's own.
    std::function<void(WebViewHandle *handle, const QString &foreignSite)> siteShown;
    // Each time a share of the screen by one of the view's pages starts or ends: the program's
    // notice of it ("SITE is sharing your screen") and the label of the button that stops it;
    // an empty notice while none runs.
    std::function<void(WebViewHandle *handle, const QString &notice, const QString &stopLabel)>
        sharingChanged;
};

// Makes web views.
class WebViewComponent {
public:
    virtual ~WebViewComponent() = default;

    // Creates a web view as a child of `parent` and sends `firstRequest` (a plain GET).
    virtual QWidget *createWebView(QWidget *parent, const QUrl &firstRequest,
                                   WebViewHandlers handlers) = 0;
};
