// Zoom per site on the real engine: the keys, the wheel, kept for the next run and other views.
#include "EngineBrowserFixture.h"

class EngineZoom : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void zoomIsKeptPerSite();
};

// A zoom stays with its site for the run: another site shows at its own, and coming back
// shows the zoom again. Ctrl+wheel zooms in the same steps.
void EngineZoom::zoomIsKeptPerSite()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    QWebEngineView *view = screen.view;
    QWindow *window = screen.page.windowHandle();
    QTest::keyClick(window, Qt::Key_Equal, Qt::ControlModifier);
    QVERIFY(zoomedTo(view, 1.1));

    // Another site, through a redirect (a page's own navigation to another site would be the
    // user's, for the system's browser).
    QUrl elsewhere = server.url("/page2.html");
    elsewhere.setHost("127.0.0.1");
    server.route("/elsewhere",
                 HttpResponse{302, "text/html", {{"Location", elsewhere.toEncoded()}}, {}});
    evaluate(view, u"location.href = '%1'"_s.arg(server.url("/elsewhere").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(view->url().host(), "127.0.0.1", 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!view->page()->isLoading(), 15000);
    QVERIFY(zoomedTo(view, 1.0));
    QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(zoomedTo(view, 0.8));

    screen.page.handleBackPressed();
    QTRY_COMPARE_WITH_TIMEOUT(view->url().host(), "localhost", 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!view->page()->isLoading(), 15000);
    QVERIFY(zoomedTo(view, 1.1));
    // The wheel, one notch up with Ctrl, over the page.
    QWidget *pageWidget = view->focusProxy();
    QVERIFY(pageWidget);
    const QPointF middle = QRectF(pageWidget->rect()).center();
    QWheelEvent wheel(middle, pageWidget->mapToGlobal(middle), {}, {0, 120}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(pageWidget, &wheel);
    QVERIFY(zoomedTo(view, 1.25));

    QTest::keyClick(window, Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(view->url().host(), "127.0.0.1", 15000);
    QVERIFY(zoomedTo(view, 0.8));

    // Kept for the next run, and for the other views of this one.
    const ZoomLevels kept = ZoomLevels::fromJson(StateFile(StateFile::pathFor("zoom.json")).read());
    QCOMPARE(kept.factorFor("localhost"), 1.25);
    QCOMPARE(kept.factorFor("127.0.0.1"), 0.8);
    ShownScreen another(component, server.url("/browser.html"));
    QVERIFY(another.rebuiltTimes(1));
    QVERIFY(zoomedTo(another.view, 1.25));
}

ENGINE_TEST_MAIN(EngineZoom)
#include "tst_enginezoom.moc"
