// Full screen on the real engine: a page's request, and the ways out of it.
#include "EngineBrowserFixture.h"

// Each data row takes a page into full screen with a click, checks the toolbar and the notice,
// then leaves by key or by script. The window state recorded before the click is the measure for
// the state after leaving. The rows vary the window's start state, the way out and whether the
// page itself or a frame in it asks.
class EngineFullScreen : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void fullScreen_data();
    void fullScreen();
};

void EngineFullScreen::fullScreen_data()
{
    QTest::addColumn<QString>("page"); // the page asks with a click on its element "full";
                                       // a framed page with a click into its frame
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QString>("leave"); // "Esc" or "script" (the page's exitFullscreen())
    QTest::addColumn<QString>("named"); // the host the notice names
    QTest::newRow("normal window, Esc") << "/browser.html" << false << "Esc"
                                        << "localhost";
    QTest::newRow("maximised window, Esc") << "/browser.html" << true << "Esc"
                                           << "localhost";
    QTest::newRow("normal window, the page leaves") << "/browser.html" << false << "script"
                                                    << "localhost";
    QTest::newRow("a frame of another site") << "/framed.html" << false << "Esc"
                                             << "127.0.0.1";
}

void EngineFullScreen::fullScreen()
{
    QFETCH(QString, page);
    QFETCH(bool, maximised);
    QFETCH(QString, leave);
    QFETCH(QString, named);
    const bool framed = page == u"/framed.html"_s;
    QUrl address = server.url(page);
    if (framed)
        address.setQuery(u"act=fullscreen"_s);
    ShownScreen screen(component, address);
    if (maximised)
        screen.page.showMaximized();
    openBrowserPage(screen);
    // Recorded once the page is open and any maximising has been asked for, so that a maximised
    // window has to come back maximised, not normal.
    const Qt::WindowStates before = screen.page.windowState();
    QCOMPARE(bool(before & Qt::WindowMaximized), maximised);
    auto *bar = screen.page.findChild<QToolBar *>();
    QVERIFY(bar && bar->isVisible());

    if (framed) {
        // The click lands in the frame, so it waits until the frame's document has been requested.
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/frame.html"), 1, 15000);
        clickElement(screen, "frame");
    } else {
        // Cleared first, so that a value left from earlier cannot satisfy the wait below. Until
        // the page sets it again, String() gives "undefined".
        evaluate(screen.view, "window.probeResult = undefined");
        clickElement(screen, "full");
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                                  "full screen", 10000);
    }
    QTRY_VERIFY(screen.page.isFullScreen());
    QVERIFY(!bar->isVisible());
    // A notice over the page names the site and the way out, and goes after a few seconds.
    const auto notice = [&]() -> QLabel * {
        // Hidden labels are skipped, so null means that no notice is showing, whether its label is
        // gone or only hidden.
        for (QLabel *label : screen.view->findChildren<QLabel *>())
            if (label->isVisible() && label->text().contains(u"Press Esc"_s))
                return label;
        return nullptr;
    };
    QTRY_VERIFY(notice());
    QCOMPARE(notice()->text(),
             u"%1:%2 is now full screen\nPress Esc to leave full screen"_s.arg(named).arg(
                 server.port()));
    QVERIFY(screen.view->rect().contains(notice()->geometry()));
    // Only this row waits for the notice to go by itself; the others leave without waiting for
    // that.
    if (QTest::currentDataTag() == QByteArray("normal window, Esc"))
        QTRY_COMPARE_WITH_TIMEOUT(notice(), nullptr, FullScreenMode::noticeMs + 2000);

    if (leave == "Esc")
        QTest::keyClick(screen.page.windowHandle(), Qt::Key_Escape);
    else
        evaluate(screen.view, "document.exitFullscreen()");
    // Leaving takes effect some time after the key or the script, so the state and the bar are
    // compared only after this wait.
    QTRY_VERIFY_WITH_TIMEOUT(!screen.page.isFullScreen(), 10000);
    QCOMPARE(screen.page.windowState(), before);
    QVERIFY(bar->isVisible());
    // The document has to have left full screen too, not just the window; String() turns its null
    // element into "null".
    QTRY_COMPARE(evaluate(screen.view, "String(document.fullscreenElement)").toString(), "null");
}

ENGINE_TEST_MAIN(EngineFullScreen)
#include "tst_enginefullscreen.moc"
