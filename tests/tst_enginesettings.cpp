// What the web view's settings mean in a page on the live engine, probed by script.
#include "support/EngineTestMain.h"
#include "support/Notifications.h"
#include "support/PageScript.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebView.h"
#include "webengine/EngineWebViewComponent.h"

#include <QMenu>
#include <QSignalSpy>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace {

// Half a second of silence as a WAV file.
QByteArray silentWave()
{
    // 4000 samples at 8000 per second last half a second; at two bytes each they make 8000 bytes
    // of data.
    const quint32 samples = 4000;
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian unless told otherwise.
    // The tags go through writeRawData because streaming a char pointer would put a length in
    // front of the text.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The size of all that follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for
    // the data chunk's header, then the samples, 8036 in total.
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    // A 16-byte format chunk: PCM, one channel, 8000 samples and so 16000 bytes per second, 2
    // bytes per sample frame, 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    // This bypasses the stream, whose position stays at the end of the header, so nothing may be
    // written through it afterwards.
    wave.append(QByteArray(samples * 2, '\0'));
    return wave;
}

} // namespace

// Server and component serve the whole run, while window, view and recorder are renewed for each
// test. Tests that count requests therefore clear the server's list first.
class EngineSettings : public QObject {
    Q_OBJECT

public:
    explicit EngineSettings(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    // The view pointer is not reset here; it is good again only once init() has assigned it.
    void cleanup() { window.reset(); }
    void probes_data();
    void probes();
    void cacheIsUsed();
    void crossSiteCookiesAreAccepted();
    void backgroundIsOpaque();
    void contextMenuHasNoDeveloperTools();

private:
    // The leading colons pick the free function; without them the name would find this member.
    QString probe(const QString &script) { return ::probe(view, script); }

    TestHttpsServer server;
    EngineWebViewComponent component;
    // Declared after the component so that it is destroyed before it, should a window be left at
    // the end.
    std::optional<QWidget> window;
    EngineWebView *view = nullptr;
    NotificationRecorder recorder;
};

void EngineSettings::initTestCase()
{
    QVERIFY(server.listen());
    // Served from the page's own origin, so that a refusal to play comes from the autoplay rule
    // and not from a failed load.
    server.route("/tone.wav", HttpResponse{200, "audio/wav", {}, silentWave()});
    server.route("/cached.txt",
                 HttpResponse{200, "text/plain", {{"Cache-Control", "max-age=3600"}}, "cached"});
    // Browsers take SameSite=None only together with Secure, and without it would withhold the
    // cookie from a frame of another site.
    server.route("/set-cookie",
                 HttpResponse{200,
                              "text/html",
                              {{"Set-Cookie", "crosssite=1; SameSite=None; Secure; Max-Age=600"}},
                              "<p>set</p>"});
}

// A fresh web view on the probe page for every test.
void EngineSettings::init()
{
    window.emplace();
    window->resize(800, 600);
    // Emptied before the new view gets its handlers, so that a "stop" from the previous test
    // cannot end the wait below early.
    recorder = NotificationRecorder();
    view = static_cast<EngineWebView *>(
        component.createWebView(&*window, server.url("/probe.html"), recorder.handlers()));
    view->resize(800, 600);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*window));
    QTRY_VERIFY_WITH_TIMEOUT(recorder.count("stop") > 0, 15000);
}

void EngineSettings::probes_data()
{
    // Each script leaves its answer in probeResult, at once or from a promise, and it is compared
    // as text.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    QTest::newRow("script in pages runs") << "probeResult = document.body.dataset.scripted"
                                          << "yes";
    QTest::newRow("window.open without a user action opens nothing")
        << "probeResult = String(window.open('/index.html'))"
        << "null";
    QTest::newRow("user agent is the engine's own")
        << "probeResult = navigator.userAgent" << QWebEngineProfile().httpUserAgent();
    QTest::newRow("media plays only after a gesture")
        << "new Audio('/tone.wav').play().then(() => probeResult = 'played',"
           " e => probeResult = e.name)"
        << "NotAllowedError";
    // The inner size includes a scroll bar and the client size does not, so a positive difference
    // means the bar takes up room.
    QTest::newRow("both scroll bars shown")
        << "probeResult = [innerWidth - document.documentElement.clientWidth > 0,"
           " innerHeight - document.documentElement.clientHeight > 0].join()"
        << "true,true";
    // The pixel ratio contains the page zoom as well as the screen's scale, so this row needs a
    // screen scaled at 1.
    QTest::newRow("page zoom 1.0, text at 100 per cent")
        << "probeResult = devicePixelRatio + ' ' + getComputedStyle(document.body).fontSize"
        << "1 16px";
    QTest::newRow("local storage kept")
        << "localStorage.setItem('probe', 'kept'); probeResult = localStorage.getItem('probe')"
        << "kept";
}

void EngineSettings::probes()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QCOMPARE(probe(script), expected);
    QVERIFY(!component.profile().isOffTheRecord());
    QCOMPARE(view->zoomFactor(), 1.0);
}

void EngineSettings::cacheIsUsed()
{
    server.clearRequests();
    // The second fetch starts only after the first has been answered, so the cache can serve it;
    // two parallel requests would prove nothing.
    QCOMPARE(probe("fetch('/cached.txt').then(() => fetch('/cached.txt'))"
                   ".then(r => r.text()).then(t => probeResult = t)"),
             u"cached"_s);
    QCOMPARE(server.requestCount("/cached.txt"), 1);
}

// The probe page is on localhost; a frame from 127.0.0.1 is another site. Its cookie is kept
// and sent back on the next request of that frame.
void EngineSettings::crossSiteCookiesAreAccepted()
{
    server.clearRequests();
    const QString otherSite = u"https://127.0.0.1:%1"_s.arg(server.port());
    // The second frame is created in the first one's load handler, so the cookie has arrived
    // before the request that should carry it.
    QCOMPARE(probe(u"const first = document.createElement('iframe');"
                   "first.onload = () => {"
                   "  const second = document.createElement('iframe');"
                   "  second.onload = () => probeResult = 'loaded';"
                   "  second.src = '%1/index.html'; document.body.append(second); };"
                   "first.src = '%1/set-cookie'; document.body.append(first);"_s.arg(otherSite)),
             u"loaded"_s);
    const QList<HttpRequest> echoed = server.requestsFor("/index.html");
    QCOMPARE(echoed.size(), 1);
    QCOMPARE(echoed.first().headers.value("cookie"), "crosssite=1");
}

void EngineSettings::backgroundIsOpaque()
{
    QCOMPARE(view->page()->backgroundColor().alpha(), 255);
    // The probe page's own background is transparent; what shows through is the view's.
    QTRY_VERIFY_WITH_TIMEOUT(!view->grab().isNull(), 5000);
    const QImage shown = view->grab().toImage();
    // Building a QColor from a pixel value drops its alpha, which is why opacity is checked
    // separately above.
    QCOMPARE(QColor(shown.pixel(100, 100)), QColor(Qt::white));
}

void EngineSettings::contextMenuHasNoDeveloperTools()
{
    QVERIFY(view->contextMenuPolicy() != Qt::NoContextMenu &&
            view->contextMenuPolicy() != Qt::PreventContextMenu);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    clickInPage(view, QPoint(200, 200), Qt::RightButton);

    QMenu *menu = nullptr;
    // The lambda runs again on each try while events are processed, and leaves the visible menu it
    // found in the outer variable.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            const auto widgets = QApplication::topLevelWidgets();
            for (QWidget *widget : widgets)
                if (auto *candidate = qobject_cast<QMenu *>(widget);
                    candidate && candidate->isVisible())
                    menu = candidate;
            return menu != nullptr;
        }(),
        10000);
    // An empty menu would pass the checks for missing entries below without showing anything.
    QVERIFY(!menu->actions().isEmpty());
    QVERIFY(!menu->actions().contains(view->pageAction(QWebEnginePage::InspectElement)));
    QVERIFY(!menu->actions().contains(view->pageAction(QWebEnginePage::ViewSource)));
    for (const QAction *action : menu->actions())
        QVERIFY2(!action->text().contains("Inspect"), qPrintable(action->text()));
    menu->close();
    QCOMPARE(view->page()->devToolsPage(), nullptr);
}

ENGINE_TEST_MAIN(EngineSettings)
#include "tst_enginesettings.moc"
