// How the engine's reports of main-frame loads reach the screen, measured on the real engine
// against the local HTTPS server.
#include "support/EngineTestMain.h"
#include "support/Notifications.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineLoadReport.h"
#include "webengine/EngineWebView.h"
#include "webengine/EngineWebViewComponent.h"

#include <QMetaEnum>
#include <QSignalSpy>
#include <QWebEngineHistory>

using namespace Qt::StringLiterals;

// Loads a table of addresses in a real web view and checks which notifications each one produces,
// and whether the engine's error page ends up on screen. Qt Test runs initTestCase() first, which
// starts both servers and registers the routes that the later loads depend on. Each row from
// notifications_data() then drives one run of notifications(), which turns the row's short address
// into a URL through resolve(), records what the view reports and finally reads the page's text. A
// separate test needs no page: it checks that the binding maps the engine's status and error
// domain values.
class EngineLoads : public QObject {
    Q_OBJECT

public:
    explicit EngineLoads(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
        , untrustedServer(environment.certificates.untrustedCertificate,
                          environment.certificates.untrustedKey)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void everyEngineReportIsMapped();
    void notifications_data();
    void notifications();

private:
    QUrl resolve(const QString &where) const;

    TestHttpsServer server;
    TestHttpsServer untrustedServer;
    EngineWebViewComponent component;
    RefusingPort refused;
};

void EngineLoads::initTestCase()
{
    // A failed check here makes Qt Test skip the test functions, so no row runs against a server
    // that is not listening.
    QVERIFY(server.listen());
    QVERIFY(untrustedServer.listen());
    QVERIFY(refused.port() > 0);
    server.route("/slow-image.png", HttpResponse{200, "image/png", {}, "x", 5000});
    server.route("/slow-page.html", HttpResponse{200, "text/html", {}, "<p>slow</p>", 5000});
    server.route("/not-found.html", HttpResponse{404, "text/html", {}, "<h1>No such page</h1>"});
    server.route("/server-error.html", HttpResponse{500, "text/html", {}, "<h1>Broken</h1>"});
    server.route("/no-content", HttpResponse{204, {}, {}, {}});
    server.route("/download.bin", HttpResponse{200,
                                               "application/octet-stream",
                                               {{"Content-Disposition", "attachment; name=a.bin"}},
                                               "data"});
    // This route uses a handler because dropAfterHalf has to be set on the response object after
    // its construction.
    server.route("/half.html", [](const HttpRequest &) {
        HttpResponse response{200, "text/html", {}, QByteArray(200000, 'a')};
        response.dropAfterHalf = true;
        return response;
    });
}

// An engine report that the binding does not know would be taken for an error; keep none so.
void EngineLoads::everyEngineReportIsMapped()
{
    const QMetaEnum statuses = QMetaEnum::fromType<QWebEngineLoadingInfo::LoadStatus>();
    const QMetaEnum domains = QMetaEnum::fromType<QWebEngineLoadingInfo::ErrorDomain>();
    // Walks the engine's own enums through the meta-object system, so a value added by a newer Qt
    // is covered without editing this test.
    for (int s = 0; s < statuses.keyCount(); ++s) {
        for (int d = 0; d < domains.keyCount(); ++d) {
            const auto status = QWebEngineLoadingInfo::LoadStatus(statuses.value(s));
            const auto domain = QWebEngineLoadingInfo::ErrorDomain(domains.value(d));
            QVERIFY2(loadStatusOf(status).has_value() && loadErrorDomainOf(domain).has_value(),
                     qPrintable(u"%1 in %2 is not mapped"_s.arg(statuses.key(s), domains.key(d))));
        }
    }
}

QUrl EngineLoads::resolve(const QString &where) const
{
    // The prefix is 10 characters long, so "untrusted:/index.html" becomes "/index.html" on the
    // second server. Whatever matches none of the special forms is taken as a path on the first
    // server.
    if (where.startsWith("untrusted:"))
        return untrustedServer.url(where.mid(10));
    if (where == "refused:")
        return QUrl(u"https://127.0.0.1:%1/"_s.arg(refused.port()));
    if (where.startsWith("https:"))
        return QUrl(where);
    return server.url(where);
}

void EngineLoads::notifications_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("expected");
    // Kept apart from the expected notifications because an error does not always bring the error
    // page: the connection dropped halfway expects "error" with false here.
    QTest::addColumn<bool>("errorPageShown");

    const QStringList stop{"stop"};
    const QStringList error{"error"};
    QTest::newRow("page") << "/index.html" << stop << false;
    // An HTTP error status that comes with a body is still a completed load, hence "stop" and not
    // "error".
    QTest::newRow("404 with the server's page") << "/not-found.html" << stop << false;
    QTest::newRow("500 with the server's page") << "/server-error.html" << stop << false;
    QTest::newRow("refused connection") << "refused:" << error << true;
    // The .invalid top-level domain is reserved and never resolves, so this row does not depend on
    // the outside network.
    QTest::newRow("unknown host") << "https://tarnwell-test.invalid/" << error << true;
    QTest::newRow("untrusted certificate") << "untrusted:/index.html" << error << true;
    // The part that arrived stays on screen, but the request of the main frame failed.
    QTest::newRow("connection dropped halfway") << "/half.html" << error << false;
    QTest::newRow("window.stop()") << "/stop.html" << stop << false;
    // The engine reports the page and the two navigations it starts as one load.
    QTest::newRow("navigation superseded by another") << "/superseded.html" << stop << false;
    QTest::newRow("204 answer") << "/no-content" << stop << false;
    QTest::newRow("download") << "/download.bin" << stop << false;
    QTest::newRow("failed image, script, stylesheet, frames") << "/broken.html" << stop << false;
}

void EngineLoads::notifications()
{
    QFETCH(QString, address);
    QFETCH(QStringList, expected);
    QFETCH(bool, errorPageShown);

    // Declared before the window so that it is destroyed after it.
    NotificationRecorder recorder;
    const QStringList &received = recorder.received;
    QWidget window;
    window.resize(800, 600);
    auto *view = static_cast<EngineWebView *>(
        component.createWebView(&window, resolve(address), recorder.handlers()));
    view->resize(800, 600);
    window.show();

    QTRY_COMPARE_WITH_TIMEOUT(received.size(), expected.size(), 15000);
    // Nothing more follows once the loads have settled, but the later tries of a failed load,
    // which fail again.
    QTest::qWait(1500);
    // Only the start of the list must match exactly. For a refused connection, "error", "error"
    // passes, while a second "stop" after a normal page fails in the loop below.
    QCOMPARE(received.mid(0, expected.size()), expected);
    for (const QString &later : received.mid(expected.size())) {
        QCOMPARE(expected.constLast(), u"error"_s);
        QCOMPARE(later, u"error"_s);
    }

    for (int code : recorder.errorCodes)
        QVERIFY(code != 0);
    for (const QString &description : recorder.errorDescriptions)
        QVERIFY(!description.isEmpty());

    QString text;
    bool answered = false;
    // The text arrives asynchronously, and an empty page gives an empty string, so a separate flag
    // tells that the callback has run. Both locals are captured by reference and are read only
    // after the wait below.
    view->page()->toPlainText([&](const QString &plain) {
        text = plain;
        answered = true;
    });
    QTRY_VERIFY(answered);
    // The engine's own error page names the network error; a served page never does.
    QCOMPARE(text.contains("ERR_"), errorPageShown);
}

// The moc file has to be included here because the Q_OBJECT class is defined in this source file
// and not in a header.
ENGINE_TEST_MAIN(EngineLoads)
#include "tst_engineloads.moc"
