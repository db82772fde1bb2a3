// Which proxy settings reach the engine, and as which switches.
#include "policy/ProxySettings.h"

#include <QTest>

// Qt Test keeps the values of a column by their meta type, so a type must be declared before
// addColumn or QFETCH names it. The optional is a type of its own and needs its own declaration.
Q_DECLARE_METATYPE(ProxySettings)
Q_DECLARE_METATYPE(std::optional<ProxySettings>)

namespace {

using Mode = ProxySettings::Mode;

// An empty script is passed on unchanged: automatic mode without an address is a case of its own
// and ends in --proxy-auto-detect.
ProxySettings automatic(const QString &script)
{
    ProxySettings settings;
    settings.mode = Mode::Automatic;
    settings.scriptUrl = script;
    return settings;
}

// Checks nothing, so that rows can pass on hosts and ports which the code under test has to
// refuse. A server left out has an empty host and counts as not set. The https server comes first
// here, although the finished switch lists http first.
ProxySettings manual(ProxySettings::Server https, ProxySettings::Server http = {},
                     ProxySettings::Server socks = {}, QStringList bypass = {})
{
    ProxySettings settings;
    settings.mode = Mode::Manual;
    settings.https = std::move(https);
    settings.http = std::move(http);
    settings.socks = std::move(socks);
    settings.bypassHosts = std::move(bypass);
    return settings;
}

} // namespace

// Each test slot has a partner ending in _data, which Qt Test calls first; the slot then runs once
// for each row. The tests call the policy functions directly with values from the tables, and
// start neither the program nor an engine.
class ProxySettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void source_data();
    void source();
    void switches_data();
    void switches();
    void serversNamed_data();
    void serversNamed();
    void administratorsOverDesktops_data();
    void administratorsOverDesktops();
};

// The desktop's name is a list parted by colons, and an entry has to match as a whole:
// "ubuntu:GNOME" matches by its second entry, while "GNOMEish" merely contains the name and falls
// to the engine.
void ProxySettingsTest::source_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<DesktopProxySource>("source");
    const auto gnome = DesktopProxySource::GnomeSettings;
    const auto engine = DesktopProxySource::Engine;
    QTest::newRow("GNOME") << "GNOME" << gnome;
    QTest::newRow("Ubuntu's GNOME") << "ubuntu:GNOME" << gnome;
    QTest::newRow("Cinnamon") << "X-Cinnamon" << gnome;
    QTest::newRow("Unity") << "Unity" << gnome;
    QTest::newRow("KDE reads its own") << "KDE" << engine;
    QTest::newRow("XFCE: the environment's") << "XFCE" << engine;
    QTest::newRow("none named") << "" << engine;
    QTest::newRow("a name is not a part of one") << "GNOMEish" << engine;
}

void ProxySettingsTest::source()
{
    QFETCH(QString, desktop);
    QFETCH(DesktopProxySource, source);
    QCOMPARE(desktopProxySource(desktop), source);
}

// A refusal is total: each row with a text in "refused" expects an empty switch list, so one bad
// host, port or bypass entry also drops the good values beside it.
void ProxySettingsTest::switches_data()
{
    QTest::addColumn<ProxySettings>("settings");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("refused"); // part of what the refusal names; empty: none

    // Mode::None adds no switch, just like settings never filled in. Turning proxies off for
    // certain is Mode::Direct, which gives --no-proxy-server.
    ProxySettings none;
    none.mode = Mode::None;
    QTest::newRow("nothing set") << ProxySettings{} << QStringList{} << "";
    QTest::newRow("off: the environment's still holds") << none << QStringList{} << "";
    QTest::newRow("a script") << automatic("https://wpad.corp.example/proxy.pac")
                              << QStringList{"--proxy-pac-url=https://wpad.corp.example/proxy.pac"}
                              << "";
    QTest::newRow("a script on disk") << automatic("file:///etc/proxy.pac")
                                      << QStringList{"--proxy-pac-url=file:///etc/proxy.pac"} << "";
    // The problem is set by hand, so the row does not depend on the disk. The expected text holds
    // the closing quote after the address, which pins that the refusal puts the reason right
    // behind the quoted script.
    QTest::newRow("a script on disk that may not be read") << [] {
        ProxySettings settings = automatic("file:///dev/zero");
        settings.scriptFileProblem = "is not a regular file";
        return settings;
    }() << QStringList{} << "file:///dev/zero\" is not a regular file";
    // The same problem text as in the row before, but with an https address it has no effect and
    // the switch is still made.
    QTest::newRow("a web script is read by the engine, not from disk") <<
        [] {
            ProxySettings settings = automatic("https://wpad.corp.example/p.pac");
            settings.scriptFileProblem = "is not a regular file";
            return settings;
        }() << QStringList{"--proxy-pac-url=https://wpad.corp.example/p.pac"}
                                                                       << "";
    QTest::newRow("automatic without a script: found on the network")
        << automatic("") << QStringList{"--proxy-auto-detect"} << "";
    QTest::newRow("a script that is no web address")
        << automatic("javascript:alert(1)") << QStringList{} << "javascript:alert(1)";
    // An address with a space and more text behind it is refused whole, not cut at the space and
    // used up to there.
    QTest::newRow("a switch smuggled in after the script")
        << automatic("https://wpad.corp.example/p.pac --remote-debugging-port=29225")
        << QStringList{} << "--remote-debugging-port";
    QTest::newRow("one server") << manual({"proxy.corp.example", 3128})
                                << QStringList{"--proxy-server=https=proxy.corp.example:3128"}
                                << "";
    QTest::newRow("each scheme its own, and the hosts that go past")
        << manual({"secure.corp.example", 3129}, {"web.corp.example", 3128}, {"10.0.0.9", 1080},
                  {"localhost", "127.0.0.0/8", "::1", "*.corp.example"})
        << QStringList{"--proxy-server=http=web.corp.example:3128;https=secure.corp.example:3129;"
                       "socks=socks5://10.0.0.9:1080",
                       "--proxy-bypass-list=localhost;127.0.0.0/8;::1;*.corp.example"}
        << "";
    // The host decides whether a server is set: the http server with port 8080 but no host leaves
    // no trace in the switch and is no reason to refuse.
    QTest::newRow("GNOME's unset server: no host, its default port")
        << manual({"proxy.corp.example", 3128}, {"", 8080})
        << QStringList{"--proxy-server=https=proxy.corp.example:3128"} << "";
    // Port 0 means that none was given, so no ":0" is appended. The IPv6 address already carries
    // its brackets in the host.
    QTest::newRow("no port: the scheme's own")
        << manual({"[fd00::1]", 0}) << QStringList{"--proxy-server=https=[fd00::1]"} << "";
    QTest::newRow("manual without a server: nothing set") << manual({}) << QStringList{} << "";
    QTest::newRow("a host with a switch in it")
        << manual({"proxy --no-sandbox", 3128}) << QStringList{} << "proxy --no-sandbox";
    // A regular expression ending in $ also matches before a final line break, so a host check
    // written that way would let this value through.
    QTest::newRow("a line break after a host")
        << manual({"127.0.0.1\n", 3128}) << QStringList{} << "127.0.0.1\n";
    QTest::newRow("a switch as a host")
        << manual({"--single-process", 3128}) << QStringList{} << "--single-process";
    QTest::newRow("a line break after a bypass entry")
        << manual({"proxy.corp.example", 3128}, {}, {}, {"localhost\n"}) << QStringList{}
        << "localhost\n";
    QTest::newRow("a switch as a bypass entry")
        << manual({"proxy.corp.example", 3128}, {}, {}, {"--no-sandbox"}) << QStringList{}
        << "--no-sandbox";
    // The names alone come to 208,890 characters, and 9,999 separators make it 218,889, far above
    // 8 KiB. The list is refused with its count, not shortened, since a shortened one would send
    // some hosts through the proxy unnoticed.
    QStringList manyHosts;
    for (int host = 0; host < 10000; ++host)
        manyHosts << QStringLiteral("host%1.corp.example").arg(host);
    QTest::newRow("10,000 hosts past the proxy: more than the engine can be given")
        << manual({"proxy.corp.example", 3128}, {}, {}, manyHosts) << QStringList{}
        << "10000 hosts not to send through the proxy pass the 8 KiB";
    // Semicolon and equals sign have a meaning inside the switch: put in unchecked, this host
    // would give "https=a;http=evil.example:3128" and so name a second server, for http.
    QTest::newRow("a rule in a host")
        << manual({"a;http=evil.example", 3128}) << QStringList{} << "evil.example";
    QTest::newRow("the highest port")
        << manual({"proxy.corp.example", 65535})
        << QStringList{"--proxy-server=https=proxy.corp.example:65535"} << "";
    // The refusal must name 65536, so the number has to arrive uncut. Held in 16 bits it would
    // become 0, which means no port given and would be accepted.
    QTest::newRow("a port out of range")
        << manual({"proxy.corp.example", 65536}) << QStringList{} << "65536";
    QTest::newRow("a bypass entry with a switch in it")
        << manual({"proxy.corp.example", 3128}, {}, {}, {"localhost --no-sandbox"}) << QStringList{}
        << "localhost --no-sandbox";
}

void ProxySettingsTest::switches()
{
    QFETCH(ProxySettings, settings);
    QFETCH(QStringList, switches);
    QFETCH(QString, refused);
    QString named;
    // The function returns the switches and writes the reason for a refusal through the pointer.
    // "named" starts empty, so an empty text afterwards means that nothing was refused.
    QCOMPARE(engineSwitchesForProxy(settings, &named), switches);
    if (refused.isEmpty())
        QVERIFY2(named.isEmpty(), qPrintable(named));
    else
        QVERIFY2(named.contains(refused), qPrintable(named));
}

// The proxies a sign-in question may name with their port: the settings' own servers, else
// those of the environment, which the engine reads then.
void ProxySettingsTest::serversNamed_data()
{
    QTest::addColumn<ProxySettings>("settings");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("named");
    // Both entries name the same host and port, once with a scheme and once without. The rows that
    // fall back to them expect a single "env.corp.example:3128", so the scheme is dropped and
    // duplicates are merged.
    const QStringList environment = {"http://env.corp.example:3128", "env.corp.example:3128"};
    QTest::newRow("the settings' servers, not the environment's")
        << manual({"secure.corp.example", 3129}, {"web.corp.example", 3128}) << environment
        << QStringList{"web.corp.example:3128", "secure.corp.example:3129"};
    // Manual settings keep the environment out even when they yield no name. A missing port is not
    // filled in here, unlike for the environment's servers below, where http gives 80 and https
    // 443.
    QTest::newRow("a server without its port: not named")
        << manual({"secure.corp.example", 0}) << environment << QStringList{};
    QTest::newRow("nothing set: the environment's")
        << ProxySettings{} << environment << QStringList{"env.corp.example:3128"};
    QTest::newRow("the environment's without a port: its scheme's, as the engine takes it")
        << ProxySettings{} << QStringList{"http://web.corp.example", "https://tls.corp.example"}
        << QStringList{"web.corp.example:80", "tls.corp.example:443"};
    QTest::newRow("a script: no server known")
        << automatic("https://wpad.corp.example/p.pac") << environment << QStringList{};
}

void ProxySettingsTest::serversNamed()
{
    QFETCH(ProxySettings, settings);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, named);
    QCOMPARE(proxyServersNamed(settings, environment), named);
}

// Which proxy a run goes by: the administrator's over the desktop's, and the desktop's only as a
// whole. `desktopsRead` says whether the desktop's settings were read at all.
void ProxySettingsTest::administratorsOverDesktops_data()
{
    using Proxy = std::optional<ProxySettings>;
    // An empty optional means that the administrator set nothing, and only then does the desktop
    // count. Settings with Mode::Direct are a decision and win over the desktop's server.
    QTest::addColumn<Proxy>("administrators");
    QTest::addColumn<ProxySettings>("desktops");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("refused"); // a part of the reason; empty: none
    QTest::addColumn<bool>("desktopsRead");
    QTest::addColumn<QStringList>("named"); // the servers a sign-in question may name
    ProxySettings direct;
    direct.mode = Mode::Direct;
    const ProxySettings desktops = manual({"desk.example", 3128});
    const QStringList desktopsSwitches = {"--proxy-server=https=desk.example:3128"};
    QTest::newRow("the administrator's direct over the desktop's server")
        << Proxy(direct) << desktops << QStringList{"--no-proxy-server"} << "" << false
        << QStringList{};
    QTest::newRow("the administrator's server over the desktop's")
        << Proxy(manual({"admin.example", 8080})) << desktops
        << QStringList{"--proxy-server=https=admin.example:8080"} << "" << false
        << QStringList{"admin.example:8080"};
    QTest::newRow("none of the administrator's: the desktop's")
        << Proxy() << desktops << desktopsSwitches << "" << true
        << QStringList{"desk.example:3128"};
    QTest::newRow("neither: the engine's own")
        << Proxy() << ProxySettings{} << QStringList{} << "" << true << QStringList{};
    QTest::newRow("the desktop's script on disk")
        << Proxy() << automatic("file:///etc/proxy.pac")
        << QStringList{"--proxy-pac-url=file:///etc/proxy.pac"} << "" << true << QStringList{};
    // The settings come without a file problem; it is found during the choice, by the check that
    // the test passes in. The refused script then leaves neither a switch nor a server name.
    QTest::newRow("the desktop's script on disk that may not be read: none")
        << Proxy() << automatic("file:///dev/zero") << QStringList{} << "is not a regular file"
        << true << QStringList{};
    QTest::newRow("the desktop's server that is no host: none")
        << Proxy() << manual({"a b", 3128}) << QStringList{} << "a b" << true << QStringList{};
}

void ProxySettingsTest::administratorsOverDesktops()
{
    QFETCH(std::optional<ProxySettings>, administrators);
    QFETCH(ProxySettings, desktops);
    QFETCH(QStringList, switches);
    QFETCH(QString, refused);
    QFETCH(bool, desktopsRead);
    QFETCH(QStringList, named);
    // Set only inside the callback below, so it shows whether chooseProxy asked for the desktop's
    // settings at all. With an administrator's proxy it must stay false.
    bool read = false;
    const ProxyChoice choice = chooseProxy(
        administrators,
        [&] {
            read = true;
            return desktops;
        },
        [](const QString &path) {
            return path == u"/dev/zero" ? QStringLiteral("is not a regular file") : QString();
        });
    QCOMPARE(choice.engineSwitches, switches);
    QCOMPARE(read, desktopsRead);
    QVERIFY2(refused.isEmpty() ? choice.desktopsRefused.isEmpty()
                               : choice.desktopsRefused.contains(refused),
             qPrintable(choice.desktopsRefused));
    // What is in force, and nothing of refused settings.
    QCOMPARE(proxyServersNamed(choice.settings, {}), named);
}

// Creates no application object, so the functions tested here have to work without one and without
// an event loop.
QTEST_APPLESS_MAIN(ProxySettingsTest)
#include "tst_proxysettings.moc"
