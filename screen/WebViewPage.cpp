#include "screen/WebViewPage.h"

#include "screen/TopBar.h"

#include <QVBoxLayout>

WebViewPage::WebViewPage(WebViewComponent &component, const QUrl &startUrl, QWidget *parent)
    : QWidget(parent)
    , topBar(new TopBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);

    WebViewHandlers handlers;
    handlers.created = [this](WebViewHandle *handle) { handleWebViewCreated(handle); };
    handlers.loadStop = [this](WebViewHandle *handle, const std::optional<QUrl> &address) {
        handleLoadStop(handle, address);
    };
    handlers.loadError = [this](WebViewHandle *handle, const std::optional<QUrl> &address, int code,
                                const QString &description) {
        handleLoadError(handle, address, code, description);
    };
    layout->addWidget(component.createWebView(this, startUrl, std::move(handlers)), 1);

    // The first description: the bar without a back button. The web view was made above, once;
    // later rebuilds only describe the bar again.
    topBar->describe(state.canGoBack, [this] { handleBackPressed(); });
}

void WebViewPage::handleWebViewCreated(WebViewHandle *handle)
{
    state.webViewController = handle;
}

void WebViewPage::handleLoadStop(WebViewHandle *handle, const std::optional<QUrl> &)
{
    // Ask the view that reported the load, not the stored one.
    handle->queryCanGoBack(this, [this](bool answer) {
        state.canGoBack = answer;
        rebuild();
    });
}

void WebViewPage::handleLoadError(WebViewHandle *, const std::optional<QUrl> &, int,
                                  const QString &)
{
    state.canGoBack = false;
    rebuild();
}

void WebViewPage::handleBackPressed()
{
    WebViewHandle *controller = state.webViewController;
    if (!controller)
        return;
    controller->queryCanGoBack(this, [this, controller](bool answer) {
        if (!answer)
            return;
        // The load this step starts ends in handleLoadStop, which refreshes the flag.
        controller->goBack(this, [] {});
    });
}

void WebViewPage::rebuild()
{
    topBar->describe(state.canGoBack, [this] { handleBackPressed(); });
    Q_EMIT rebuilt();
}
