/*
 * Gives each test a fresh window and recorder on one shared server and component, and drives the
 * web view through real clicks and scripts. The helpers act on the view that open() made last, so
 * open() or sendOrder() comes first.
 */
#include "EngineFaultsFixture.h"

void EngineFaultsFixture::initTestCase()
{
    QVERIFY(server.listen());
    server.route("/plain.txt", HttpResponse{200, "text/plain", {}, "plain text"});
    server.route("/attachment", &TestHttpsServer::attachment);
    // The target comes from the query, decoded: /redirect?to=%2Fpage2.html answers with Location:
    // /page2.html.
    server.route("/redirect", [](const HttpRequest &request) {
        const QByteArray to =
            QUrlQuery(request.target).queryItemValue("to", QUrl::FullyDecoded).toUtf8();
        return HttpResponse{302, "text/html", {{"Location", to}}, {}};
    });
    server.route("/refresh", [this](const HttpRequest &) {
        const QByteArray to = u"https://127.0.0.1:%1/page2.html"_s.arg(server.port()).toUtf8();
        return HttpResponse{
            200, "text/html", {}, "<meta http-equiv=refresh content=\"0; url=" + to + "\">"};
    });
    server.route("/posted", HttpResponse{200, "text/html", {}, "<h1>Sign in again</h1>"});
    // With http and https taken too, none of these schemes starts a program of the system's when a
    // test hands an address over.
    for (const char *scheme : {"mailto", "tel", "calc", "file", "https", "http"})
        QDesktopServices::setUrlHandler(scheme, this, "handleUrl");
    // The program's refusals are logged at debug level; some rows wait for them.
    QLoggingCategory::setFilterRules(u"tarnwell.debug=true"_s);
}

void EngineFaultsFixture::init()
{
    server.clearRequests();
    recorder = NotificationRecorder();
    handedToSystem.clear();
    window.emplace();
    window->resize(800, 1000);
}

void EngineFaultsFixture::cleanup()
{
    // The view was made with the window as its parent and goes with it, so the pointer is cleared
    // next.
    window.reset();
    view = nullptr;
}

EngineWebView *EngineFaultsFixture::open(const QUrl &address)
{
    view = static_cast<EngineWebView *>(
        component.createWebView(&*window, address, recorder.handlers()));
    view->resize(window->size());
    window->show();
    return view;
}

// Opens the order form and sends it; `order` answers the post.
void EngineFaultsFixture::sendOrder(const HttpResponse &order)
{
    server.route("/order", order);
    open(server.url("/form.html"));
    // The count starts from zero in init(), so this holds for the first load of a test alone.
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    evaluate(view, "document.getElementById('send').click()");
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/order"), 1, 15000);
    QCOMPARE(server.requestsFor("/order").constFirst().method, "POST");
}

void EngineFaultsFixture::writeUnsaved(const QString &text)
{
    // A page may ask only after the user has done something in it.
    clickInPage(view, centreOfElement(view, "text"), Qt::LeftButton, QPoint(600, 300));
    // The text is pasted into a quoted script string and must hold no apostrophe, backslash or
    // line break.
    evaluate(view, u"document.getElementById('text').value = '%1'"_s.arg(text));
}

void EngineFaultsFixture::openFrom(const QString &id, const QString &pathAndQuery)
{
    const int depth = view->pageCount();
    clickInPage(view, centreOfElement(view, id), Qt::LeftButton, QPoint(600, 300));
    // All three at once: from a depth of 1, the count must be 2, with the expected address shown
    // and its load over.
    QTRY_VERIFY_WITH_TIMEOUT(view->pageCount() == depth + 1 && shownAddress() == pathAndQuery &&
                                 !view->page()->isLoading(),
                             15000);
}
