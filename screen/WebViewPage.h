#pragma once

#include "screen/TopBar.h"
#include "screen/WebView.h"

#include <QMainWindow>

#include <functional>

// The one screen, a window of its own: the top bar over the web view. It keeps whether the web
// view's history allows a step back, which the bar shows as its back button, and which other
// site the shown page is on, which the bar and the window's title name.
class WebViewPage : public QMainWindow {
    Q_OBJECT

public:
    WebViewPage(WebViewComponent &component, const QUrl &startUrl, QWidget *parent = nullptr);

    bool canGoBack() const { return state.canGoBack; }
    // The other site the shown page is on; empty while it is on the service's.
    QString foreignSite() const { return state.foreignSite; }
    // The back button's action: one step back, if the history still allows it.
    void handleBackPressed();
    // The bar's way back from another site.
    void handleReturnToService();
    // Tells of a newer version of the program in the bar until the user puts it away there:
    // `download` hands its page to the system's browser, `putAway` keeps it from being told of
    // again, `install` (where given) fetches and installs it. An empty version takes the notice
    // away.
    void announceUpdate(const QString &version, std::function<void()> download,
                        std::function<void()> putAway, std::function<void()> install = {});
    // How the installer's download goes, or why it failed, in place of the notice's text;
    // `installing`: "Install update" waits meanwhile.
    void showUpdateStatus(const QString &status, bool installing);
    QString announcedVersion() const { return state.update.version; }
    // The notice of a share of the screen while one runs; empty otherwise.
    QString sharingNotice() const { return state.sharingNotice; }

Q_SIGNALS:
    // The screen was described anew from its state (a share of the screen is told by
    // sharingChanged alone).
    void rebuilt();
    // A load of the main document has finished.
    void pageLoaded();
    // A share of the screen started or ended: its notice, empty when none runs.
    void sharingChanged(const QString &notice);

protected:
    // Alt+Left and the keyboard's Back key, wherever the focus is, when the page left them.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void handleWebViewCreated(WebViewHandle *handle);
    void handleLoadStop(WebViewHandle *handle, const std::optional<QUrl> &address);
    void handleHistoryChanged(bool canGoBack);
    void handleLoadError(bool historyAllowsBack);
    void handleSiteShown(const QString &foreignSite);
    void handleUpdatePutAway();
    // F6 and Shift+F6: the keyboard focus moves between the page and the bar.
    void handleFocusRegionSwitch();
    void rebuild();
    // The bar and the window's title from the state.
    void describe();

    struct State {
        WebViewHandle *webViewController = nullptr; // not owned: the view belongs to the component
        bool canGoBack = false;                     // the bar shows its back button
        bool historyAllowsBack = false; // as the view last told, also under an error page
        QString sharingNotice;          // the bar tells it, with a button that stops the share
        QString stopSharingLabel;
        QString foreignSite;
        UpdateNotice update;
    };
    State state;
    TopBar *topBar;
    QWidget *webView;
};
