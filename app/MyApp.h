#pragma once

#include "app/EndRequests.h"
#include "app/LauncherCount.h"
#include "app/ProgramTray.h"
#include "app/RememberedWindow.h"
#include "app/UpdateFeedCheck.h"
#include "app/UpdateInstallFlow.h"
#include "screen/WebViewPage.h"
#include "webengine/EngineWebViewComponent.h"

#include <QUrl>

#include <optional>

// How the program starts: where the window opens instead of the start address (a link of
// the service's); whether it starts hidden in the tray (at the user's sign-in, where there
// is a tray); what the administrator's policies set of the tray's choices and of the profile.
struct ProgramStart {
    std::optional<QUrl> link;
    bool hidden = false;
    TrayPolicies trayPolicies;
    ProfilePolicies profilePolicies;
    // The administrator's AutomaticUpdates: an update's installer is fetched without a click
    // and installs at the next start (where the program installs updates itself).
    bool automaticUpdates = false;
};

// The application root: the window with its one screen.
class MyApp {
public:
    // What has to be settled before the QApplication exists.
    static void prepareToolkit();
    // The folder that holds what the program keeps for the user (the web view's profile).
    static QString dataFolder();
    // The toolkit's light look, even when the desktop is dark: the program's dialogs, find box
    // and download panel are drawn for it. Once the QApplication exists.
    static void useLightLook();

    // `updateFeed`: where the program hears of newer versions; it never looks where none is.
    explicit MyApp(const QUrl &startUrl, const UpdateFeedSource &updateFeed = {},
                   const ProgramStart &start = {});

    // Brings the window to the front, for a second start that handed over to this one.
    void showWindow();
    // Opens a link of the service's as a new page over the shown one, and brings the window to
    // the front; with none, only the latter.
    void openLink(const std::optional<QUrl> &link);

private:
    void checkForUpdates(const UpdateFeedSource &feed);
    ProxySignIn proxySignIn();

    // Members are destroyed in reverse order: the page and its view go before the profile, so
    // that the engine writes out what it keeps for the profile; the ends from outside are
    // watched until all of that is done, so that a second signal cannot cut it short.
    EndRequests endRequests;
    // Cleared at the end, after the views have gone.
    LauncherCount launcherCount;
    // Before the views: the notifications on Windows show through its icon.
    ProgramTray tray;
    EngineWebViewComponent component;
    WebViewPage page;
    RememberedWindow rememberedWindow;
    // Before the page it tells of newer versions in: only where the program has a feed.
    std::optional<UpdateFeedCheck> updates;
    std::optional<UpdateInstallFlow> installer;
    bool automaticUpdates = false;
};
