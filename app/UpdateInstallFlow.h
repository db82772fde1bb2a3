#pragma once

#include "app/UpdateDownload.h"
#include "app/UpdateFeedCheck.h"

#include <QNetworkProxy>
#include <QString>

#include <optional>

class WebViewPage;

// An update's install on the user's click (or without it, by AutomaticUpdates): the installer
// is fetched and checked, with its progress in the bar; then the window closes as its close box
// does (its pages are asked), and the installer starts as the program ends. With
// AutomaticUpdates the checked installer is kept and installs at the next start instead.
class UpdateInstallFlow {
public:
    // `page`: the screen that tells how the install goes; `proxy`: the administrator's in place
    // of the system's; `signIn`: how the fetch signs in to a proxy that asks.
    UpdateInstallFlow(WebViewPage *page, std::optional<QNetworkProxy> proxy, ProxySignIn signIn,
                      bool automaticUpdates);

    void install(const AvailableUpdate &update);

private:
    void handleReady(const AvailableUpdate &update, const QString &file);

    WebViewPage *page;
    std::optional<QNetworkProxy> proxy;
    ProxySignIn signIn;
    bool automaticUpdates;
    std::optional<UpdateDownload> download;
    QString checkedInstaller; // started as the program ends
};
