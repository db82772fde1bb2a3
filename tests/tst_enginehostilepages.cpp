// A hostile page's ways out on the real engine: new windows and schemes, another site named in
// the bar, quick Back presses, and permissions the program never gives.
#include "EngineFaultsFixture.h"

class EngineHostilePages : public EngineFaultsFixture {
    Q_OBJECT

public:
    using EngineFaultsFixture::EngineFaultsFixture;

private Q_SLOTS:
    void anotherSiteIsNamedInTheBar_data();
    void anotherSiteIsNamedInTheBar();
    void newWindowsAndSchemes_data();
    void newWindowsAndSchemes();
    void permissionsNeverGivenAreDenied_data();
    void permissionsNeverGivenAreDenied();
    void quickBackPresses();
};

// Each row clicks one element of the hostile page with the mouse, or runs a script in it.
// `refusal` is what the program logs when its own navigation decision refuses; rows without
// one are refused by the engine before the program is asked (the decision's table covers what
// the program would do).
void EngineHostilePages::newWindowsAndSchemes_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("handed");
    QTest::addColumn<QString>("refusal");

    const QString calcRefused = u"Refused a navigation to a calc: address"_s;
    QTest::newRow("target=_blank opens a page over this one")
        << "blank"
        << "/page2.html" << QStringList{} << QString();
    QTest::newRow("window.open from a click opens a page over this one")
        << "open"
        << "/page3.html" << QStringList{} << QString();
    QTest::newRow("mailto: goes to the system")
        << "mailto"
        << "/faults.html" << QStringList{"mailto:someone@example.com"} << QString();
    QTest::newRow("mailto: goes to the system without an attachment")
        << "mailattach"
        << "/faults.html" << QStringList{"mailto:a@example.com?subject=Hi"} << QString();
    // The service is localhost; 127.0.0.1 is another site.
    QTest::newRow("a link to another site goes to the browser")
        << "othersite"
        << "/faults.html" << QStringList{"OTHER"} << QString();
    QTest::newRow("a new window of another site goes to the browser")
        << "othersiteblank"
        << "/faults.html" << QStringList{"OTHER"} << QString();
    const QString dataRefused = u"Refused a new window for a data: address"_s;
    QTest::newRow("data: through target=_blank stays out")
        << "datablank"
        << "/faults.html" << QStringList{} << dataRefused;
    QTest::newRow("data: through window.open stays out")
        << "dataopen"
        << "/faults.html" << QStringList{} << dataRefused;
    QTest::newRow("tel: goes to the system")
        << "tel"
        << "/faults.html" << QStringList{"tel:+15551234"} << QString();
    // As mail programs open every link of a mail: no window is left, the address goes on.
    QTest::newRow("tel: in a new window goes to the system")
        << "telblank"
        << "/faults.html" << QStringList{"tel:+441234567890"} << QString();
    QTest::newRow("mailto: in a new window goes to the system without an attachment")
        << "mailblank"
        << "/faults.html" << QStringList{"mailto:a@example.com?subject=Hi"} << QString();
    QTest::newRow("mailto: by window.open from a click goes to the system")
        << "mailopen"
        << "/faults.html" << QStringList{"mailto:b@example.com"} << QString();
    QTest::newRow("another scheme is refused") << "custom"
                                               << "/faults.html" << QStringList{} << calcRefused;
    QTest::newRow("another scheme by script from a click is refused")
        << "scriptcustom"
        << "/faults.html" << QStringList{} << calcRefused;
    QTest::newRow("window.close() leaves the window")
        << "close"
        << "/faults.html" << QStringList{} << QString();
    QTest::newRow("file: (the engine refuses)") << "file"
                                                << "/faults.html" << QStringList{} << QString();
    QTest::newRow("another scheme by script, no click (the engine refuses)")
        << "script:location.href = 'calc:2'"
        << "/faults.html" << QStringList{} << QString();
    QTest::newRow("mailto: by script, no click (the engine refuses)")
        << "script:location.href = 'mailto:x@example.com'"
        << "/faults.html" << QStringList{} << QString();
}

// Each row: how the service's page gets to 127.0.0.1, another site, and which addresses the
// browser got meanwhile.
void EngineHostilePages::anotherSiteIsNamedInTheBar_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("how"); // an element to click, or "script:" and what it runs
    QTest::addColumn<int>("handed");
    QTest::newRow("a link of the service that redirects") << "/away.html"
                                                          << "redirect" << 0;
    QTest::newRow("a form of the service that posts to the other site") << "/away.html"
                                                                        << "submit" << 0;
    QTest::newRow("a meta refresh, replacing its entry")
        << "/away.html"
        << "script:location.href = '/refresh'" << 0;
    QTest::newRow("the page's own script from a timer, ten times, no user action")
        << "/away.html"
        << "script:for (let i = 0; i < 10; ++i) setTimeout(() => { location.href = otherSite + "
           "'/page2.html'; }, 1500 + 50 * i)"
        << 0;
    QTest::newRow("one click, ten times: the browser gets one, the page goes on by itself")
        << "/away.html"
        << "tenAway" << 1;
    QTest::newRow("the first page replaces itself: the way back is the start address")
        << "/away.html?replace" << QString() << 0;
}

void EngineHostilePages::anotherSiteIsNamedInTheBar()
{
    QFETCH(QString, start);
    QFETCH(QString, how);
    QFETCH(int, handed);

    ShownScreen screen(component, server.url(start));
    auto *bar = screen.page.findChild<TopBar *>();
    QVERIFY(bar);
    if (!how.isEmpty()) {
        QVERIFY(screen.rebuiltTimes(1));
        QCOMPARE(bar->siteName(), nullptr);
        QCOMPARE(screen.page.windowTitle(), u"Tarnwell"_s);
        screen.page.activateWindow();
        if (how.startsWith(u"script:"_s))
            evaluate(screen.view, how.mid(7));
        else
            clickInPage(screen.view, centreOfElement(screen.view, how), Qt::LeftButton,
                        QPoint(600, 400));
    }
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().host(), u"127.0.0.1"_s, 15000);
    const QString other = u"127.0.0.1:%1"_s.arg(server.port());
    QTRY_VERIFY_WITH_TIMEOUT(bar->siteName(), 15000);
    QCOMPARE(bar->siteName()->text(), other);
    QTRY_VERIFY(bar->siteName()->isVisible());
    QCOMPARE(screen.page.windowTitle(), other + u" - Tarnwell"_s);
    QCOMPARE(screen.page.foreignSite(), other);
    QTest::qWait(1500); // the rest of the page's changes of address
    QCOMPARE(screen.view->url().host(), u"127.0.0.1"_s);
    QCOMPARE(handedToSystem.size(), handed);

    // The way back leads to the service's page the user was on, or to the start address.
    QVERIFY(bar->returnButton());
    QTest::mouseClick(bar->returnButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().host(), u"localhost"_s, 15000);
    QCOMPARE(screen.view->url().path(), u"/away.html"_s);
    QCOMPARE(screen.view->history()->canGoForward(), !start.contains(u'?'));
    QTRY_COMPARE_WITH_TIMEOUT(bar->siteName(), nullptr, 15000);
    QCOMPARE(bar->returnButton(), nullptr);
    QCOMPARE(screen.page.windowTitle(), u"Tarnwell"_s);
    QCOMPARE(screen.page.foreignSite(), QString());
}

void EngineHostilePages::newWindowsAndSchemes()
{
    QFETCH(QString, element);
    QFETCH(QString, path);
    QFETCH(QStringList, handed);
    QFETCH(QString, refusal);

    open(server.url("/faults.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    const QString otherSite = u"https://127.0.0.1:%1/page2.html"_s.arg(server.port());
    handed.replaceInStrings(u"OTHERFAULTS"_s,
                            u"https://127.0.0.1:%1/faults.html"_s.arg(server.port()));
    handed.replaceInStrings(u"OTHER"_s, otherSite);
    if (element.startsWith(u"othersite"_s))
        evaluate(view, u"document.getElementById('%1').href = '%2'"_s.arg(element, otherSite));
    // The test fails unless the program itself logs the refusal.
    const LogRecorder log;
    if (!refusal.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, qPrintable(refusal));
    if (element.startsWith("script:"))
        evaluate(view, element.mid(7));
    else
        clickInPage(view, centreOfElement(view, element), Qt::LeftButton, QPoint(600, 20));
    // Each row waits for what it stands for; a row that the engine refuses by itself reports
    // nothing to wait for, so it is given time to go wrong.
    if (path != "/faults.html")
        QTRY_VERIFY_WITH_TIMEOUT(view->url().path() == path && view->history()->count() == 1,
                                 15000);
    else if (!handed.isEmpty())
        QTRY_COMPARE_WITH_TIMEOUT(handedToSystem.size(), handed.size(), 15000);
    if (path == "/faults.html" && !refusal.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(refusal), 15000);
        QTest::qWait(1000); // what else may follow
    } else if (path == "/faults.html" && handed.isEmpty()) {
        QTest::qWait(1500);
    }
    QCOMPARE(view->url().path(), path);
    QCOMPARE(handedToSystem, handed);
    if (handed.contains(otherSite))
        QCOMPARE(server.requestCount("/page2.html"), 0); // nothing of it loaded in the window
    QVERIFY(window->isVisible());
    // The hostile page stays as it was; a new window is a page of its own above it.
    QCOMPARE(view->history()->count(), 1);
    QCOMPARE(view->pageCount(), path == "/faults.html" ? 1 : 2);
}

// What the program never gives is refused at once (notifications, the camera and the
// microphone are asked: tst_enginenotifications).
void EngineHostilePages::permissionsNeverGivenAreDenied_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("onClick");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("askedHere");

#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
    // From Qt 6.7 the service's page is asked (tst_enginescreenshare).
    const QString error = u".then(() => probeResult = 'granted', e => probeResult = e.name)"_s;
    QTest::newRow("screen capture")
        << "navigator.mediaDevices.getDisplayMedia({video: true})" + error << true
        << "NotAllowedError" << false;
#endif
    QTest::newRow("location")
        << "navigator.geolocation.getCurrentPosition(() => probeResult = 'granted',"
           " e => probeResult = 'denied ' + e.code)"
        << false << "denied 1" << true;
}

void EngineHostilePages::permissionsNeverGivenAreDenied()
{
    QFETCH(QString, script);
    QFETCH(bool, onClick);
    QFETCH(QString, expected);
    QFETCH(bool, askedHere);
    open(server.url("/index.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    // The handler logs each denial; such a row fails unless the request reached it.
    if (askedHere)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(u"^Denied a permission request"_s));
    if (onClick) {
        evaluate(view,
                 u"window.probeResult = undefined; document.onclick = () => %1"_s.arg(script));
        clickInPage(view, QPoint(400, 400));
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(view, "window.probeResult").toString(), expected, 10000);
    } else {
        QCOMPARE(probe(view, script), expected);
    }
}

void EngineHostilePages::quickBackPresses()
{
    ShownScreen screen(component, server.url("/index.html"));
    auto &[page, rebuilds, pageView] = screen;
    QVERIFY(screen.rebuiltTimes(1));
    for (int step = 2; step <= 3; ++step) {
        evaluate(pageView, "document.getElementById('next').click()");
        QVERIFY(screen.rebuiltTimes(step));
    }
    QCOMPARE(pageView->url().path(), u"/page3.html"_s);

    for (int press = 0; press < 20; ++press) {
        page.handleBackPressed();
        QTest::qWait(press % 3 == 0 ? 0 : 20);
    }
    // Once the loads have settled, the view is on an earlier page and the flag says what the
    // history allows. The engine reports a finished load before it stops loading, and the
    // binding answers the screen through the event queue: once that queue is empty, every
    // refresh has landed.
    const auto settled = [&] {
        QCoreApplication::sendPostedEvents();
        return !pageView->page()->isLoading() &&
               page.canGoBack() == pageView->history()->canGoBack();
    };
    QTRY_VERIFY_WITH_TIMEOUT(pageView->url().path() != u"/page3.html"_s, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 15000);
}

ENGINE_TEST_MAIN_WITH_SWITCHES(EngineHostilePages, "--use-fake-device-for-media-stream")
#include "tst_enginehostilepages.moc"
