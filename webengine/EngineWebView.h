#pragma once

#include "screen/WebView.h"

#include <QWebEngineView>

class QWebEngineCertificateError;
class QWebEngineLoadingInfo;
class QWebEngineProfile;

// A web view on Qt WebEngine that reports its main-frame loads as the screen's notifications.
class EngineWebView : public QWebEngineView, public WebViewHandle {
public:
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

    WebViewHandlers handlers;
    // A step back was commanded and no load has started for it yet.
    bool stepBackPending = false;
};
