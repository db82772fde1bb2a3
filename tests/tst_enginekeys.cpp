// The browser's keys in the main window, on the real engine in a real window: wherever the
// focus is, the ones the page takes, after a crash recovery, and Back from an error page.
#include "EngineBrowserFixture.h"

class EngineKeys : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void keys_data();
    void keys();
    void keysThePageTakesStayThePages();
    void focusAndKeysAfterACrashRecovery();
    void backKeyLeavesAnErrorPage();
};

// Each key wherever the focus is: "reload" (the page is requested again), "back"/"forward"
// (the path shown), "zoom N" (the page's own devicePixelRatio), "find" (the find box opens),
// "print" (the print dialog opens).
void EngineKeys::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("outcome");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    for (const QString focus : {"page", "bar", "nowhere"}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, focus %s", name, qPrintable(focus)) << focus;
        };
        row("F5") << int(Qt::Key_F5) << none << "reload";
        row("Ctrl+R") << int(Qt::Key_R) << ctrl << "reload";
        row("Alt+Left") << int(Qt::Key_Left) << alt << "back /index.html";
        row("Alt+Right") << int(Qt::Key_Right) << alt << "forward /page3.html";
        row("Ctrl+plus") << int(Qt::Key_Plus) << (ctrl | Qt::ShiftModifier) << "zoom 1.1";
        row("Ctrl+=") << int(Qt::Key_Equal) << ctrl << "zoom 1.1";
        row("Ctrl+minus") << int(Qt::Key_Minus) << ctrl << "zoom 0.9";
        row("Ctrl+F") << int(Qt::Key_F) << ctrl << "find";
        row("Ctrl+P") << int(Qt::Key_P) << ctrl << "print";
    }
    QTest::newRow("Ctrl+0 after zooming in") << "page" << int(Qt::Key_0) << ctrl << "zoom 1";
}

void EngineKeys::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, outcome);

    ShownScreen screen(component, server.url("/index.html"));
    openInTheMiddleOfAHistory(screen);
    QWebEngineView *view = screen.view;
    if (QTest::currentDataTag() == QByteArray("Ctrl+0 after zooming in"))
        view->setZoomFactor(1.5);
    const int requestsBefore = server.requestCount("/page2.html");
    placeFocus(screen, focus);

    QTest::keyClick(screen.page.windowHandle(), Qt::Key(key), modifiers);

    const QStringList expected = outcome.split(' ');
    if (expected[0] == "reload") {
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/page2.html"), requestsBefore + 1, 15000);
        QVERIFY(screen.rebuiltTimes(5));
        QTRY_VERIFY(focusInPage(view)); // typing goes to the page after a reload
    } else if (expected[0] == "back" || expected[0] == "forward") {
        QTRY_COMPARE_WITH_TIMEOUT(view->url().path(), expected[1], 15000);
    } else if (expected[0] == "zoom") {
        const double factor = expected[1].toDouble();
        QTRY_COMPARE(view->zoomFactor(), factor);
        QVERIFY(zoomedTo(view, factor));
    } else if (expected[0] == "find") {
        QTRY_VERIFY(findBox(view) && findBox(view)->isVisible());
    } else if (expected[0] == "print") {
        QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
        printDialog()->reject();
    }
}

// A web application with keys of its own keeps them: what it prevents, the window leaves.
void EngineKeys::keysThePageTakesStayThePages()
{
    ShownScreen screen(component, server.url("/browser.html"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(screen.view, "window.takeKeys = ['Control+f', 'F5', 'Control+=']");
    placeFocus(screen, "page");

    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F5);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Equal, Qt::ControlModifier);
    QTRY_COMPARE(evaluate(screen.view, "window.keysSeen.join(' ')").toString(),
                 "Control+f F5 Control+=");
    QTest::qWait(1000);
    QVERIFY(!findBox(screen.view) || !findBox(screen.view)->isVisible());
    QCOMPARE(server.requestCount("/browser.html"), 1);
    QCOMPARE(screen.view->zoomFactor(), 1.0);

    // Keys the page only looks at are still the window's.
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Minus, Qt::ControlModifier);
    QTRY_COMPARE(screen.view->zoomFactor(), 0.9);
}

// After the renderer crashed and the page came back by itself, typing goes into the page and
// F5 still reloads.
void EngineKeys::focusAndKeysAfterACrashRecovery()
{
    ShownScreen screen(component, server.url("/browser.html"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    QTRY_VERIFY(focusInPage(screen.view)); // after start-up
    const qint64 pid = screen.view->page()->renderProcessPid();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/browser.html"), 2, 15000);
    QVERIFY(screen.rebuiltTimes(2));
    QTRY_VERIFY(focusInPage(screen.view));

    evaluate(screen.view, "document.getElementById('field').focus()");
    for (const Qt::Key key : {Qt::Key_T, Qt::Key_Y, Qt::Key_P, Qt::Key_E, Qt::Key_D})
        QTest::keyClick(screen.page.windowHandle(), key);
    QTRY_COMPARE(evaluate(screen.view, "document.getElementById('field').value").toString(),
                 "typed");
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/browser.html"), 3, 15000);
}

// An error page shows no back button; Alt+Left asks the history itself and goes back.
void EngineKeys::backKeyLeavesAnErrorPage()
{
    ShownScreen screen(component, server.url("/index.html"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    RefusingPort refused;
    evaluate(screen.view, u"location.href = 'https://localhost:%1/'"_s.arg(refused.port()));
    QVERIFY(screen.rebuiltTimes(2));
    QVERIFY(!screen.page.canGoBack());
    placeFocus(screen, "nowhere");
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), "/index.html", 15000);
}

ENGINE_TEST_MAIN(EngineKeys)
#include "tst_enginekeys.moc"
