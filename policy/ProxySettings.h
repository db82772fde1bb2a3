#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The proxy settings a desktop keeps for its user (GNOME's org.gnome.system.proxy), or that an
// administrator sets in their place, as plain facts. Qt WebEngine reads Windows' settings, KDE's
// and the environment's (https_proxy, no_proxy) itself, not GNOME's: those reach it as switches.
struct ProxySettings {
    enum class Mode {
        Unset,     // the desktop sets nothing: the engine's own (the environment's)
        None,      // GNOME's default, "off": as Unset, so that https_proxy still holds
        Direct,    // no proxy at all, whatever the environment says (an administrator's)
        Manual,    // the servers below
        Automatic, // the configuration script at `scriptUrl`, or found on the network (WPAD)
    };
    struct Server {
        QString host; // empty: none
        int port = 0; // 0: the scheme's own
    };

    Mode mode = Mode::Unset;
    QString scriptUrl;
    // Why a script on disk (a file: scriptUrl) may not be read ("is not a regular file"), as the
    // program found it; empty where it may.
    QString scriptFileProblem;
    Server http;
    Server https;
    Server socks;
    QStringList bypassHosts;
};

// Where the user's proxy settings come from on a Linux desktop named by XDG_CURRENT_DESKTOP
// (a list such as "ubuntu:GNOME"), as Chromium chooses: GNOME's settings on GNOME and the
// desktops built on them, the engine's own reading elsewhere (KDE's, the environment's).
enum class DesktopProxySource { Engine, GnomeSettings };
DesktopProxySource desktopProxySource(const QString &currentDesktop);

// The engine's switches that carry `settings`: none where the engine reads them itself. A value
// that is not what it claims to be (a host with a space, a script that is no http, https or
// file address, a script on disk that may not be read, ...) leaves every switch out, since half
// a proxy setting sends traffic where the user did not say; `refused` then names the value and
// why ("the proxy \"a b:3128\" is not valid").
QStringList engineSwitchesForProxy(const ProxySettings &settings, QString *refused = nullptr);

// The proxy servers `settings` names ("host:port"), and those of the environment's proxy
// variables (`environmentProxies`, as http_proxy and https_proxy give them: "http://host:port"),
// which the engine reads itself where the settings leave it.
QStringList proxyServersNamed(const ProxySettings &settings, const QStringList &environmentProxies);

// Why a script on disk may not be read ("is not a regular file"); empty where it may.
using LocalFileProblem = std::function<QString(const QString &path)>;

// The proxy a run goes by, and how the engine is told it.
struct ProxyChoice {
    ProxySettings settings; // what the pages' requests take (Unset: the engine's own reading)
    QStringList engineSwitches;
    QString desktopsRefused; // why the desktop's settings are not used; empty where they are
};

// The administrator's proxy where one is in effect, over the desktop's; the desktop's (read by
// `readDesktops` only then) where the engine can take them, a script on disk only where
// `scriptProblem` finds none; otherwise none of the desktop's, so that no half of them sends
// traffic where the user did not say.
ProxyChoice chooseProxy(const std::optional<ProxySettings> &administrators,
                        const std::function<ProxySettings()> &readDesktops,
                        const LocalFileProblem &scriptProblem);
