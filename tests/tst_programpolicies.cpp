// The real program under an administrator's policies: what reaches the engine, single sign-on
// against a realm of the test's own, what --policies tells, a file not believed, the update
// check, the proxies, the downloads' folder and the dictionaries.
#include "ProgramFixture.h"

class ProgramUnderPolicies : public ProgramFixture {
    Q_OBJECT

public:
    using ProgramFixture::ProgramFixture;

private Q_SLOTS:
    void policiesReachTheEngine_data();
    void policiesReachTheEngine();
    void singleSignOnSignsIn_data();
    void singleSignOnSignsIn();
    void policiesToldAsTheRunDoes_data();
    void policiesToldAsTheRunDoes();
    void policyFileNotBelieved_data();
    void policyFileNotBelieved();
    void updateCheckCanBeTurnedOff_data();
    void updateCheckCanBeTurnedOff();
    void pagesGoThroughTheDesktopsProxy_data();
    void pagesGoThroughTheDesktopsProxy();
    void downloadsGoWhereThePolicySays_data();
    void downloadsGoWhereThePolicySays();
    void spellingInThePolicysDictionaries_data();
    void spellingInThePolicysDictionaries();
};

// The administrator's policies file: what tarnwell --policies says is in force, and whether the
// engine starts with the servers that may get the user's own sign-in. A value that does not fit
// is ignored, with a log line naming it.
void ProgramUnderPolicies::policiesReachTheEngine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("allowlisted");
    QTest::newRow("no file") << QByteArray() << "No policy is in force."
                             << "" << false;
    QTest::newRow("servers allowed")
        << QByteArray(R"({"AuthServerAllowlist": "*.corp.example,sso.example"})")
        << "AuthServerAllowlist = *.corp.example,sso.example ("
        << "" << true;
    QTest::newRow("a switch smuggled in: ignored")
        << QByteArray(R"({"AuthServerAllowlist": "a.example --remote-debugging-port=29225"})")
        << "No policy is in force."
        << "Policy AuthServerAllowlist" << false;
    QTest::newRow("not JSON: none in force")
        << QByteArray("AuthServerAllowlist=sso.example") << "No policy is in force."
        << "are not a JSON object" << false;
}

void ProgramUnderPolicies::policiesReachTheEngine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    QFETCH(bool, allowlisted);
    QVERIFY(file.isNull() || writePolicies(file));

    QString toldLog;
    const QString output = toldPolicies(&toldLog);
    QVERIFY2(output.contains(shown), qPrintable(output));
    QVERIFY2(output.contains(policyFile()), qPrintable(output));
    QVERIFY2(logged.isEmpty() ? toldLog.isEmpty() : toldLog.contains(logged), qPrintable(toldLog));

    QString log;
    QVERIFY(runReadingLog(u"qt.webenginecontext=true"_s, 0, &log));
    QVERIFY2(log.contains(u"browser-subprocess-path"_s), qPrintable(log)); // the switches listed
    QCOMPARE(log.contains(u"auth-server-allowlist"_s), allowlisted);
    if (allowlisted)
        QVERIFY2(log.contains(u"*.corp.example,sso.example"_s), qPrintable(log));
    QVERIFY(!log.contains(u"29225"_s));
}

// AuthServerAllowlist signs the user in where the server asks for Negotiate: with a ticket of
// the user's from the tests' own KDC, the engine asks the KDC for the server's ticket and sends
// it (the server sees "Authorization: Negotiate"), no question; a server not listed gets none.
void ProgramUnderPolicies::singleSignOnSignsIn_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("the server listed")
        << QByteArray(R"({"AuthServerAllowlist": "localhost"})") << true;
    QTest::newRow("the server listed with its port")
        << QByteArray(R"({"AuthServerAllowlist": "intranet.test,localhost:PORT"})") << true;
    QTest::newRow("the server not listed")
        << QByteArray(R"({"AuthServerAllowlist": "sso.example.test"})") << false;
    QTest::newRow("no policy") << QByteArray() << false;
}

void ProgramUnderPolicies::singleSignOnSignsIn()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, signedIn);
    TestKdc kdc;
    QString error;
    QVERIFY2(kdc.start(u"ann"_s, u"localhost"_s, &error), qPrintable(error));
    QVERIFY(file.isNull() ||
            writePolicies(file.replace("PORT", QByteArray::number(server.port()))));
    server.route("/sso", [](const HttpRequest &request) {
        if (request.headers.value("authorization").startsWith("Negotiate "))
            return HttpResponse{200, "text/plain", {}, "signed in"};
        return HttpResponse{401, "text/plain", {{"WWW-Authenticate", "Negotiate"}}, "who?"};
    });
    startPage = u":/fixtures/sso.html"_s;
    QProcess program;
    const QUrlQuery report = start(program, {}, kdc.environment(environment));
    QCOMPARE(report.queryItemValue(u"sso"_s), signedIn ? u"200"_s : u"401"_s);
    bool negotiated = false;
    for (const HttpRequest &request : server.requestsFor(u"/sso"_s))
        negotiated |= request.headers.value("authorization").startsWith("Negotiate YII");
    QCOMPARE(negotiated, signedIn);
    // The ticket came from the KDC, for the server's own principal.
    QCOMPARE(kdc.log().contains(u"HTTP/localhost@"_s), signedIn);
    QCOMPARE(kdc.tickets().contains(u"HTTP/localhost@"_s), signedIn);
    closeWindow(program);
}

// tarnwell --policies tells what the run does: a policy set but not applied says why, and the
// run then does as without it (its page loads, the log gives the same reason).
void ProgramUnderPolicies::policiesToldAsTheRunDoes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("told");
    QStringList manyServers;
    for (int server = 0; server < 10000; ++server)
        manyServers << u"host%1.corp.example"_s.arg(server);
    QTest::newRow("a server mode without its server")
        << QByteArray(R"({"ProxyMode": "fixed_servers"})")
        << "ProxyMode = fixed_servers (%1): not applied, as ProxyServer is not set";
    QTest::newRow("a script mode without its script")
        << QByteArray(R"({"ProxyMode": "pac_script"})")
        << "ProxyMode = pac_script (%1): not applied, as ProxyPacUrl is not set";
    QTest::newRow("a script on disk that is /dev/zero")
        << QByteArray(R"({"ProxyMode": "pac_script", "ProxyPacUrl": "file:///dev/zero"})")
        << "ProxyMode = pac_script (%1): not applied, as the configuration script "
           "\"file:///dev/zero\" is not a regular file";
    QTest::newRow("a script on disk that is a FIFO")
        << QByteArray(R"({"ProxyMode": "pac_script", "ProxyPacUrl": "file://FIFO"})")
        << "is not a regular file";
    QTest::newRow("a dictionary the program lacks")
        << QByteArray(R"({"SpellingLanguages": "de-DE,nl-NL"})")
        << "SpellingLanguages = de-DE,nl-NL (%1): not applied, as the program has no "
           "dictionary of nl-NL";
    QTest::newRow("a folder that cannot be made")
        << QByteArray(R"({"DownloadDirectory": "/proc/tarnwell-downloads"})")
        << "DownloadDirectory = /proc/tarnwell-downloads (%1): not applied, as "
           "/proc/tarnwell-downloads cannot be made";
    QTest::newRow("10,000 servers for single sign-on")
        << QByteArray(R"({"AuthServerAllowlist": ")" + manyServers.join(u',').toUtf8() + "\"}")
        << "(%1): not applied, as its 10000 servers pass the 8 KiB the engine can be given";
}

void ProgramUnderPolicies::policiesToldAsTheRunDoes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, told);
    const QString fifo = home->filePath(u"script.pac"_s);
    QVERIFY(QProcess::execute(u"mkfifo"_s, {fifo}) == 0);
    QVERIFY(writePolicies(file.replace("file://FIFO", "file://" + fifo.toUtf8())));
    const QString expected = told.contains(u"%1"_s) ? told.arg(policyFile()) : told;
    QString toldLog;
    const QString output = toldPolicies(&toldLog);
    QVERIFY2(output.contains(expected), qPrintable(output.left(2000)));
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.warning=true"_s, 0, &log));
    QVERIFY2(log.contains(expected), qPrintable(log.left(2000)));
    QVERIFY2(!log.contains(u"execvp"_s), qPrintable(log.left(2000)));
}

// A policy file that is no regular file of a sound size is not read, and one that others may
// change is not believed: no policy is in force, --policies ends at once, the program starts.
void ProgramUnderPolicies::policyFileNotBelieved_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a link to /dev/zero") << "zero"
                                         << "is not a regular file";
    QTest::newRow("a FIFO") << "fifo"
                            << "is not a regular file";
    QTest::newRow("larger than 1 MiB") << "large"
                                       << "is larger than 1024 KiB";
    QTest::newRow("a file anyone may write") << "writable"
                                             << "may be changed by other users";
    QTest::newRow("another user's file") << "foreign"
                                         << "belongs to another user";
    QTest::newRow("in a folder anyone may write") << "writable folder"
                                                  << "is in a folder other users may change";
}

void ProgramUnderPolicies::policyFileNotBelieved()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    const QByteArray policies = R"({"KeepRunningInTray": false, "StartAtLogin": true})";
    const QString folder = QFileInfo(policyFile()).path();
    const auto restoreFolder = qScopeGuard([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    });
    QFile::remove(policyFile());
    if (kind == u"zero") {
        QVERIFY(QFile::link(u"/dev/zero"_s, policyFile()));
    } else if (kind == u"fifo") {
        QVERIFY(QProcess::execute(u"mkfifo"_s, {policyFile()}) == 0);
    } else if (kind == u"large") {
        QVERIFY(writePolicies(policies.chopped(1) + ", \"x\": \"" + QByteArray(1024 * 1024, 'x') +
                              "\"}"));
    } else {
        QVERIFY(writePolicies(policies));
        if (kind == u"writable")
            QVERIFY(QFile::setPermissions(policyFile(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ReadOther | QFile::WriteOther));
        if (kind == u"foreign") // nobody's
            QCOMPARE(QProcess::execute(u"chown"_s, {u"65534"_s, policyFile()}), 0);
        if (kind == u"writable folder")
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::WriteOther | QFile::ExeOther));
    }
    QElapsedTimer clock;
    clock.start();
    QString toldLog;
    const QString output = toldPolicies(&toldLog);
    QVERIFY2(output.contains(u"No policy is in force."_s), qPrintable(output));
    QVERIFY2(toldLog.contains(logged), qPrintable(toldLog));
    QVERIFY2(clock.elapsed() < 20000, "--policies waited on the file");
    // The program starts as without the file: the autostart entry is not made.
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.warning=true"_s, 0, &log));
    QVERIFY2(log.contains(logged), qPrintable(log));
    QVERIFY(!QFile::exists(autostartEntry()));
}

// The program's update feed is looked at a few seconds after the first page, unless the
// administrator turned the check off.
void ProgramUnderPolicies::updateCheckCanBeTurnedOff_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    QTest::newRow("no policy: read") << QByteArray() << true;
    QTest::newRow("UpdateCheck on: read") << QByteArray(R"({"UpdateCheck": true})") << true;
    QTest::newRow("UpdateCheck off: never read")
        << QByteArray(R"({"UpdateCheck": false})") << false;
}

void ProgramUnderPolicies::updateCheckCanBeTurnedOff()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    QVERIFY(file.isNull() || writePolicies(file));
    // The program's HTTPS client does not trust the tests' CA, so the check fails and says so.
    // The first check comes five seconds after the first page; twice that is waited.
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.info=true"_s, 10000, &log));
    QVERIFY2(log.contains(u"Update feed: "_s) == read, qPrintable(log));
}

// The user's proxy as the desktop keeps it reaches the pages: GNOME's settings (which the
// program hands to the engine), KDE's and the environment's (which the engine reads itself). The
// start page asks for two hosts only the proxy knows; PROXY stands for the proxy's port.
void ProgramUnderPolicies::pagesGoThroughTheDesktopsProxy_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QByteArray>("gnomeSettings"); // GSettings' keyfile
    QTest::addColumn<QByteArray>("kdeSettings");   // kioslaverc
    QTest::addColumn<QString>("httpsProxy");       // https_proxy, with no_proxy=direct.test
    QTest::addColumn<QByteArray>("policies");      // the administrator's
    QTest::addColumn<bool>("proxied");             // intranet.test went through the proxy

    const QByteArray gnomeScript = "[system/proxy]\nmode='auto'\n"
                                   "autoconfig-url='https://localhost:" +
                                   QByteArray::number(programPort) + "/proxy.pac'\n";
    QTest::newRow("GNOME's configuration script")
        << "ubuntu:GNOME" << gnomeScript << QByteArray() << "" << QByteArray() << true;
    QTest::newRow("GNOME's own proxy, a host past it")
        << "GNOME"
        << QByteArray("[system/proxy]\nmode='manual'\nignore-hosts=['localhost', 'direct.test']\n"
                      "[system/proxy/https]\nhost='127.0.0.1'\nport=PROXY\n")
        << QByteArray() << "" << QByteArray() << true;
    QTest::newRow("GNOME's settings off: the environment's")
        << "GNOME" << QByteArray("[system/proxy]\nmode='none'\n") << QByteArray()
        << "http://127.0.0.1:PROXY" << QByteArray() << true;
    QTest::newRow("KDE's configuration script")
        << "KDE" << QByteArray()
        << QByteArray("[Proxy Settings]\nProxyType=2\n"
                      "Proxy Config Script=https://localhost:" +
                      QByteArray::number(programPort) + "/proxy.pac\n")
        << "" << QByteArray() << true;
    QTest::newRow("GNOME's settings on another desktop: not read")
        << "XFCE" << gnomeScript << QByteArray() << "" << QByteArray() << false;
    QTest::newRow("the administrator's proxy, the desktop's off")
        << "GNOME" << QByteArray("[system/proxy]\nmode='none'\n") << QByteArray() << ""
        << QByteArray(R"({"ProxyMode": "fixed_servers", "ProxyServer": "127.0.0.1:PROXY",)"
                      R"( "ProxyBypassList": "direct.test"})")
        << true;
    QTest::newRow("the administrator's none, the desktop's script")
        << "GNOME" << gnomeScript << QByteArray() << "" << QByteArray(R"({"ProxyMode": "direct"})")
        << false;
}

void ProgramUnderPolicies::pagesGoThroughTheDesktopsProxy()
{
    QFETCH(QString, desktop);
    QFETCH(QByteArray, gnomeSettings);
    QFETCH(QByteArray, kdeSettings);
    QFETCH(QString, httpsProxy);
    QFETCH(QByteArray, policies);
    QFETCH(bool, proxied);

    TestProxy proxy(server.port());
    QVERIFY(proxy.listen());
    const QByteArray proxyPort = QByteArray::number(proxy.port());
    server.route("/proxy.pac", HttpResponse{200,
                                            "application/x-ns-proxy-autoconfig",
                                            {},
                                            "function FindProxyForURL(url, host) {\n"
                                            "  return host == 'intranet.test' ? 'PROXY 127.0.0.1:" +
                                                proxyPort + "' : 'DIRECT';\n}\n"});
    server.route("/pixel", HttpResponse{200, "text/plain", {}, "pixel"});
    const auto write = [&](const QString &path, QByteArray contents) {
        QFile file(home->filePath(path));
        return QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly) &&
               file.write(contents.replace("PROXY", proxyPort)) == contents.size();
    };
    QVERIFY(write(u".config/glib-2.0/settings/keyfile"_s, gnomeSettings));
    if (!kdeSettings.isEmpty())
        QVERIFY(write(u".config/kioslaverc"_s, kdeSettings));
    QVERIFY(policies.isEmpty() || writePolicies(policies.replace("PROXY", proxyPort)));
    QProcessEnvironment environment = this->environment;
    environment.insert("XDG_CURRENT_DESKTOP", desktop);
    environment.insert("GSETTINGS_BACKEND", "keyfile");
    environment.insert("KDE_SESSION_VERSION", "5"); // where KDE 5 and 6 keep kioslaverc
    for (const char *name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy"})
        environment.remove(name);
    if (!httpsProxy.isEmpty()) {
        environment.insert("https_proxy", QString(httpsProxy).replace("PROXY", proxyPort));
        environment.insert("no_proxy", "direct.test");
    }
    startPage = u":/fixtures/proxied.html"_s;

    QProcess program;
    const QUrlQuery report = start(program, {}, environment);
    QCOMPARE(report.queryItemValue("intranet.test"), proxied ? "loaded" : "failed");
    QCOMPARE(report.queryItemValue("direct.test"), "failed");
    QCOMPARE(proxy.tunnelsAsked,
             proxied ? QStringList{u"intranet.test:%1"_s.arg(server.port())} : QStringList{});
    closeWindow(program);
}

// DownloadDirectory: a page's download goes to the administrator's folder, made where it is not
// there yet; one that cannot be made leaves the user's Downloads, with a log line.
void ProgramUnderPolicies::downloadsGoWhereThePolicySays_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("folder"); // in the test's HOME
    QTest::addColumn<QString>("logged");
    QTest::newRow("none: the user's Downloads") << QByteArray() << "Downloads"
                                                << "";
    QTest::newRow("a folder in the user's home")
        << QByteArray(R"({"DownloadDirectory": "~/Company downloads"})") << "Company downloads"
        << "";
    QTest::newRow("a folder that cannot be made: the user's Downloads")
        << QByteArray(R"({"DownloadDirectory": "/proc/tarnwell-downloads"})") << "Downloads"
        << "/proc/tarnwell-downloads cannot be made";
    QTest::newRow("a folder another user made first: the user's Downloads")
        << QByteArray(R"({"DownloadDirectory": "SHARED/downloads"})") << "Downloads"
        << "SHARED/downloads belongs to another user";
}

void ProgramUnderPolicies::downloadsGoWhereThePolicySays()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, folder);
    QFETCH(QString, logged);
    // A folder all users share, where another (nobody) made the folder first.
    const QString shared = home->filePath(u"shared"_s);
    QVERIFY(QDir().mkpath(shared + u"/downloads"_s));
    QCOMPARE(QProcess::execute(u"chown"_s, {u"65534"_s, shared + u"/downloads"_s}), 0);
    QVERIFY(file.isNull() || writePolicies(file.replace("SHARED", shared.toUtf8())));
    logged.replace(u"SHARED"_s, shared);
    server.route("/attachment", &TestHttpsServer::attachment);
    startPage = u":/fixtures/download-at-start.html"_s;
    const QString saved = home->filePath(folder + u"/report.txt"_s);
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.warning=true"_s, 5000, &log));
    QVERIFY2(QFile::exists(saved), qPrintable(log));
    QVERIFY2(logged.isEmpty() ? !log.contains(u"DownloadDirectory"_s) : log.contains(logged),
             qPrintable(log));
}

// SpellingLanguages: the spelling is checked in the administrator's dictionaries; one the
// program does not have leaves the user's languages, with a log line naming it.
void ProgramUnderPolicies::spellingInThePolicysDictionaries_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("checkedIn");
    QTest::addColumn<QString>("logged");
    QTest::newRow("none: the user's") << QByteArray() << "en-US"
                                      << "";
    QTest::newRow("the administrator's")
        << QByteArray(R"({"SpellingLanguages": "de-DE,fr-FR"})") << "de-DE, fr-FR"
        << "";
    QTest::newRow("one the program lacks: the user's")
        << QByteArray(R"({"SpellingLanguages": "de-DE,nl-NL"})") << "en-US"
        << "the program has no dictionary of nl-NL";
}

void ProgramUnderPolicies::spellingInThePolicysDictionaries()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, checkedIn);
    QFETCH(QString, logged);
    QVERIFY(file.isNull() || writePolicies(file));
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.debug=true"_s, 0, &log));
    QVERIFY2(log.contains(u"Spelling checked in "_s + checkedIn + u'\n'), qPrintable(log));
    QVERIFY2(logged.isEmpty() ? !log.contains(u"SpellingLanguages"_s) : log.contains(logged),
             qPrintable(log));
}

ENGINE_TEST_MAIN(ProgramUnderPolicies)
#include "tst_programpolicies.moc"
