// Which of an administrator's values are in force, what is ignored, and what reaches the engine.
#include "policy/ManagedPolicies.h"
#include "policy/PolicyDeclarations.h"

#include <QFile>

#include <QTest>

using namespace Qt::StringLiterals;

// Follows an administrator's values from their source to the engine. ManagedPolicies::take()
// judges each value by itself and keeps it or adds a line to the ignored list; describe() then
// tells what is set and from where. The functions that turn policies into switches, proxy settings
// and dictionaries judge what take() cannot: values that need one another, a file, a size, the
// dictionaries at hand. What fails there stays described, but as not applied, and the run goes by
// the default. The tests start from a fresh ManagedPolicies and take values before they ask for
// results; further ones compare the declarations with the fields and the documentation.
class ManagedPoliciesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
    void firstSourceWins();
    void eachPolicyItsOwnField_data();
    void eachPolicyItsOwnField();
    void unsetHoldsTheDefault();
    void documentedAsDeclared();
    void json_data();
    void json();
    void proxyInPlaceOfTheDesktops_data();
    void proxyInPlaceOfTheDesktops();
    void notAppliedAsTold_data();
    void notAppliedAsTold();
};

// One value of a policy, as a source gives it: `shown` is the line tarnwell --policies prints,
// empty where the value is ignored (with one log line naming the policy).
void ManagedPoliciesTest::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("switches");
    // Expected by the rows that give engineSwitchesForPolicies() nothing to pass on. The valid
    // proxy rows use it too, since proxy switches are made by engineSwitchesForProxy() in a test
    // further down.
    const QStringList none;

    QTest::newRow("off (JSON)") << "UpdateCheck" << QVariant(false) << "UpdateCheck = off (file)"
                                << none;
    QTest::newRow("on (JSON)") << "UpdateCheck" << QVariant(true) << "UpdateCheck = on (file)"
                               << none;
    // The same 0 or 1 arrives as int, unsigned, 64-bit integer or double, depending on the source,
    // and each type has to read as off or on.
    QTest::newRow("0 (a registry DWORD)")
        << "UpdateCheck" << QVariant(0) << "UpdateCheck = off (file)" << none;
    QTest::newRow("1 (a registry DWORD)")
        << "UpdateCheck" << QVariant(1u) << "UpdateCheck = on (file)" << none;
    QTest::newRow("0 (a registry QWORD)")
        << "UpdateCheck" << QVariant(qlonglong(0)) << "UpdateCheck = off (file)" << none;
    QTest::newRow("1 (a JSON number)")
        << "UpdateCheck" << QVariant(1.0) << "UpdateCheck = on (file)" << none;
    // Strings are refused whatever they say. QVariant::toBool() would turn "1" into true and
    // "false" into false, so the value's type has to be checked before its content.
    QTest::newRow("\"1\": a string") << "UpdateCheck" << QVariant(u"1"_s) << "" << none;
    QTest::newRow("2: out of range") << "UpdateCheck" << QVariant(2) << "" << none;
    // Neither 0 nor 1: the number must not be rounded or cut to one of them first.
    QTest::newRow("0.5: out of range") << "UpdateCheck" << QVariant(0.5) << "" << none;
    QTest::newRow("\"false\": a string") << "UpdateCheck" << QVariant(u"false"_s) << "" << none;
    QTest::newRow("a list") << "UpdateCheck" << QVariant(QVariantList{true}) << "" << none;
    // A misspelt name is reported in the ignored list like a bad value, so it does not vanish
    // silently.
    QTest::newRow("unknown name") << "UpdateChecks" << QVariant(false) << "" << none;
    QTest::newRow("installed without a click")
        << "AutomaticUpdates" << QVariant(true) << "AutomaticUpdates = on (file)" << none;
    // The space after the comma is dropped, the port is kept, and the engine gets the same list
    // under two switch names.
    QTest::newRow("servers") << "AuthServerAllowlist"
                             << QVariant(u"*.corp.example, intranet:8443"_s)
                             << "AuthServerAllowlist = *.corp.example,intranet:8443 (file)"
                             << QStringList{
                                    u"--auth-server-allowlist=*.corp.example,intranet:8443"_s,
                                    u"--auth-server-whitelist=*.corp.example,intranet:8443"_s};
    QTest::newRow("one server") << "AuthServerAllowlist" << QVariant(u"sso.example"_s)
                                << "AuthServerAllowlist = sso.example (file)"
                                << QStringList{u"--auth-server-allowlist=sso.example"_s,
                                               u"--auth-server-whitelist=sso.example"_s};
    // A space inside an entry makes it no host name. Were it passed on, the text after the space
    // could be read as a switch of its own.
    QTest::newRow("a second switch in the value: ignored")
        << "AuthServerAllowlist" << QVariant(u"a.example --remote-debugging-port=9222"_s) << ""
        << none;
    QTest::newRow("a switch as a server: ignored")
        << "AuthServerAllowlist" << QVariant(u"--no-sandbox"_s) << "" << none;
    // The good entry is not kept either: a list counts as a whole or not at all, so half a list is
    // never in force.
    QTest::newRow("one bad entry: the whole value ignored")
        << "AuthServerAllowlist" << QVariant(u"good.example,bad host"_s) << "" << none;
    // An empty list is a bad value here, not a way to say "no servers": it is ignored with its log
    // line and leaves the policy unset.
    QTest::newRow("empty") << "AuthServerAllowlist" << QVariant(u""_s) << "" << none;
    QTest::newRow("a port too long")
        << "AuthServerAllowlist" << QVariant(u"a.example:123456"_s) << "" << none;
    QTest::newRow("a number") << "AuthServerAllowlist" << QVariant(5) << "" << none;
    QTest::newRow("a proxy mode") << "ProxyMode" << QVariant(u"fixed_servers"_s)
                                  << "ProxyMode = fixed_servers (file)" << none;
    QTest::newRow("a mode it does not know") << "ProxyMode" << QVariant(u"manual"_s) << "" << none;
    // Valid, yet without a switch: the server takes effect through ProxyMode, which this row does
    // not set.
    QTest::newRow("a proxy server") << "ProxyServer" << QVariant(u"proxy.corp.example:3128"_s)
                                    << "ProxyServer = proxy.corp.example:3128 (file)" << none;
    QTest::newRow("a proxy without its port")
        << "ProxyServer" << QVariant(u"proxy.corp.example"_s) << "" << none;
    // This row and the next three fix the port range at both ends: 1 and 65535 are taken, 0 and
    // 65536 ignored.
    QTest::newRow("a proxy on port 1")
        << "ProxyServer" << QVariant(u"10.0.0.9:1"_s) << "ProxyServer = 10.0.0.9:1 (file)" << none;
    QTest::newRow("a proxy on the highest port") << "ProxyServer" << QVariant(u"proxy:65535"_s)
                                                 << "ProxyServer = proxy:65535 (file)" << none;
    QTest::newRow("a proxy on port 0") << "ProxyServer" << QVariant(u"proxy:0"_s) << "" << none;
    QTest::newRow("a proxy's port out of range")
        << "ProxyServer" << QVariant(u"proxy.corp.example:65536"_s) << "" << none;
    // A regular expression that ends in $ would let this through, as $ also matches before a final
    // line break; the check has to reach the very end of the text.
    QTest::newRow("a line break after a proxy")
        << "ProxyServer" << QVariant(u"proxy.corp.example:3128\n"_s) << "" << none;
    // The engine's proxy switch separates its rules with ; and names a scheme with =, so this
    // value would bring in a second proxy of its own for https.
    QTest::newRow("a rule in a proxy")
        << "ProxyServer" << QVariant(u"a:1;https=evil.example:1"_s) << "" << none;
    QTest::newRow("a script") << "ProxyPacUrl" << QVariant(u"https://wpad.corp.example/p.pac"_s)
                              << "ProxyPacUrl = https://wpad.corp.example/p.pac (file)" << none;
    QTest::newRow("a script that is no web address")
        << "ProxyPacUrl" << QVariant(u"javascript:1"_s) << "" << none;
    // The %1 has to come out unchanged: text put together with chained arg() calls would take it
    // for a place to fill in.
    QTest::newRow("a folder") << "DownloadDirectory" << QVariant(u"/srv/downloads/%1"_s)
                              << "DownloadDirectory = /srv/downloads/%1 (file)" << none;
    // The ~ is shown as the administrator wrote it, not replaced by the home folder's path.
    QTest::newRow("a folder in the user's home")
        << "DownloadDirectory" << QVariant(u"~/Company downloads"_s)
        << "DownloadDirectory = ~/Company downloads (file)" << none;
    // Windows paths are accepted on any system the test runs on, and Linux paths likewise, as the
    // rows have no condition on the platform.
    QTest::newRow("a Windows folder") << "DownloadDirectory" << QVariant(u"D:\\Downloads"_s)
                                      << "DownloadDirectory = D:\\Downloads (file)" << none;
    QTest::newRow("a Windows share") << "DownloadDirectory" << QVariant(u"\\\\server\\downloads"_s)
                                     << "DownloadDirectory = \\\\server\\downloads (file)" << none;
    QTest::newRow("a relative folder")
        << "DownloadDirectory" << QVariant(u"Downloads"_s) << "" << none;
    // A leading ~ stands for the user's own home only when a slash follows it; ~ann is then
    // neither that nor an absolute path.
    QTest::newRow("another user's home")
        << "DownloadDirectory" << QVariant(u"~ann/Downloads"_s) << "" << none;
    // Besides being a doubtful folder name, a line break would split the policy's one line in
    // --policies in two.
    QTest::newRow("a line break in a folder")
        << "DownloadDirectory" << QVariant(u"/srv/a\nb"_s) << "" << none;
    QTest::newRow("dictionaries") << "SpellingLanguages" << QVariant(u"de-DE, en-GB"_s)
                                  << "SpellingLanguages = de-DE,en-GB (file)" << none;
    QTest::newRow("a dictionary of a language")
        << "SpellingLanguages" << QVariant(u"fr"_s) << "SpellingLanguages = fr (file)" << none;
    // Names are held to the form of a language code, so one that climbs out of a folder is
    // refused, and de-DE is refused along with it.
    QTest::newRow("a name that is no dictionary's")
        << "SpellingLanguages" << QVariant(u"de-DE,../../etc"_s) << "" << none;
    QTest::newRow("no dictionary") << "SpellingLanguages" << QVariant(u""_s) << "" << none;
    QTest::newRow("a script with a switch after it")
        << "ProxyPacUrl" << QVariant(u"https://wpad.corp.example/p.pac --no-sandbox"_s) << ""
        << none;
}

// Takes the row's value alone and checks the two possible outcomes against each other: either one
// described line and nothing ignored, or no line and one ignored value whose message names the
// policy.
void ManagedPoliciesTest::values()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(QStringList, switches);
    ManagedPolicies policies;
    QStringList ignored;
    policies.take({{name, value}}, u"file"_s, &ignored);
    QCOMPARE(policies.describe(), shown.isEmpty() ? QStringList() : QStringList{shown});
    QCOMPARE(ignored.size(), shown.isEmpty() ? 1 : 0);
    if (!ignored.isEmpty())
        QVERIFY2(ignored.first().contains(name), qPrintable(ignored.first()));
    // Checked for ignored values too: their rows expect an empty list, which shows that a refused
    // text does not reach the engine.
    QCOMPARE(engineSwitchesForPolicies(policies), switches);
}

// The machine's values are taken first and win; the user's fill in what it leaves unset, and
// a bad value of the machine's leaves the user's to count.
void ManagedPoliciesTest::firstSourceWins()
{
    ManagedPolicies policies;
    QStringList ignored;
    // UpdateCheck is now settled as off. The server list is refused for the space in it, which
    // leaves that policy open for the next source.
    policies.take({{u"UpdateCheck"_s, false}, {u"AuthServerAllowlist"_s, u"bad value"_s}},
                  u"machine"_s, &ignored);
    policies.take({{u"UpdateCheck"_s, true}, {u"AuthServerAllowlist"_s, u"sso.example"_s}},
                  u"user"_s, &ignored);
    // set() gives an optional, so this holds only if the policy is set and its value is false; an
    // unset policy would not pass as off.
    QCOMPARE(policies.updateCheck.set(), false);
    QCOMPARE(policies.authServerAllowlist.set(), QStringList{u"sso.example"_s});
    // The origin is kept per policy, so one listing can name both sources.
    QCOMPARE(policies.describe(), (QStringList{u"UpdateCheck = off (machine)"_s,
                                               u"AuthServerAllowlist = sso.example (user)"_s}));
    // The one entry is the machine's bad list. The user's UpdateCheck lost to an earlier source
    // but is a good value, so it is not reported.
    QCOMPARE(ignored.size(), 1);
}

// Each name reaches the field the program reads, and no other.
using FieldOf = std::function<const PolicyState &(const ManagedPolicies &)>;
// Lets the function type serve as a column of test data, which QTest handles through Qt's
// meta-type system.
Q_DECLARE_METATYPE(FieldOf)

void ManagedPoliciesTest::eachPolicyItsOwnField_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<FieldOf>("field");
    QStringList rows;
    // Names the row after its policy, which the test reads back as the name to set, and notes the
    // name for the comparison with the declarations below.
    const auto row = [&rows](const QString &name, const QVariant &value, FieldOf field) {
        QTest::newRow(qPrintable(name)) << value << field;
        rows << name;
    };
    // The fields hold values of different types, so they are looked at through PolicyState. The
    // written return type matters: without it the lambda would return a copy, not a reference to
    // the field in `p`.
    row(u"UpdateCheck"_s, false, [](auto &p) -> const PolicyState & { return p.updateCheck; });
    row(u"AutomaticUpdates"_s, true,
        [](auto &p) -> const PolicyState & { return p.automaticUpdates; });
    row(u"StartAtLogin"_s, true, [](auto &p) -> const PolicyState & { return p.startAtLogin; });
    row(u"KeepRunningInTray"_s, true,
        [](auto &p) -> const PolicyState & { return p.keepRunningInTray; });
    row(u"AuthServerAllowlist"_s, u"sso.example"_s,
        [](auto &p) -> const PolicyState & { return p.authServerAllowlist; });
    row(u"ProxyMode"_s, u"direct"_s, [](auto &p) -> const PolicyState & { return p.proxyMode; });
    row(u"ProxyServer"_s, u"proxy:3128"_s,
        [](auto &p) -> const PolicyState & { return p.proxyServer; });
    row(u"ProxyPacUrl"_s, u"https://wpad.example/p.pac"_s,
        [](auto &p) -> const PolicyState & { return p.proxyPacUrl; });
    row(u"ProxyBypassList"_s, u"intranet"_s,
        [](auto &p) -> const PolicyState & { return p.proxyBypassList; });
    row(u"DownloadDirectory"_s, u"/srv/downloads"_s,
        [](auto &p) -> const PolicyState & { return p.downloadDirectory; });
    row(u"SpellingLanguages"_s, u"de-DE"_s,
        [](auto &p) -> const PolicyState & { return p.spellingLanguages; });
    // Every declared policy has its row.
    QStringList declared;
    for (const PolicyDeclaration &declaration : policyDeclarations())
        declared << declaration.name;
    // The lists are compared in order, so a newly declared policy needs its row at the same place
    // as its declaration.
    QCOMPARE(rows, declared);
}

void ManagedPoliciesTest::eachPolicyItsOwnField()
{
    QFETCH(QVariant, value);
    QFETCH(FieldOf, field);
    // The policy's name is the row's name, so there is no column for it.
    const QString name = QString::fromUtf8(QTest::currentDataTag());
    ManagedPolicies policies;
    QStringList ignored;
    policies.take({{name, value}}, u"file"_s, &ignored);
    QCOMPARE(ignored, QStringList());
    QVERIFY(field(policies).isSet);
    QCOMPARE(field(policies).origin, u"file"_s);
    // Set alone: every other policy is unset.
    QCOMPARE(policies.describe().size(), 1);
    // The " = " after the name keeps a policy whose name merely begins with this one from passing.
    QVERIFY(policies.describe().constFirst().startsWith(name + u" = "_s));
}

// What a run goes by where nothing is set, and where a policy set cannot be applied.
void ManagedPoliciesTest::unsetHoldsTheDefault()
{
    ManagedPolicies policies;
    // value() is what the run goes by and falls back to a default; set() tells whether an
    // administrator decided at all, and is empty here.
    QCOMPARE(policies.updateCheck.value(), true);
    QCOMPARE(policies.automaticUpdates.value(), false);
    QCOMPARE(policies.proxyMode.value(), ProxyPolicyMode::System);
    QCOMPARE(policies.startAtLogin.set(), std::nullopt);
    QCOMPARE(policies.keepRunningInTray.set(), std::nullopt);
    QVERIFY(policies.describe().isEmpty());
    QStringList ignored;
    // Taken although no ProxyServer is set: take() does not judge policies together, so the mode
    // is in force until something marks it as not applied.
    policies.take({{u"ProxyMode"_s, u"fixed_servers"_s}}, u"file"_s, &ignored);
    QCOMPARE(policies.proxyMode.value(), ProxyPolicyMode::FixedServers);
    policies.proxyMode.setNotApplied(u"ProxyServer is not set"_s);
    // Once marked, value() gives the default again, though the administrator's mode was taken.
    QCOMPARE(policies.proxyMode.value(), ProxyPolicyMode::System);
}

// The administrators' table in docs/policies.md is the one the declarations make.
void ManagedPoliciesTest::documentedAsDeclared()
{
    QFile documentation(QStringLiteral(TARNWELL_DOCS_DIR "/policies.md"));
    // Text mode turns Windows line ends into plain ones, so the comparison does not depend on how
    // the file was checked out.
    QVERIFY(documentation.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString written = QString::fromUtf8(documentation.readAll());
    const QString declared = policyDocumentationTable();
    // Prints the table without quotes or escapes, ready to be pasted into the document. The rest
    // of the document is free, but the table has to match character for character.
    if (!written.contains(declared))
        qInfo().noquote() << declared;
    QVERIFY2(written.contains(declared),
             "docs/policies.md's table is not the one the declarations make, told above");
}

// The Linux file: one JSON object; anything else gives no values and says why.
void ManagedPoliciesTest::json_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("values");
    QTest::addColumn<bool>("failed");
    QTest::newRow("an object") << QByteArray(R"({"UpdateCheck": false})") << 1 << false;
    // No values and yet no error: an administrator may leave the object empty. An empty file, by
    // contrast, is not JSON and fails.
    QTest::newRow("an empty object") << QByteArray("{}") << 0 << false;
    // Valid JSON, but there are no names in it to take values from.
    QTest::newRow("an array") << QByteArray("[1]") << 0 << true;
    QTest::newRow("not JSON") << QByteArray("UpdateCheck=false") << 0 << true;
    QTest::newRow("cut off") << QByteArray(R"({"UpdateCheck": fal)") << 0 << true;
    QTest::newRow("empty file") << QByteArray() << 0 << true;
}

void ManagedPoliciesTest::json()
{
    QFETCH(QByteArray, json);
    QFETCH(int, values);
    QFETCH(bool, failed);
    QString error;
    // The error text is the sign of failure, as a count of 0 fits both an empty object and an
    // unreadable file. The names inside are not judged here; take() does that.
    QCOMPARE(policyValuesFromJson(json, &error).size(), values);
    QCOMPARE(!error.isEmpty(), failed);
}

// The proxy policies together: what the engine is told in place of the desktop's settings, or
// nothing (the desktop's hold); a mode without what it needs, or with a script on disk that may
// not be read, is set but not applied, and --policies says why.
void ManagedPoliciesTest::proxyInPlaceOfTheDesktops_data()
{
    QTest::addColumn<QVariantHash>("values");
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("notApplied"); // the reason --policies gives; empty: none
    // The mode goes in as plain characters, which QVariant stores as a QString, the type that a
    // source's text has.
    const auto mode = [](const char *mode) { return QVariantHash{{u"ProxyMode"_s, mode}}; };
    QTest::newRow("none set: the desktop's") << QVariantHash{} << false << QStringList{} << "";
    // A server alone changes nothing and is not reported as not applied either: the mode decides
    // whether it is looked at.
    QTest::newRow("a server without its mode: the desktop's")
        << QVariantHash{{u"ProxyServer"_s, u"proxy.corp.example:3128"_s}} << false << QStringList{}
        << "";
    // Choosing the system's proxy has the same result as setting nothing: no settings in place of
    // the desktop's, hence no switches.
    QTest::newRow("the system's") << mode("system") << false << QStringList{} << "";
    QTest::newRow("direct") << mode("direct") << true << QStringList{"--no-proxy-server"} << "";
    QTest::newRow("found on the network")
        << mode("auto_detect") << true << QStringList{"--proxy-auto-detect"} << "";
    QVariantHash script = mode("pac_script");
    script.insert(u"ProxyPacUrl"_s, u"https://wpad.corp.example/p.pac"_s);
    QTest::newRow("a script") << script << true
                              << QStringList{"--proxy-pac-url=https://wpad.corp.example/p.pac"}
                              << "";
    // The row above has its own copy of the hash, so the same one can serve again; insert()
    // replaces the address and leaves the mode.
    script.insert(u"ProxyPacUrl"_s, u"file:///etc/proxy.pac"_s);
    QTest::newRow("a script on disk")
        << script << true << QStringList{"--proxy-pac-url=file:///etc/proxy.pac"} << "";
    // The address is well formed, so take() accepts it; the mode is dropped later, when the file
    // itself is asked about.
    script.insert(u"ProxyPacUrl"_s, u"file:///dev/zero"_s);
    QTest::newRow("a script on disk that is no file: the desktop's")
        << script << false << QStringList{} << "is not a regular file";
    QTest::newRow("a script mode without its script: the desktop's")
        << mode("pac_script") << false << QStringList{} << "ProxyPacUrl is not set";
    QVariantHash servers = mode("fixed_servers");
    servers.insert(u"ProxyServer"_s, u"proxy.corp.example:3128"_s);
    servers.insert(u"ProxyBypassList"_s, u"*.corp.example,intranet:8443"_s);
    // The one server is written out for http and for https, and the commas of the policy's list
    // become the semicolons the engine's switch expects.
    QTest::newRow("a server and the hosts past it")
        << servers << true
        << QStringList{"--proxy-server=http=proxy.corp.example:3128;https=proxy.corp.example:3128",
                       "--proxy-bypass-list=*.corp.example;intranet:8443"}
        << "";
    // Each name is valid, so take() accepts the list; it is the length that fails. The names have
    // 208,890 characters, and the 9,999 commas bring the list to 218,889.
    QStringList manyHosts;
    for (int host = 0; host < 10000; ++host)
        manyHosts << u"host%1.corp.example"_s.arg(host);
    servers.insert(u"ProxyBypassList"_s, manyHosts.join(u','));
    QTest::newRow("10,000 hosts past it: more than the engine can be given")
        << servers << false << QStringList{} << "10000 hosts not to send through the proxy";
    QTest::newRow("a server mode without its server: the desktop's")
        << mode("fixed_servers") << false << QStringList{} << "ProxyServer is not set";
}

void ManagedPoliciesTest::proxyInPlaceOfTheDesktops()
{
    QFETCH(QVariantHash, values);
    QFETCH(bool, inPlace);
    QFETCH(QStringList, switches);
    QFETCH(QString, notApplied);
    ManagedPolicies policies;
    QStringList ignoredValues;
    policies.take(values, u"file"_s, &ignoredValues);
    // The rows hold values that are good by themselves, so what fails below fails for the
    // combination, the file or the size.
    QVERIFY(ignoredValues.isEmpty());
    // What the program finds of a file: /dev/zero is a device.
    const auto fileProblem = [](const QString &path) {
        return path == u"/dev/zero"_s ? u"is not a regular file"_s : QString();
    };
    // The question about the file is passed in as a function, so /etc/proxy.pac need not exist
    // where the test runs. The call also records in `policies` why a mode cannot be applied, so it
    // has to come before notApplied() is read.
    const std::optional<ProxySettings> proxy = proxySettingsForPolicies(policies, fileProblem);
    QCOMPARE(proxy.has_value(), inPlace);
    QCOMPARE(proxy ? engineSwitchesForProxy(*proxy) : QStringList{}, switches);
    const QStringList told = policies.notApplied();
    QCOMPARE(told.size(), notApplied.isEmpty() ? 0 : 1);
    if (!notApplied.isEmpty()) {
        // The message opens with the policy and its value, then gives the reason. It names
        // ProxyMode even where the missing part is ProxyServer or ProxyPacUrl, since the mode is
        // what is not applied.
        QVERIFY2(told.constFirst().startsWith(u"Policy ProxyMode = "_s), qPrintable(told.first()));
        QVERIFY2(told.constFirst().contains(u": not applied, as "_s) &&
                     told.constFirst().contains(notApplied),
                 qPrintable(told.first()));
        // Once decided, the run reads it as unset, and --policies tells it as not applied.
        QCOMPARE(policies.proxyMode.set(), std::nullopt);
        // The log line and the line of --policies share one text; mid(7) cuts off the seven
        // characters of "Policy " that only the log line has.
        QVERIFY(policies.describe().contains(told.constFirst().mid(7)));
    }
}

// The policies other than the proxy that a run may not be able to apply: what it applies, and
// what --policies then says.
void ManagedPoliciesTest::notAppliedAsTold_data()
{
    QTest::addColumn<QVariantHash>("values");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QStringList>("described");
    QTest::newRow("dictionaries the program has")
        << QVariantHash{{u"SpellingLanguages"_s, u"de-DE,fr-FR"_s}} << QStringList{}
        << QStringList{u"de-DE"_s, u"fr-FR"_s}
        << QStringList{u"SpellingLanguages = de-DE,fr-FR (file)"_s};
    // The test says the program has de-DE, en-US and fr-FR. With nl-NL missing, de-DE is not used
    // by itself either: the result is empty, which leaves the user's languages to hold.
    QTest::newRow("one the program lacks: the user's")
        << QVariantHash{{u"SpellingLanguages"_s, u"de-DE,nl-NL"_s}} << QStringList{}
        << QStringList{}
        << QStringList{u"SpellingLanguages = de-DE,nl-NL (file): not applied, as the program has "
                       "no dictionary of nl-NL"_s};
    // The engine is given 8 KiB of servers, not a character more.
    const QString longest = QString(8 * 1024 - 4, u'a') + u".com"_s;
    // 8,188 letters and the four characters of ".com" make 8,192, exactly the limit. It is
    // measured on the list alone, as both switches carry it in full with their names in front.
    QTest::newRow("servers of 8 KiB: given")
        << QVariantHash{{u"AuthServerAllowlist"_s, longest}}
        << QStringList{u"--auth-server-allowlist="_s + longest,
                       u"--auth-server-whitelist="_s + longest}
        << QStringList{} << QStringList{u"AuthServerAllowlist = "_s + longest + u" (file)"_s};
    // With 8,193 characters the list is dropped, not shortened, and neither switch is given. The
    // reason speaks of one server here and of a number of servers in the next row.
    QTest::newRow("servers of 8 KiB and one character: none")
        << QVariantHash{{u"AuthServerAllowlist"_s, u"a"_s + longest}} << QStringList{}
        << QStringList{}
        << QStringList{u"AuthServerAllowlist = a"_s + longest +
                       u" (file): not applied, as its server passes the 8 KiB the engine can be "
                       "given"_s};
    QStringList manyServers;
    for (int server = 0; server < 10000; ++server)
        manyServers << u"host%1.corp.example"_s.arg(server);
    // The list has 218,889 characters, far past the 8,192. The described line still repeats it in
    // full, so the administrator sees the value as it was set.
    QTest::newRow("10,000 servers for single sign-on: none")
        << QVariantHash{{u"AuthServerAllowlist"_s, manyServers.join(u',')}} << QStringList{}
        << QStringList{}
        << QStringList{u"AuthServerAllowlist = "_s + manyServers.join(u',') +
                       u" (file): not applied, as its 10000 servers pass the 8 KiB the engine "
                       "can be given"_s};
}

void ManagedPoliciesTest::notAppliedAsTold()
{
    QFETCH(QVariantHash, values);
    QFETCH(QStringList, switches);
    QFETCH(QStringList, languages);
    QFETCH(QStringList, described);
    ManagedPolicies policies;
    QStringList ignored;
    policies.take(values, u"file"_s, &ignored);
    QVERIFY(ignored.isEmpty());
    QCOMPARE(engineSwitchesForPolicies(policies), switches);
    // Whether a dictionary is missing is known only from the list given in this call, so the
    // reason can appear in describe() only afterwards; that check has to stay last.
    QCOMPARE(spellingLanguagesForPolicies(policies, {u"de-DE"_s, u"en-US"_s, u"fr-FR"_s}),
             languages);
    QCOMPARE(policies.describe(), described);
}

// Runs with a core application but no window system, so the test needs no display.
QTEST_GUILESS_MAIN(ManagedPoliciesTest)
#include "tst_managedpolicies.moc"
