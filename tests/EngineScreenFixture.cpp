/*
 * Serves a page that depends on the referrer and a download, and drives the shown screen by mouse
 * and keyboard. Tests open the opener page first, as the clicks look up their element in the page
 * shown.
 */
#include "EngineScreenFixture.h"

void EngineScreenFixture::initTestCase()
{
    QVERIFY(server.listen());
    // Answers only a request that names the page it came from, as servers that check the
    // origin of a request do.
    server.route("/needs-referrer", [](const HttpRequest &request) {
        // A request without the header reads as empty and is refused as well.
        if (!request.headers.value("referer").endsWith("/opener.html"))
            return HttpResponse{403, "text/html", {}, "<h1>Forbidden: unknown origin</h1>"};
        return HttpResponse{200, "text/html", {}, "<h1>Allowed</h1>"};
    });
    server.route("/attachment", &TestHttpsServer::attachment);
}

void EngineScreenFixture::openOpener(ShownScreen &screen, const QString &path)
{
    screen.page.activateWindow();
    QVERIFY(screen.rebuiltTimes(1));
    QCOMPARE(screen.view->url().path(), path);
}

void EngineScreenFixture::click(ShownScreen &screen, const QString &id)
{
    clickInPage(screen.view, centreOfElement(screen.view, id), Qt::LeftButton, QPoint(600, 400));
}

// Each round types one key and gives the page 300 ms to see it, so at most about 33 keys go out in
// 10 seconds. If the third is seen, 3 is returned; on a timeout the test is marked failed and the
// count still comes back.
int EngineScreenFixture::typeUntil(ShownScreen &screen, const std::function<bool()> &seen)
{
    int keys = 0;
    if (!QTest::qWaitFor(
            [&] {
                ++keys;
                QTest::keyClick(screen.page.windowHandle(), Qt::Key_B);
                return QTest::qWaitFor(seen, 300);
            },
            10000))
        QTest::qFail("No key reached the page", __FILE__, __LINE__);
    return keys;
}
