/*
 * Adds a download route to the test server and brings a shown screen to a known start: a place in
 * its history, then a place for the keyboard focus. A failed check leaves only the helper it
 * stands in, so the calling test runs on.
 */
#include "EngineBrowserFixture.h"

void EngineBrowserFixture::initTestCase()
{
    server.route("/attachment", &TestHttpsServer::attachment);
}

void EngineBrowserFixture::openInTheMiddleOfAHistory(ShownScreen &screen)
{
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    // Entries of the page's own, so that no row waits for three loads; one at a time, as Qt 6.8
    // tells two of one script as one move.
    evaluate(screen.view, "history.pushState(null, '', '/page2.html')");
    QVERIFY(screen.rebuiltTimes(2));
    evaluate(screen.view, "history.pushState(null, '', '/page3.html')");
    QVERIFY(screen.rebuiltTimes(3));
    screen.page.handleBackPressed();
    // The counts run on: 1 for the load, 2 and 3 for the pushed entries, 4 for the step back.
    QVERIFY(screen.rebuiltTimes(4));
    QCOMPARE(screen.view->url().path(), "/page2.html");
    QVERIFY(screen.page.canGoBack());
    QVERIFY(screen.view->history()->canGoForward());
}

void EngineBrowserFixture::placeFocus(ShownScreen &screen, const QString &where)
{
    if (where == "page") {
        clickInPage(screen.view, QPoint(400, 400));
        QTRY_VERIFY(focusInPage(screen.view));
    } else if (where == "bar") {
        // F6 must land on the back button, so the history has to allow a step back.
        QTest::keyClick(screen.page.windowHandle(), Qt::Key_F6);
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName()
                                                 : QString(),
                     "Back");
    } else {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        QTRY_COMPARE(QApplication::focusWidget(), nullptr);
    }
}
