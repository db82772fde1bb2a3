// The update feed fetched from the tests' HTTPS server, signed with a key made for the run.
#include "app/UpdateFeedCheck.h"
#include "support/FeedKey.h"
#include "support/LogRecorder.h"
#include "support/TestCertificates.h"
#include "support/TestHttpsServer.h"
#include "support/TestProxy.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Runs UpdateFeedCheck against a local HTTPS server that hands out a feed at /feed.json and its
// signature at /feed.json.sig. Most tests set these two answers and then call check(), which makes
// a new UpdateFeedCheck, waits for its end and returns the version it told of, if any. Nothing but
// the state file carries over from one check to the next, much as between two runs of the program.
// Other tests change the clock, the time limits or the proxy, and the last signs a feed with the
// script. The metatype below lets check() take the update out of a recorded signal.
Q_DECLARE_METATYPE(AvailableUpdate)

namespace {

const QVersionNumber ownVersion(1, 3, 2);
const QByteArray goodFeed = updateFeedDocument("1.4.0");

HttpResponse json(const QByteArray &body, int status = 200)
{
    return {status, "application/json", {}, body};
}

} // namespace

// The servers, the certificates and the key last for the whole run, while init() gives each test
// and each row a fresh state file and an empty list of requests.
class UpdateFeedCheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void fetches_data();
    void fetches();
    void badCertificateIsRefused();
    void putAwayUntilTheNextVersion();
    void checksAfterTheStartAndAgainADayLater();
    void stalledFetchEnds();
    void tricklingFetchEnds();
    void goesThroughTheProxy_data();
    void goesThroughTheProxy();
    void signsInToTheProxyAsTheUserDid_data();
    void signsInToTheProxyAsTheUserDid();
    void signedByTheMakersScript();

private:
    // A check of the feed now; whether it told of a newer version, and which.
    std::optional<AvailableUpdate> check(const QByteArray &key,
                                         const UpdateFeedCheck::Schedule &schedule = {},
                                         const std::optional<ProxySettings> &proxy = {});
    QJsonObject keptState() const;
    void serve(const QByteArray &document, const QByteArray &signature);

    QTemporaryDir folder;
    TestCertificates certificates;
    std::unique_ptr<TestHttpsServer> server;
    // Shows a certificate that the tests' CA does not vouch for.
    std::unique_ptr<TestHttpsServer> untrustedServer;
    FeedKey key;
    QString statePath;
    ProxySignIn proxySignIn; // what the user gave the window's proxy question
};

void UpdateFeedCheckTest::initTestCase()
{
    QVERIFY(folder.isValid());
    certificates = makeTestCertificates(folder.path());
    QVERIFY(!certificates.caCertificate.isNull());
    // The manager trusts the tests' CA as the system's; the engine is not started.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    // Has to come before the first check: requests that name no configuration of their own take
    // the default one.
    trusting.addCaCertificates({certificates.caCertificate});
    QSslConfiguration::setDefaultConfiguration(trusting);
    server =
        std::make_unique<TestHttpsServer>(certificates.serverCertificate, certificates.serverKey);
    QVERIFY(server->listen());
    untrustedServer = std::make_unique<TestHttpsServer>(certificates.untrustedCertificate,
                                                        certificates.untrustedKey);
    QVERIFY(untrustedServer->listen());
}

void UpdateFeedCheckTest::init()
{
    statePath = folder.filePath(u"update-%1.json"_s.arg(QTest::currentTestFunction()));
    // The name holds the function and not the row, so the rows of one test share a file: without
    // this, a row would start with the time the row before it had kept.
    QFile::remove(statePath);
    // The tests expect exact numbers of requests, counted from here.
    server->clearRequests();
}

// The signature's address is the feed's with ".sig" added. Both answers stay until they are set
// again, so several checks can follow one call.
void UpdateFeedCheckTest::serve(const QByteArray &document, const QByteArray &signature)
{
    server->route("/feed.json", json(document));
    server->route("/feed.json.sig", json(signature));
}

// The proxy and the sign-in are handed over only if set; otherwise the check is left with its own
// defaults. Both go in before checkNow(), as the fetch it starts depends on them.
std::optional<AvailableUpdate> UpdateFeedCheckTest::check(const QByteArray &publicKey,
                                                          const UpdateFeedCheck::Schedule &schedule,
                                                          const std::optional<ProxySettings> &proxy)
{
    UpdateFeedCheck updates(server->url("/feed.json"), publicKey, ownVersion, statePath, schedule);
    if (proxy)
        updates.useProxy(*proxy);
    if (proxySignIn)
        updates.useProxySignIn(proxySignIn);
    // Both spies are in place before the check starts, so no signal is missed.
    QSignalSpy available(&updates, &UpdateFeedCheck::available);
    QSignalSpy checked(&updates, &UpdateFeedCheck::checked);
    updates.checkNow();
    // The signal checked ends a check whether or not there was news, so available is looked at
    // only after it.
    if (!checked.wait(20000))
        qWarning("the check did not end");
    if (available.isEmpty())
        return std::nullopt;
    return available.constFirst().constFirst().value<AvailableUpdate>();
}

QJsonObject UpdateFeedCheckTest::keptState() const
{
    QFile file(statePath);
    // With no file the object is empty and its lastPublished reads as an empty string, the same as
    // in the rows that keep nothing from before.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Each row: what the server answers, what was kept before, and what the check tells and logs.
void UpdateFeedCheckTest::fetches_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<int>("documentStatus");
    QTest::addColumn<int>("signatureStatus");
    QTest::addColumn<QString>("lastPublished"); // kept from before
    QTest::addColumn<QString>("told");          // the version told of; empty: none
    QTest::addColumn<QString>("logged");        // part of the log line; empty: none

    const FeedKey otherKey;
    // Newer than goodFeed and still well formed, but sent with the signature of goodFeed.
    QByteArray changed = goodFeed;
    changed.replace("1.4.0", "1.9.0");
    // Signed as it should be in its row, so it is refused for its version alone.
    const QByteArray older = updateFeedDocument("1.3.0");
    const QByteArray httpPage =
        updateFeedDocument("1.4.0", "2026-12-20T00:00:00Z", "http://tarnwell.com/desktop/");
    // Padded with spaces to exactly the most that is read.
    const QByteArray largest = goodFeed + QByteArray(largestUpdateFeed - goodFeed.size(), ' ');
    // Twice the most read, sent up to its half (more than the most), then nothing more.
    const QByteArray large = largest + largest + "  ";

    QTest::newRow("good") << goodFeed << key.sign(goodFeed) << 200 << 200 << QString() << u"1.4.0"_s
                          << QString();
    // Kept from 1 December, and the feed is of 20 December: later, so it is believed. In the next
    // row 21 December is kept, and the same feed is refused.
    QTest::newRow("good, newer than the last believed")
        << goodFeed << key.sign(goodFeed) << 200 << 200 << u"2026-12-01T00:00:00Z"_s << u"1.4.0"_s
        << QString();
    QTest::newRow("replayed: older than the last believed")
        << goodFeed << key.sign(goodFeed) << 200 << 200 << u"2026-12-21T00:00:00Z"_s << QString()
        << u"older than the last one believed"_s;
    QTest::newRow("changed after signing") << changed << key.sign(goodFeed) << 200 << 200
                                           << QString() << QString() << u"does not verify"_s;
    QTest::newRow("another key") << goodFeed << otherKey.sign(goodFeed) << 200 << 200 << QString()
                                 << QString() << u"does not verify"_s;
    QTest::newRow("older version") << older << key.sign(older) << 200 << 200 << QString()
                                   << QString() << u"1.3.0 is not newer than 1.3.2"_s;
    QTest::newRow("http page") << httpPage << key.sign(httpPage) << 200 << 200 << QString()
                               << QString() << u"no https address"_s;
    // The signature fits the body, so the status has to be what refuses it.
    QTest::newRow("missing feed") << QByteArray("not here") << key.sign("not here") << 404 << 200
                                  << QString() << QString() << u"feed.json: status 404"_s;
    QTest::newRow("missing signature") << goodFeed << QByteArray() << 200 << 404 << QString()
                                       << QString() << u"feed.json.sig: status 404"_s;
    QTest::newRow("an error page, signed as well")
        << QByteArray("<h1>Busy</h1>") << key.sign("<h1>Busy</h1>") << 503 << 503 << QString()
        << QString() << u"status 503"_s;
    QTest::newRow("the largest") << largest << key.sign(largest) << 200 << 200 << QString()
                                 << u"1.4.0"_s << QString();
    // chopped(1) takes off the document's closing brace, which therefore has to be its last byte.
    // Of the two braces at the end, the first closes "windows" and the second the document.
    const QByteArray httpInstaller =
        goodFeed.chopped(1) +
        R"(, "windows": {"installer": "http://tarnwell.com/setup.exe", "size": 1, "sha256": ")" +
        QByteArray(64, 'a') + R"("}})";
    // The one row that both tells of a version and logs a reason: the feed is believed, its
    // installer is not.
    QTest::newRow("an installer that is not offered: the version still told")
        << httpInstaller << key.sign(httpInstaller) << 200 << 200 << QString() << u"1.4.0"_s
        << u"no installer of 1.4.0 is offered, as the installer's address is no https address"_s;
    // With a limit of L bytes the document has 2L + 2, and its first half L + 1. That is one byte
    // too many, so the check can end there although the rest never comes.
    QTest::newRow("too large: not read on") << large << key.sign(large) << 200 << 200 << QString()
                                            << QString() << u"feed.json is too large"_s;
}

void UpdateFeedCheckTest::fetches()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, signature);
    QFETCH(int, documentStatus);
    QFETCH(int, signatureStatus);
    QFETCH(QString, lastPublished);
    QFETCH(QString, told);
    QFETCH(QString, logged);

    HttpResponse feed = json(document, documentStatus);
    // The most is read, and no more is waited for.
    feed.stallAfterHalf = document.size() > 2 * largestUpdateFeed;
    server->route("/feed.json", feed);
    server->route("/feed.json.sig", json(signature, signatureStatus));
    if (!lastPublished.isEmpty()) {
        // Closed at the end of this block, and so written out, before check() reads the same path.
        QFile file(statePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"lastPublished", lastPublished}}).toJson());
    }

    // Has to exist before the check to catch what it logs.
    LogRecorder log;
    const std::optional<AvailableUpdate> update = check(key.publicKey);
    // Both files are asked for once in every row: a refusal or an error status leads to no second
    // try, and a bad answer for one does not keep the other from being fetched.
    QCOMPARE(server->requestCount("/feed.json"), 1);
    QCOMPARE(server->requestCount("/feed.json.sig"), 1);
    if (!logged.isEmpty())
        QVERIFY2(log.mentions(logged), qPrintable(logged));
    if (told.isEmpty()) {
        QVERIFY(!update);
        // Nothing believed, nothing kept.
        QCOMPARE(keptState().value("lastPublished").toString(), lastPublished);
        return;
    }
    QVERIFY(update);
    QCOMPARE(update->version.toString(), told);
    QCOMPARE(update->page, QUrl("https://tarnwell.com/desktop/"));
    // The time is written back with milliseconds, so "2026-12-20T00:00:00Z" in the feed becomes
    // this text.
    QCOMPARE(keptState().value("lastPublished").toString(), "2026-12-20T00:00:00.000Z");
}

// Feed and signature are good, so only the certificate can be the reason for the refusal. check()
// is not used here, as it asks the trusted server.
void UpdateFeedCheckTest::badCertificateIsRefused()
{
    untrustedServer->route("/feed.json", json(goodFeed));
    untrustedServer->route("/feed.json.sig", json(key.sign(goodFeed)));
    UpdateFeedCheck updates(untrustedServer->url("/feed.json"), key.publicKey, ownVersion,
                            statePath);
    QSignalSpy available(&updates, &UpdateFeedCheck::available);
    QSignalSpy checked(&updates, &UpdateFeedCheck::checked);
    LogRecorder log;
    updates.checkNow();
    QVERIFY(checked.wait(20000));
    QVERIFY(available.isEmpty());
    QVERIFY(log.mentions("feed.json: "));
    // The connection ends in the TLS handshake, before a request is sent.
    QCOMPARE(untrustedServer->requestCount("/feed.json"), 0);
}

void UpdateFeedCheckTest::putAwayUntilTheNextVersion()
{
    serve(goodFeed, key.sign(goodFeed));
    // Shows that the version is told of while nothing is put away; without this the silence below
    // would prove little.
    QVERIFY(check(key.publicKey));
    {
        // Lives for this block only, so the next check can learn of the version put away from the
        // state file alone.
        UpdateFeedCheck updates(server->url("/feed.json"), key.publicKey, ownVersion, statePath);
        updates.skip(QVersionNumber(1, 4, 0));
    }
    QVERIFY(!check(key.publicKey));
    // Still believed: the time is kept.
    QCOMPARE(keptState().value("lastPublished").toString(), "2026-12-20T00:00:00.000Z");

    // Published a week later than the feed before, as one older than the last believed would be
    // refused whatever its version.
    const QByteArray next = updateFeedDocument("1.4.1", "2026-12-27T00:00:00Z");
    serve(next, key.sign(next));
    const std::optional<AvailableUpdate> update = check(key.publicKey);
    QVERIFY(update);
    QCOMPARE(update->version, QVersionNumber(1, 4, 1));

    // An older version put away later leaves the newer one put away as it is.
    {
        // 1.4.1 is put away first, then 1.4.0. If the second call replaced the first, the feed's
        // 1.4.1 would be above the one put away, and the check below would tell of it.
        UpdateFeedCheck updates(server->url("/feed.json"), key.publicKey, ownVersion, statePath);
        updates.skip(QVersionNumber(1, 4, 1));
        updates.skip(QVersionNumber(1, 4, 0));
    }
    QVERIFY(!check(key.publicKey));
}

void UpdateFeedCheckTest::checksAfterTheStartAndAgainADayLater()
{
    serve(goodFeed, key.sign(goodFeed));
    // The clock the check sees, captured by reference: the test moves the day on by assigning to
    // it. Declared before the check, so it outlives it.
    QDateTime now(QDate(2026, 12, 21), QTime(9, 0), QTimeZone::utc());
    // The clock on the wall is looked at every 20 ms.
    UpdateFeedCheck updates(server->url("/feed.json"), key.publicKey, ownVersion, statePath,
                            {50ms, 24h, 20ms, [&now] { return now; }});
    QSignalSpy checked(&updates, &UpdateFeedCheck::checked);
    // Longer than the schedule's 50 ms, so a check that began without start() would show in the
    // count.
    QTest::qWait(100);
    QCOMPARE(server->requestCount("/feed.json"), 0); // nothing before the start

    updates.start();
    updates.start(); // once only
    QVERIFY(checked.wait(20000));
    QCOMPARE(server->requestCount("/feed.json"), 1);

    // A second short of a day: some looks, no check.
    now = now.addSecs(24 * 3600 - 1);
    // Time for about ten looks at the clock, which stands at 86399 seconds since the check.
    QTest::qWait(200);
    QCOMPARE(server->requestCount("/feed.json"), 1);
    // Makes it 86400 seconds, a full day.
    now = now.addSecs(1);
    QVERIFY(checked.wait(20000));
    QCOMPARE(server->requestCount("/feed.json"), 2);

    // A clock set back counts as a day gone by.
    now = now.addSecs(-3600);
    // Measured by the difference alone, the next check would be 25 hours away: the hour set back
    // and the day itself.
    QVERIFY(checked.wait(20000));
    QCOMPARE(server->requestCount("/feed.json"), 3);
    QTest::qWait(200);
    // The time set back is the new starting point. If it were not, each look at the clock, every
    // 20 ms, would start another check.
    QCOMPARE(checked.size(), 3);
}

// A fetch that stops sending ends the check.
void UpdateFeedCheckTest::stalledFetchEnds()
{
    // The signature is served whole, so the feed alone holds the check up.
    HttpResponse stalled = json(goodFeed);
    stalled.stallAfterHalf = true;
    server->route("/feed.json", stalled);
    server->route("/feed.json.sig", json(key.sign(goodFeed)));
    LogRecorder log;
    UpdateFeedCheck::Schedule schedule;
    // Far below the 20 seconds check() waits, so the end seen is the one this limit brings.
    schedule.transferTimeout = 300ms;
    QVERIFY(!check(key.publicKey, schedule));
    QVERIFY(log.mentions("feed.json: "));
}

// A server that sends a byte now and then, never stalling long enough for the transfer to time
// out: the check ends at its deadline all the same.
void UpdateFeedCheckTest::tricklingFetchEnds()
{
    HttpResponse trickling = json(goodFeed);
    // A byte every 50 ms keeps starting the 300 ms transfer timeout afresh. The feed has far more
    // than 20 bytes, so it cannot be complete within the second allowed for the whole check.
    trickling.trickleEveryMs = 50;
    server->route("/feed.json", trickling);
    server->route("/feed.json.sig", json(key.sign(goodFeed)));
    LogRecorder log;
    UpdateFeedCheck::Schedule schedule;
    schedule.transferTimeout = 300ms;
    schedule.longestCheck = 1s;
    QVERIFY(!check(key.publicKey, schedule));
    QVERIFY(log.mentions("feed.json took too long"));
}

// The feed goes through the proxy the system names for https, which is asked for a tunnel to
// the feed's host, unless the administrator set a proxy (a server, or none) in its place.
void UpdateFeedCheckTest::goesThroughTheProxy_data()
{
    // The systemsProxy column sets https_proxy, managed the administrator's mode; the last column
    // says which side should see the connection.
    QTest::addColumn<bool>("systemsProxy"); // https_proxy names the proxy
    QTest::addColumn<ProxySettings::Mode>("managed");
    QTest::addColumn<bool>("throughTheProxy");
    QTest::newRow("the system's") << true << ProxySettings::Mode::Unset << true;
    QTest::newRow("the administrator's server") << false << ProxySettings::Mode::Manual << true;
    QTest::newRow("the administrator's none, not the system's")
        << true << ProxySettings::Mode::Direct << false;
    QTest::newRow("the administrator's script: the system's")
        << true << ProxySettings::Mode::Automatic << true;
}

// Plays the proxy with a bare TCP server that records what it is sent and refuses each tunnel. A
// check that goes through it therefore fails, and one that goes past it reads the feed.
void UpdateFeedCheckTest::goesThroughTheProxy()
{
    QFETCH(bool, systemsProxy);
    QFETCH(ProxySettings::Mode, managed);
    QFETCH(bool, throughTheProxy);
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    QByteArray asked;
    connect(&proxy, &QTcpServer::newConnection, this, [&] {
        QTcpSocket *client = proxy.nextPendingConnection();
        connect(client, &QTcpSocket::readyRead, client, [&asked, client] {
            asked += client->readAll();
            // A request may come in several pieces; the empty line marks the end of its head, and
            // the answer waits for it.
            if (asked.contains("\r\n\r\n"))
                client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
        });
    });
    const QByteArray address = "http://127.0.0.1:" + QByteArray::number(proxy.serverPort());
    // Emptied where the row wants no system proxy, so that one set on the machine running the
    // tests plays no part.
    qputenv("https_proxy", systemsProxy ? address : QByteArray());
    // A list that names localhost would lead the check past the proxy.
    qputenv("no_proxy", "");
    // Runs also when a failed check leaves the function early. Later tests would otherwise be sent
    // to a proxy that is gone.
    const auto unsetProxy = qScopeGuard([] {
        qunsetenv("https_proxy");
        qunsetenv("no_proxy");
    });
    // Stays empty for Unset, so useProxy() is not called at all in that row.
    std::optional<ProxySettings> settings;
    if (managed != ProxySettings::Mode::Unset) {
        settings.emplace();
        settings->mode = managed;
        // Filled in for Direct as well, where the server must be ignored: the test then expects
        // that the proxy was asked nothing.
        settings->https = {u"127.0.0.1"_s, proxy.serverPort()};
        settings->scriptUrl = u"https://wpad.corp.example/p.pac"_s;
    }

    serve(goodFeed, key.sign(goodFeed));
    QCOMPARE(check(key.publicKey, {}, settings).has_value(), !throughTheProxy);
    if (throughTheProxy) {
        // For https a proxy is asked for a tunnel by host and port, and sees neither the path nor
        // the feed.
        QVERIFY2(asked.startsWith("CONNECT localhost:" + QByteArray::number(server->port())),
                 asked.constData());
        QCOMPARE(server->requestCount("/feed.json"), 0);
    } else {
        QVERIFY2(asked.isEmpty(), asked.constData());
    }
}

// The administrator's proxy asks for a password: the check signs in as the user signed in to
// it in the window in this run; with nothing given, or what the proxy refuses, it fails once
// and says so.
void UpdateFeedCheckTest::signsInToTheProxyAsTheUserDid_data()
{
    QTest::addColumn<QString>("given"); // "user:password" for the proxy's realm; empty: none
    QTest::addColumn<bool>("read");
    QTest::newRow("signed in in the window") << "ann:right" << true;
    QTest::newRow("nothing given") << "" << false;
    QTest::newRow("a password the proxy refuses") << "ann:wrong" << false;
}

// The proxy passes tunnels on to the feed's server once the right name and password are given.
// What the window would know is played by the function below, which check() hands to
// UpdateFeedCheck.
void UpdateFeedCheckTest::signsInToTheProxyAsTheUserDid()
{
    QFETCH(QString, given);
    QFETCH(bool, read);
    TestProxy proxy(server->port(), "ann:right");
    QVERIFY(proxy.listen());
    ProxySettings settings;
    settings.mode = ProxySettings::Mode::Manual;
    settings.https = {u"127.0.0.1"_s, proxy.port()};
    // Counts how often the check asks for a sign-in, so that a row which fails can show that it
    // did ask.
    int asked = 0;
    proxySignIn = [&](const QString &host,
                      const QString &realm) -> std::optional<ProxyCredentials> {
        ++asked;
        // The credentials belong to one proxy and one realm; for another host or realm nothing is
        // given, and the check would fail.
        if (given.isEmpty() || host != u"127.0.0.1"_s || realm != u"Company proxy"_s)
            return std::nullopt;
        // Split at the first colon: "ann:right" gives ann and right, and further colons would stay
        // in the password.
        return ProxyCredentials{given.section(u':', 0, 0), given.section(u':', 1)};
    };
    // The function refers to local variables of this test, so it must be gone before they are; a
    // later check() would otherwise call it.
    const auto forget = qScopeGuard([this] { proxySignIn = {}; });
    serve(goodFeed, key.sign(goodFeed));
    LogRecorder log;
    QCOMPARE(check(key.publicKey, {}, settings).has_value(), read);
    // Without a tunnel no request reaches the feed's server.
    QCOMPARE(server->requestCount("/feed.json"), read ? 1 : 0);
    QVERIFY(asked > 0);
    if (!read)
        QVERIFY2(log.mentions(u"Proxy requires authentication"_s), "the failure is not told");
}

// A QCoreApplication without a GUI: network replies and timers need its event loop.
QTEST_GUILESS_MAIN(UpdateFeedCheckTest)
#include "tst_updatefeedcheck.moc"

// The makers' script (scripts/sign-update-feed, which the README shows) makes a key and a
// signature that the program believes.
void UpdateFeedCheckTest::signedByTheMakersScript()
{
    const QString keyFile = folder.filePath("makers-key.pem");
    QProcess makeKey;
    // Writes the private key to keyFile, which the second call reads, and prints the public half
    // as base64.
    makeKey.start("bash", {TARNWELL_SIGN_SCRIPT, "key", keyFile});
    QVERIFY(makeKey.waitForFinished(30000));
    QCOMPARE(makeKey.exitCode(), 0);
    // The line end after the printed key does no harm, as white space around the text is dropped.
    const QByteArray publicKey = updateKeyFromBase64(makeKey.readAllStandardOutput());
    QCOMPARE(publicKey.size(), 32);

    const QString feedFile = folder.filePath("feed.json");
    QFile feed(feedFile);
    QVERIFY(feed.open(QIODevice::WriteOnly));
    // The line end becomes part of what is signed, so the same bytes have to be served below;
    // goodFeed alone would not verify.
    feed.write(goodFeed + '\n');
    // Writes out what is buffered, so that the script signs the whole file.
    feed.close();
    QProcess sign;
    sign.start("bash", {TARNWELL_SIGN_SCRIPT, "sign", keyFile, feedFile});
    QVERIFY(sign.waitForFinished(30000));
    QCOMPARE(sign.exitCode(), 0);
    // The script leaves the signature beside the feed, under the name the check asks the server
    // for.
    QFile signature(feedFile + ".sig");
    QVERIFY(signature.open(QIODevice::ReadOnly));

    serve(goodFeed + '\n', signature.readAll());
    // Verified with the key the script made, not with the one the other tests use.
    const std::optional<AvailableUpdate> update = check(publicKey);
    QVERIFY(update);
    QCOMPARE(update->version, QVersionNumber(1, 4, 0));
}
