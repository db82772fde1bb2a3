/*
 * Turns proxy settings, the administrator's or the desktop's, into the switches the engine is
 * started with. chooseProxy() decides whose settings hold and passes them to
 * engineSwitchesForProxy(), which checks hosts, ports, script address and bypass entries before
 * they enter a switch and drops the whole configuration at the first that fails.
 * desktopProxySource() tells from the desktop's name where its settings are kept, and
 * proxyServersNamed() lists the servers as host and port. Nothing is kept between calls but the
 * compiled patterns and a list of names.
 */
#include "policy/ProxySettings.h"

#include "policy/EngineEnvironment.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// The whole value, not a line of it, and no dash first: the engine would take it as a switch.
bool isHostName(const QString &host)
{
    // An IPv6 address needs its brackets: in a bare "::1" the colons could not be told from the
    // one before the port.
    static const QRegularExpression name(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9.][A-Za-z0-9.-]*|\\[[0-9A-Fa-f:.]+\\]")));
    return name.match(host).hasMatch();
}

// A bypass entry as GNOME and Chromium write them: a host, a pattern (*.example.com), an
// address with its mask (127.0.0.0/8, ::1), "<local>".
bool isBypassEntry(const QString &entry)
{
    // A ";" is not allowed, as it separates the entries in the switch: one entry can never become
    // two.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9.*:/\\[\\]<>_][A-Za-z0-9.*:/\\[\\]<>_-]*")));
    return pattern.match(entry).hasMatch();
}

// Port 0 passes and means that none was given; serverRule() then leaves it out.
bool isServer(const ProxySettings::Server &server)
{
    return isHostName(server.host) && server.port >= 0 && server.port <= 65535;
}

QString serverRule(const ProxySettings::Server &server)
{
    return server.port == 0 ? server.host : server.host + u':' + QString::number(server.port);
}

} // namespace

// The first name known decides, compared with its case: "ubuntu:GNOME" passes over "ubuntu" and
// gives GnomeSettings. An empty text gives Engine.
DesktopProxySource desktopProxySource(const QString &currentDesktop)
{
    static const QStringList gnomeBased = {QStringLiteral("GNOME"),      QStringLiteral("Unity"),
                                           QStringLiteral("X-Cinnamon"), QStringLiteral("Pantheon"),
                                           QStringLiteral("Deepin"),     QStringLiteral("UKUI")};
    const QStringList desktops = currentDesktop.split(u':', Qt::SkipEmptyParts);
    // "KDE" comes first in a list that names both: its own settings hold.
    for (const QString &desktop : desktops) {
        if (desktop == u"KDE")
            return DesktopProxySource::Engine;
        if (gnomeBased.contains(desktop))
            return DesktopProxySource::GnomeSettings;
    }
    return DesktopProxySource::Engine;
}

// An empty list means either that there is nothing to set or that the settings were refused. Only
// `refused` tells them apart, and it is written on refusal alone, so the caller passes an empty
// string.
QStringList engineSwitchesForProxy(const ProxySettings &settings, QString *refused)
{
    const auto refuse = [refused](const QString &what) {
        if (refused)
            *refused = what;
        return QStringList{};
    };
    switch (settings.mode) {
    case ProxySettings::Mode::Unset:
    case ProxySettings::Mode::None:
        return {};
    case ProxySettings::Mode::Direct:
        return {QStringLiteral("--no-proxy-server")};
    case ProxySettings::Mode::Automatic: {
        if (settings.scriptUrl.isEmpty())
            return {QStringLiteral("--proxy-auto-detect")};
        const QUrl script(settings.scriptUrl, QUrl::StrictMode);
        const QString scheme = script.scheme();
        // The text itself goes into the switch, so it must already equal its encoded form.
        if (!script.isValid() || (scheme != u"http" && scheme != u"https" && scheme != u"file") ||
            script.toString(QUrl::FullyEncoded) != settings.scriptUrl)
            return refuse(QStringLiteral("the configuration script \"%1\" is not valid")
                              .arg(settings.scriptUrl));
        // The file is not opened here: the caller must have filled in scriptFileProblem before, as
        // chooseProxy() does for the desktop's settings.
        if (scheme == u"file" && !settings.scriptFileProblem.isEmpty())
            return refuse(QStringLiteral("the configuration script \"%1\" %2")
                              .arg(settings.scriptUrl, settings.scriptFileProblem));
        return {QStringLiteral("--proxy-pac-url=") + settings.scriptUrl};
    }
    case ProxySettings::Mode::Manual: {
        QStringList rules;
        const std::pair<const char *, const ProxySettings::Server *> servers[] = {
            {"http=", &settings.http},
            {"https=", &settings.https},
            {"socks=socks5://", &settings.socks}};
        for (const auto &[scheme, server] : servers) {
            if (server->host.isEmpty())
                continue;
            if (!isServer(*server))
                return refuse(QStringLiteral("the proxy \"%1:%2\" is not valid")
                                  .arg(server->host)
                                  .arg(server->port));
            rules << QLatin1String(scheme) + serverRule(*server);
        }
        // Manual without a server: nothing set, as Chromium reads it.
        if (rules.isEmpty())
            return {};
        for (const QString &entry : settings.bypassHosts) {
            if (!isBypassEntry(entry))
                return refuse(
                    QStringLiteral("the host not to send through the proxy \"%1\" is not valid")
                        .arg(entry));
        }
        QStringList switches = {QStringLiteral("--proxy-server=") + rules.join(u';')};
        if (!settings.bypassHosts.isEmpty())
            switches << QStringLiteral("--proxy-bypass-list=") + settings.bypassHosts.join(u';');
        // Counts the switches' names and the space between them too. The patterns let only ASCII
        // through, so characters are bytes here.
        if (switches.join(u' ').size() > engineSwitchesLimit)
            return refuse(QStringLiteral("its %1 hosts not to send through the proxy pass the "
                                         "%2 KiB the engine can be given")
                              .arg(settings.bypassHosts.size())
                              .arg(engineSwitchesLimit / 1024));
        return switches;
    }
    }
    return {};
}

// With Direct or Automatic the list is empty, since those settings name no server.
QStringList proxyServersNamed(const ProxySettings &settings, const QStringList &environmentProxies)
{
    QStringList servers;
    if (settings.mode == ProxySettings::Mode::Manual) {
        // Unlike in the switches, a server without a port is passed over, because each entry here
        // needs one.
        for (const ProxySettings::Server *server :
             {&settings.http, &settings.https, &settings.socks})
            if (!server->host.isEmpty() && server->port > 0)
                servers << server->host + u':' + QString::number(server->port);
    } else if (settings.mode == ProxySettings::Mode::Unset ||
               settings.mode == ProxySettings::Mode::None) {
        for (const QString &variable : environmentProxies) {
            const QUrl proxy = QUrl::fromUserInput(variable);
            if (!proxy.host().isEmpty())
                servers << proxy.host() + u':' +
                               QString::number(proxy.port(proxy.scheme() == u"https" ? 443 : 80));
        }
    }
    // The same proxy often serves http and https; it is listed once, at its first place.
    servers.removeDuplicates();
    return servers;
}

// The administrator's settings win as a whole: with them, readDesktops is not even called.
ProxyChoice chooseProxy(const std::optional<ProxySettings> &administrators,
                        const std::function<ProxySettings()> &readDesktops,
                        const LocalFileProblem &scriptProblem)
{
    // The administrator's were checked as they were decided.
    if (administrators)
        return {*administrators, engineSwitchesForProxy(*administrators), {}};
    ProxyChoice choice;
    choice.settings = readDesktops();
    // The engine reads a script on disk whole at its start.
    if (const QUrl script(choice.settings.scriptUrl); script.isLocalFile())
        choice.settings.scriptFileProblem = scriptProblem(script.toLocalFile());
    // Comes after the script's file was looked at, since the check reads scriptFileProblem.
    choice.engineSwitches = engineSwitchesForProxy(choice.settings, &choice.desktopsRefused);
    // Refused settings are emptied, so that nobody reading the choice takes them for the ones in
    // force; the reason stays in desktopsRefused.
    if (!choice.desktopsRefused.isEmpty())
        choice.settings = {};
    return choice;
}
