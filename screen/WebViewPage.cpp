#include "screen/WebViewPage.h"

#include "core/ProductName.h"
#include "screen/TopBar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

WebViewPage::WebViewPage(WebViewComponent &component, const QUrl &startUrl, QWidget *parent)
    : QMainWindow(parent)
{
    auto *body = new QWidget(this);
    setCentralWidget(body);
    topBar = new TopBar(body);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(topBar);

    WebViewHandlers handlers;
    handlers.created = [this](WebViewHandle *handle) { handleWebViewCreated(handle); };
    handlers.loadStop = [this](WebViewHandle *handle, const std::optional<QUrl> &address) {
        handleLoadStop(handle, address);
    };
    handlers.loadError = [this](WebViewHandle *, const std::optional<QUrl> &, int, const QString &,
                                bool canGoBack) { handleLoadError(canGoBack); };
    handlers.historyChanged = [this](WebViewHandle *, bool canGoBack) {
        handleHistoryChanged(canGoBack);
    };
    handlers.siteShown = [this](WebViewHandle *, const QString &foreignSite) {
        handleSiteShown(foreignSite);
    };
    handlers.sharingChanged = [this](WebViewHandle *, const QString &notice,
                                     const QString &stopLabel) {
        state.sharingNotice = notice;
        state.stopSharingLabel = stopLabel;
        // Told by sharingChanged, not as a rebuild, which follows the history and the site.
        describe();
        Q_EMIT sharingChanged(notice);
    };
    webView = component.createWebView(body, startUrl, std::move(handlers));
    layout->addWidget(webView, 1);

    auto *switchRegion = new QAction(this);
    switchRegion->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)});
    connect(switchRegion, &QAction::triggered, this, &WebViewPage::handleFocusRegionSwitch);
    addAction(switchRegion);

    // The first description: the bar without a back button. The web view was made above, once;
    // later rebuilds only describe the bar and the title again.
    describe();
}

void WebViewPage::handleWebViewCreated(WebViewHandle *handle)
{
    state.webViewController = handle;
}

void WebViewPage::handleLoadStop(WebViewHandle *, const std::optional<QUrl> &)
{
    Q_EMIT pageLoaded();
}

void WebViewPage::handleHistoryChanged(bool canGoBack)
{
    state.canGoBack = canGoBack;
    state.historyAllowsBack = canGoBack;
    rebuild();
}

// An error page shows no back button, but the history may still allow a step back.
void WebViewPage::handleLoadError(bool historyAllowsBack)
{
    state.canGoBack = false;
    state.historyAllowsBack = historyAllowsBack;
    rebuild();
}

void WebViewPage::handleSiteShown(const QString &foreignSite)
{
    state.foreignSite = foreignSite;
    rebuild();
}

void WebViewPage::handleReturnToService()
{
    if (state.webViewController)
        state.webViewController->returnToService();
}

void WebViewPage::announceUpdate(const QString &version, std::function<void()> download,
                                 std::function<void()> putAway, std::function<void()> install)
{
    state.update = {version,           {}, false, std::move(download), std::move(putAway),
                    std::move(install)};
    rebuild();
}

void WebViewPage::showUpdateStatus(const QString &status, bool installing)
{
    if (state.update.version.isEmpty())
        return;
    state.update.status = status;
    state.update.installing = installing;
    rebuild();
}

void WebViewPage::handleUpdatePutAway()
{
    const std::function<void()> putAway = std::move(state.update.putAway);
    announceUpdate({}, {}, {});
    if (putAway)
        putAway();
}

void WebViewPage::handleBackPressed()
{
    WebViewHandle *controller = state.webViewController;
    if (!controller || !state.historyAllowsBack)
        return;
    // The view tells the history's new state once the step has moved it.
    controller->goBack();
}

// The same step back as the button, also where the bar shows none (an error page): the
// history's state as the view last told it counts.
void WebViewPage::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Left && modifiers == Qt::AltModifier) ||
        (event->key() == Qt::Key_Back && modifiers == Qt::NoModifier)) {
        event->accept();
        handleBackPressed();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Two regions only, so both keys go to the other one. Without a button the bar has nothing to
// focus and the focus stays in the page.
void WebViewPage::handleFocusRegionSwitch()
{
    QWidget *button = topBar->backButton()     ? topBar->backButton()
                      : topBar->returnButton() ? topBar->returnButton()
                                               : topBar->downloadButton();
    if (button && !topBar->isAncestorOf(QApplication::focusWidget()))
        button->setFocus(Qt::ShortcutFocusReason);
    else
        webView->setFocus(Qt::ShortcutFocusReason);
}

void WebViewPage::rebuild()
{
    describe();
    Q_EMIT rebuilt();
}

void WebViewPage::describe()
{
    // A button that goes while it has the focus hands it on to the next in the focus chain:
    // the page.
    topBar->describe(state.canGoBack, [this] { handleBackPressed(); });
    topBar->describeSite(state.foreignSite, [this] { handleReturnToService(); });
    UpdateNotice notice = state.update;
    notice.putAway = [this] { handleUpdatePutAway(); };
    topBar->describeUpdate(notice);
    topBar->describeSharing(state.sharingNotice, state.stopSharingLabel, [this] {
        if (state.webViewController)
            state.webViewController->stopSharing();
    });
    setWindowTitle(state.foreignSite.isEmpty()
                       ? productName()
                       : tr("%1 - %2").arg(state.foreignSite, productName()));
}
