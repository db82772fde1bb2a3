#pragma once

#include "screen/WebView.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWebEngineView>

class QWebEngineCertificateError;
class QWebEngineLoadingInfo;
class QWebEngineProfile;

// A web view on Qt WebEngine that reports its main-frame loads as the screen's notifications.
// It also recovers by itself where a desktop web view is expected to: a page that failed to
// load is tried again while its error page is shown, a crashed page is loaded again once, and
// F5 or Ctrl+R reload.
class EngineWebView : public QWebEngineView, public WebViewHandle {
    Q_OBJECT

public:
    // The delays between tries of a failed load: the first, and the most it grows to.
    static constexpr int firstRetryDelayMs = 1000;
    static constexpr int longestRetryDelayMs = 60000;
    // A second crash this soon after the reload of the first is not reloaded again.
    static constexpr qint64 crashLoopWindowMs = 10000;

    EngineWebView(QWebEngineProfile *profile, WebViewHandlers handlers, QWidget *parent);

    void queryCanGoBack(QObject *context, std::function<void(bool)> answer) override;
    void goBack(QObject *context, std::function<void()> done) override;

    // The engine's context menu without the entries that open developer tools or page source.
    QMenu *createContextMenu();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void handleLoadingChanged(const QWebEngineLoadingInfo &info);
    void handleCertificateError(QWebEngineCertificateError error);
    void handleUrlChanged(const QUrl &url);
    void handleRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus status);
    void handleRetryDue();
    void stopRetrying();

    WebViewHandlers handlers;
    // A step back was commanded and no load has started for it yet.
    bool stepBackPending = false;

    QTimer retryTimer;
    QUrl failedAddress; // the main-frame load being tried again
    int nextRetryDelayMs = firstRetryDelayMs;
    QElapsedTimer sinceCrashReload;
};
