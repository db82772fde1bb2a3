#pragma once

#include "screen/WebView.h"
#include "webengine/RecoveryPolicy.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebEngineView>

class CloseGuard;
class CrashNotice;
class EnginePage;

class QWebEngineCertificateError;
class QWebEngineLoadingInfo;
class QWebEngineProfile;

// A web view on Qt WebEngine that reports its main-frame loads as the screen's notifications.
// It also recovers by itself where a desktop web view is expected to, as its RecoveryPolicy
// decides: a plain GET that failed on the network is tried again while its error page is shown,
// a crashed page is loaded again once in a while and otherwise shows a notice with a button
// that reloads, and F5 or Ctrl+R reload. Nothing sends a form again unless the user says so.
class EngineWebView : public QWebEngineView, public WebViewHandle {
    Q_OBJECT

public:
    EngineWebView(QWebEngineProfile *profile, WebViewHandlers handlers, QWidget *parent);

    void queryCanGoBack(QObject *context, std::function<void(bool)> answer) override;
    void goBack(QObject *context, std::function<void()> done) override;

    // The next close of the window goes through without asking the page (an end from outside).
    void closeWithoutAsking();

    // The engine's context menu without the entries that open developer tools or page source.
    QMenu *createContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void handleLoadingChanged(const QWebEngineLoadingInfo &info);
    void handleCertificateError(QWebEngineCertificateError error);
    void handleUrlChanged(const QUrl &url);
    void handleRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status);
    void handleRetryDue();
    void handleFormResendAsked();
    void stopRetrying();

    WebViewHandlers handlers;
    EnginePage *enginePage;
    // A step back was commanded and no load has started for it yet.
    bool stepBackPending = false;

    QElapsedTimer clock;
    RecoveryPolicy recovery;
    QTimer retryTimer;
    QUrl failedAddress;  // the main-frame load being tried again
    QUrl crashedAddress; // the page whose renderer died last
    CrashNotice *crashNotice;
    CloseGuard *closeGuard;
};
