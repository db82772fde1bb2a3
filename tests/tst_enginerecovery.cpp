// Recovery on the real engine: a failed load is tried again until the server answers, and only
// where a retry can mend it; a killed renderer is reloaded once; the reload keys.
#include "EngineFaultsFixture.h"

// Brings about one kind of load failure per test and watches what the browser does next through
// the fixture's counts of errors and finished loads and the test server's counts of requests or
// handshakes. A retry shows as a count that grows; its absence as a count that is unchanged after
// a wait of three or four seconds, longer than the first retry's delay of about one second. Most
// tests load into the fixture's view, while the crash test uses a whole screen because it needs
// the back button. The last test checks that the reload keys lead to one more request and one more
// finished load.
class EngineRecovery : public EngineFaultsFixture {
    Q_OBJECT

public:
    using EngineFaultsFixture::EngineFaultsFixture;

private Q_SLOTS:

    void failedLoadIsTriedAgainUntilTheServerAnswers();
    void retryingStopsWhenTheUserGoesElsewhere();
    void untrustedCertificateIsNotTriedAgain();
    void connectionDroppedHalfwayIsTriedAgain();
    void killedRendererIsReloadedOnceNotInALoop();
    void errorsARetryCannotMendAreNotTried();
    void reloadKeys_data();
    void reloadKeys();
};

void EngineRecovery::failedLoadIsTriedAgainUntilTheServerAnswers()
{
    TestHttpsServer later(certificates.serverCertificate, certificates.serverKey);
    // Fixes the port before any server answers there, so the address opened now is the one the
    // later server takes over.
    RefusingPort refused;
    open(QUrl(u"https://localhost:%1/index.html"_s.arg(refused.port())));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    // At least two, not exactly two, since another try may fail between two polls.
    QTRY_VERIFY_WITH_TIMEOUT(errors() >= 2, 5000); // tried again after about a second
    // The port must be given up before the server can listen on it.
    refused.release();
    QVERIFY(later.listen(refused.port()));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 30000);
    QCOMPARE(view->url().path(), u"/index.html"_s);
    // Once it has loaded, nothing more is tried.
    const int requests = later.requestCount("/index.html");
    QTest::qWait(3000);
    QCOMPARE(later.requestCount("/index.html"), requests);
    QCOMPARE(stops(), 1);
}

void EngineRecovery::retryingStopsWhenTheUserGoesElsewhere()
{
    TestHttpsServer later(certificates.serverCertificate, certificates.serverKey);
    RefusingPort refused;
    open(QUrl(u"https://localhost:%1/index.html"_s.arg(refused.port())));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    view->load(server.url("/page2.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    // From here the old address would answer, so a retry still pending would show as a request to
    // this server or as a changed address in the view.
    refused.release();
    QVERIFY(later.listen(refused.port()));
    QTest::qWait(4000);
    QCOMPARE(later.requests().size(), 0);
    QCOMPARE(view->url().path(), u"/page2.html"_s);
}

void EngineRecovery::untrustedCertificateIsNotTriedAgain()
{
    TestHttpsServer untrusted(certificates.untrustedCertificate, certificates.untrustedKey);
    QVERIFY(untrusted.listen());
    open(untrusted.url("/index.html"));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    // Handshakes are counted because a refused certificate ends the connection before any HTTP
    // request; the request count would stay 0 even if the page were tried again. More than 0 shows
    // that the server was reached at all.
    const int handshakes = untrusted.handshakeCount();
    QVERIFY(handshakes > 0);
    QTest::qWait(4000);
    QCOMPARE(untrusted.handshakeCount(), handshakes);
    QCOMPARE(errors(), 1);
    QCOMPARE(untrusted.requests().size(), 0);
}

void EngineRecovery::connectionDroppedHalfwayIsTriedAgain()
{
    // The handler holds this by reference and reads it at each request, so clearing it after the
    // first error lets the retry receive the whole page: two requests in all.
    bool dropping = true;
    server.route("/flaky.html", [&](const HttpRequest &) {
        HttpResponse response{200, "text/html", {}, "<h1>Flaky</h1>" + QByteArray(100000, ' ')};
        response.dropAfterHalf = dropping;
        return response;
    });
    open(server.url("/flaky.html"));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    dropping = false;
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    QCOMPARE(server.requestCount("/flaky.html"), 2);
}

void EngineRecovery::killedRendererIsReloadedOnceNotInALoop()
{
    // Through the screen: the back button must keep working after the crashes.
    ShownScreen screen(component, server.url("/index.html"));
    // Bound by position: the names follow the order of ShownScreen's members, not their names.
    auto &[page, rebuilds, pageView] = screen;
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(pageView, "document.getElementById('next').click()");
    QVERIFY(screen.rebuiltTimes(2));
    QVERIFY(page.canGoBack());

    // The process id is read at each call, as the reloaded page may run in another process. It
    // must be positive: kill() with 0 or a negative number signals a whole group of processes.
    const auto killRenderer = [&] {
        const qint64 pid = pageView->page()->renderProcessPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    };
    killRenderer();
    // One request from the click and one from the reload; the rebuilds are then three: the first
    // page, the second, and the second again.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/page2.html"), 2, 15000); // loaded again
    QTRY_COMPARE_WITH_TIMEOUT(rebuilds.size(), 3, 15000);
    QVERIFY(page.canGoBack());

    // A second crash right after: not reloaded.
    QTRY_VERIFY_WITH_TIMEOUT(pageView->page()->renderProcessPid() > 0, 10000);
    // Comes only once a renderer runs again, so that it is a second crash and not a signal to the
    // process already dead.
    killRenderer();
    QTest::qWait(3000);
    QCOMPARE(server.requestCount("/page2.html"), 2);

    // In the page's place, the program's own notice; the back button still works.
    auto *notice = pageView->findChild<CrashNotice *>();
    QVERIFY(notice);
    QTRY_VERIFY(notice->isVisible());
    // One step back reaches the first page with nothing before it, so the reload after the crash
    // added no entry to the history.
    page.handleBackPressed();
    QTRY_COMPARE_WITH_TIMEOUT(pageView->url().path(), u"/index.html"_s, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!page.canGoBack(), 15000);
    QVERIFY(!notice->isVisible());
}

// A redirect loop ends in an error that another try cannot mend: requested for one load only.
void EngineRecovery::errorsARetryCannotMendAreNotTried()
{
    // The address redirects to itself, so the engine gives up by itself. That one load already
    // makes several requests, hence the count is compared with its value at the error, not with 1.
    server.route("/loop", HttpResponse{302, "text/html", {{"Location", "/loop"}}, {}});
    open(server.url("/loop"));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    const int requests = server.requestCount("/loop");
    QVERIFY(requests > 1);
    QTest::qWait(4000);
    QCOMPARE(server.requestCount("/loop"), requests);
    QCOMPARE(errors(), 1);
}

void EngineRecovery::reloadKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
}

void EngineRecovery::reloadKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    open(server.url("/index.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    clickInPage(view, QPoint(400, 400)); // the focus is in the page
    QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // One request from opening the page and one from the key; the finished loads below add up the
    // same way.
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/index.html"), 2, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 2, 15000);
}

ENGINE_TEST_MAIN_WITH_SWITCHES(EngineRecovery, "--use-fake-device-for-media-stream")
#include "tst_enginerecovery.moc"
