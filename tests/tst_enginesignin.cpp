// Sign-in prompts on the real engine: a site's and a proxy's password, named by who asks.
#include "EngineBrowserFixture.h"
#include "webengine/parts/ProxySignIns.h"

class EngineSignIn : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void signInPrompt_data();
    void signInPrompt();
    void proxySignInPrompt();
    void oneQuestionForEveryRequestThatWaits_data();
    void oneQuestionForEveryRequestThatWaits();
};

// Each row: the answers given to the sign-in dialog, one per time it is shown ("user:password"
// or "cancel"), and what the page shows at the end.
void EngineSignIn::signInPrompt_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right password") << QStringList{"ann:right"} << "Welcome, Ann";
    QTest::newRow("wrong password, asked again")
        << QStringList{"ann:wrong", "ann:right"} << "Welcome, Ann";
    QTest::newRow("cancel shows the server's page")
        << QStringList{"cancel"} << "Private: sign in required";
}

void EngineSignIn::signInPrompt()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, shown);
    // A server of the row's own: the engine keeps credentials for an origin for the run.
    TestHttpsServer privateServer(certificates.serverCertificate, certificates.serverKey);
    QVERIFY(privateServer.listen());
    // Basic authentication: ann with the password "right".
    privateServer.route("/private", [](const HttpRequest &request) {
        if (request.headers.value("authorization") == "Basic " + QByteArray("ann:right").toBase64())
            return HttpResponse{200, "text/html", {}, "<h1>Welcome, Ann</h1>"};
        return HttpResponse{401,
                            "text/html",
                            {{"WWW-Authenticate", "Basic realm=\"Staff <b>area</b>\""}},
                            "<h1>Private: sign in required</h1>"};
    });
    ShownScreen screen(component, privateServer.url("/index.html"));
    openBrowserPage(screen);

    // While a dialog is open, the server has had one request per dialog shown so far.
    SignInAnswers signIn(answers, [&] { return privateServer.requestCount("/private"); });
    evaluate(screen.view, u"location.href = '%1'"_s.arg(privateServer.url("/private").toString()));
    QVERIFY(screen.rebuiltTimes(2));
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(screen.view, "document.body ? document.body.innerText : ''")
                                 .toString()
                                 .contains(shown),
                             15000);
    QCOMPARE(signIn.labels.size(), answers.size());
    for (int index = 0; index < signIn.requestsWhileOpen.size(); ++index)
        QCOMPARE(signIn.requestsWhileOpen[index], index + 1);
    const QString headings = signIn.labels.constFirst().join(" | ");
    QVERIFY2(headings.contains(u"localhost:%1 asks you to sign in"_s.arg(privateServer.port())),
             qPrintable(headings));
    // The realm as the server's own words, its markup shown as text.
    QVERIFY2(headings.contains(u"The server says: \u201cStaff <b>area</b>\u201d"_s),
             qPrintable(headings));
}

// A proxy that asks for a password: the dialog names it; while it is open the proxy has had
// one request; with the password the page comes through it.
void EngineSignIn::proxySignInPrompt()
{
    ShownScreen screen(component, server.url("/index.html"));
    openBrowserPage(screen);
    SignInAnswers signIn({"ann:right"}, [&] { return askingProxy->requests; });
    // The engine names the proxy by its host; the program knows its port.
    const QString proxyName = u"127.0.0.1:%1"_s.arg(askingProxy->port());
    component.signIns().proxySignIns()->setKnownServers({proxyName});
    QUrl intranet = server.url("/page2.html");
    intranet.setHost("intranet.test");
    server.route("/to-intranet",
                 HttpResponse{302, "text/html", {{"Location", intranet.toEncoded()}}, {}});
    evaluate(screen.view, u"location.href = '%1'"_s.arg(server.url("/to-intranet").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().host(), "intranet.test", 15000);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(screen.view, "document.body ? document.body.innerText : ''")
                                 .toString()
                                 .contains("Second page"),
                             15000);
    QCOMPARE(signIn.requestsWhileOpen, QList<int>{1});
    QCOMPARE(signIn.labels.constFirst().constFirst(),
             u"The proxy %1 asks you to sign in."_s.arg(proxyName));
    // For the run, the update's fetches through the proxy sign in with it too.
    const auto given =
        component.signIns().proxySignIns()->forProxy(u"127.0.0.1"_s, u"Company proxy"_s);
    QVERIFY(given);
    QCOMPARE(given->user + u':' + given->password, u"ann:right"_s);
}

// A page of many frames and images whose server (or the proxy before it) asks for a password:
// one question, whose answer signs in every request that waited on it; a wrong password asks
// once more.
void EngineSignIn::oneQuestionForEveryRequestThatWaits_data()
{
    QTest::addColumn<bool>("proxy");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("a site's frames") << false << QStringList{"ann:right"};
    QTest::newRow("a site's frames, a wrong password first")
        << false << QStringList{"ann:wrong", "ann:right"};
    QTest::newRow("frames and images behind a proxy") << true << QStringList{"ann:again"};
}

void EngineSignIn::oneQuestionForEveryRequestThatWaits()
{
    QFETCH(bool, proxy);
    QFETCH(QStringList, answers);
    TestHttpsServer privateServer(certificates.serverCertificate, certificates.serverKey);
    QVERIFY(privateServer.listen());
    TestHttpsServer &asking = proxy ? server : privateServer;
    int refused = 0;
    asking.route("/private", [&refused, proxy](const HttpRequest &request) {
        if (proxy ||
            request.headers.value("authorization") == "Basic " + QByteArray("ann:right").toBase64())
            return HttpResponse{200, "text/html", {}, "<h1>Welcome, Ann</h1>"};
        ++refused;
        return HttpResponse{
            401, "text/html", {{"WWW-Authenticate", "Basic realm=\"Staff\""}}, "<h1>Private</h1>"};
    });
    QByteArray page = "<!DOCTYPE html><title>Frames</title>";
    for (int frame = 0; frame < 4; ++frame)
        page += "<iframe id=\"f" + QByteArray::number(frame) +
                "\" src=\"/private?frame=" + QByteArray::number(frame) + "\"></iframe>";
    if (proxy)
        for (int image = 0; image < 4; ++image)
            page += "<img src=\"/private?image=" + QByteArray::number(image) + "\">";
    asking.route("/frames.html", HttpResponse{200, "text/html", {}, page});
    // The page itself goes past the proxy; its frames and images, of a host only the proxy
    // knows, through it, in a realm the engine has no password for yet.
    QUrl framed = asking.url("/frames.html");
    if (proxy) {
        framed.setHost("intranet.test");
        asking.route(
            "/proxied.html",
            HttpResponse{200,
                         "text/html",
                         {},
                         page.replace("src=\"/", "src=\"https://intranet.test:" +
                                                     QByteArray::number(server.port()) + "/")});
        askingProxy->askFor("ann:again", "Company proxy, again");
    }
    const auto restore = qScopeGuard([this] { askingProxy->askFor("ann:right", "Company proxy"); });
    const QUrl address = proxy ? asking.url("/proxied.html") : framed;
    ShownScreen screen(component, asking.url("/index.html"));
    openBrowserPage(screen);
    SignInAnswers signIn(answers, [&] { return refused + askingProxy->requests; });
    evaluate(screen.view, u"location.href = '%1'"_s.arg(address.toString()));
    // Each frame reached the server signed in: past the proxy, or with the site's password.
    const QByteArray signedIn = "Basic " + QByteArray("ann:right").toBase64();
    const auto framesSignedIn = [&] {
        for (int frame = 0; frame < 4; ++frame) {
            bool reached = false;
            for (const HttpRequest &request : asking.requestsFor(u"/private"_s))
                reached |= request.target.query() == u"frame=%1"_s.arg(frame) &&
                           (proxy || request.headers.value("authorization") == signedIn);
            if (!reached)
                return false;
        }
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(framesSignedIn(), 20000);
    QTest::qWait(1000); // a late question would have come by now
    QCOMPARE(signIn.labels.size(), answers.size());
    if (proxy)
        QVERIFY(askingProxy->tunnelsAsked.contains(u"intranet.test:%1"_s.arg(server.port())));
}

ENGINE_TEST_MAIN(EngineSignIn)
#include "tst_enginesignin.moc"
