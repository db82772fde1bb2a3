// Faults and hostile pages on the real engine: what the web view does by itself.
#include "policy/downloads/AutomaticDownloads.h"
#include "screen/TopBar.h"
#include "screen/WebViewPage.h"
#include "support/DialogAnswers.h"
#include "support/EngineTestMain.h"
#include "support/LogRecorder.h"
#include "support/Notifications.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EnginePage.h"
#include "webengine/EngineWebView.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/PageStack.h"
#include "webengine/parts/CrashNotice.h"
#include "webengine/parts/PageDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {
QElapsedTimer startedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}
} // namespace

class EngineFaults : public QObject {
    Q_OBJECT

public:
    explicit EngineFaults(const EngineTestEnvironment &environment)
        : certificates(environment.certificates)
        , home(environment.home)
        , server(certificates.serverCertificate, certificates.serverKey)
    {
    }

public Q_SLOTS:
    // Stands for the system's handler of a scheme: records what would have reached it.
    void handleUrl(const QUrl &url) { handedToSystem << url.toString(); }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void failedLoadIsTriedAgainUntilTheServerAnswers();
    void retryingStopsWhenTheUserGoesElsewhere();
    void untrustedCertificateIsNotTriedAgain();
    void connectionDroppedHalfwayIsTriedAgain();
    void killedRendererIsReloadedOnceNotInALoop();
    void formPostIsNeverSentAgainByItself();
    void reloadOfAFormAnswerAsksFirst();
    void errorsARetryCannotMendAreNotTried();
    void closingAsksWhereThePageAsks_data();
    void closingAsksWhereThePageAsks();
    void leavingIsAskedOneWay_data();
    void leavingIsAskedOneWay();
    void closingAsksEveryPageFromTheTop_data();
    void closingAsksEveryPageFromTheTop();
    void reloadKeys_data();
    void reloadKeys();
    void anotherSiteIsNamedInTheBar_data();
    void anotherSiteIsNamedInTheBar();
    void newWindowsAndSchemes_data();
    void newWindowsAndSchemes();
    void downloads_data();
    void downloads();
    void downloadsNoUserStartedAreLimited();
    void downloadOfAFrameIsAskedInTheFramesName();
    void permissionsNeverGivenAreDenied_data();
    void permissionsNeverGivenAreDenied();
    void quickBackPresses();
    void pageRemovedUnderItsDialogStaysUntilItEnds();
    void closeBoxWorksWhileAPageShowsDialogs_data();
    void closeBoxWorksWhileAPageShowsDialogs();

private:
    EngineWebView *open(const QUrl &address);
    // The shown editor page gets the user's click and unsaved `text`.
    void writeUnsaved(const QString &text);
    // The shown page's element `id` clicked; then the new page it opens is loaded on top.
    void openFrom(const QString &id, const QString &pathAndQuery);
    QString shownAddress() const
    {
        return view->url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    }
    void sendOrder(const HttpResponse &order);
    int stops() const { return recorder.count("stop"); }
    int errors() const { return recorder.count("error"); }

    TestCertificates certificates;
    QString home;
    TestHttpsServer server;
    // The downloads' rules go by real time, plus what a test skips instead of waiting.
    QElapsedTimer realTime = startedTimer();
    qint64 skippedMs = 0;
    EngineWebViewComponent component{[this] { return realTime.elapsed() + skippedMs; }};
    std::optional<QWidget> window;
    EngineWebView *view = nullptr;
    NotificationRecorder recorder;
    QStringList handedToSystem;
};

void EngineFaults::initTestCase()
{
    QVERIFY(server.listen());
    server.route("/plain.txt", HttpResponse{200, "text/plain", {}, "plain text"});
    server.route("/attachment", &TestHttpsServer::attachment);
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
    for (const char *scheme : {"mailto", "tel", "calc", "file", "https", "http"})
        QDesktopServices::setUrlHandler(scheme, this, "handleUrl");
    // The program's refusals are logged at debug level; some rows wait for them.
    QLoggingCategory::setFilterRules(u"tarnwell.debug=true"_s);
}

void EngineFaults::init()
{
    server.clearRequests();
    recorder = NotificationRecorder();
    handedToSystem.clear();
    window.emplace();
    window->resize(800, 1000);
}

void EngineFaults::cleanup()
{
    window.reset();
    view = nullptr;
}

EngineWebView *EngineFaults::open(const QUrl &address)
{
    view = static_cast<EngineWebView *>(
        component.createWebView(&*window, address, recorder.handlers()));
    view->resize(window->size());
    window->show();
    return view;
}

void EngineFaults::failedLoadIsTriedAgainUntilTheServerAnswers()
{
    TestHttpsServer later(certificates.serverCertificate, certificates.serverKey);
    RefusingPort refused;
    open(QUrl(u"https://localhost:%1/index.html"_s.arg(refused.port())));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(errors() >= 2, 5000); // tried again after about a second
    refused.release();
    QVERIFY(later.listen(refused.port()));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 30000);
    QCOMPARE(view->url().path(), u"/index.html"_s);
    // Once it has loaded, nothing more is tried.
    const int requests = later.requestCount("/index.html");
    QTest::qWait(3000);
    QCOMPARE(later.requestCount("/index.html"), requests);
    QCOMPARE(stops(), 1);
}

void EngineFaults::retryingStopsWhenTheUserGoesElsewhere()
{
    TestHttpsServer later(certificates.serverCertificate, certificates.serverKey);
    RefusingPort refused;
    open(QUrl(u"https://localhost:%1/index.html"_s.arg(refused.port())));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    view->load(server.url("/page2.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    refused.release();
    QVERIFY(later.listen(refused.port()));
    QTest::qWait(4000);
    QCOMPARE(later.requests().size(), 0);
    QCOMPARE(view->url().path(), u"/page2.html"_s);
}

void EngineFaults::untrustedCertificateIsNotTriedAgain()
{
    TestHttpsServer untrusted(certificates.untrustedCertificate, certificates.untrustedKey);
    QVERIFY(untrusted.listen());
    open(untrusted.url("/index.html"));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    const int handshakes = untrusted.handshakeCount();
    QVERIFY(handshakes > 0);
    QTest::qWait(4000);
    QCOMPARE(untrusted.handshakeCount(), handshakes);
    QCOMPARE(errors(), 1);
    QCOMPARE(untrusted.requests().size(), 0);
}

void EngineFaults::connectionDroppedHalfwayIsTriedAgain()
{
    bool dropping = true;
    server.route("/flaky.html", [&](const HttpRequest &) {
        HttpResponse response{200, "text/html", {}, "<h1>Flaky</h1>" + QByteArray(100000, ' ')};
        response.dropAfterHalf = dropping;
        return response;
    });
    open(server.url("/flaky.html"));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    dropping = false;
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    QCOMPARE(server.requestCount("/flaky.html"), 2);
}

void EngineFaults::killedRendererIsReloadedOnceNotInALoop()
{
    // Through the screen: the back button must keep working after the crashes.
    ShownScreen screen(component, server.url("/index.html"));
    auto &[page, rebuilds, pageView] = screen;
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(pageView, "document.getElementById('next').click()");
    QVERIFY(screen.rebuiltTimes(2));
    QVERIFY(page.canGoBack());

    const auto killRenderer = [&] {
        const qint64 pid = pageView->page()->renderProcessPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    };
    killRenderer();
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/page2.html"), 2, 15000); // loaded again
    QTRY_COMPARE_WITH_TIMEOUT(rebuilds.size(), 3, 15000);
    QVERIFY(page.canGoBack());

    // A second crash right after: not reloaded.
    QTRY_VERIFY_WITH_TIMEOUT(pageView->page()->renderProcessPid() > 0, 10000);
    killRenderer();
    QTest::qWait(3000);
    QCOMPARE(server.requestCount("/page2.html"), 2);

    // In the page's place, the program's own notice; the back button still works.
    auto *notice = pageView->findChild<CrashNotice *>();
    QVERIFY(notice);
    QTRY_VERIFY(notice->isVisible());
    page.handleBackPressed();
    QTRY_COMPARE_WITH_TIMEOUT(pageView->url().path(), u"/index.html"_s, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!page.canGoBack(), 15000);
    QVERIFY(!notice->isVisible());
}

// Opens the order form and sends it; `order` answers the post.
void EngineFaults::sendOrder(const HttpResponse &order)
{
    server.route("/order", order);
    open(server.url("/form.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    evaluate(view, "document.getElementById('send').click()");
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/order"), 1, 15000);
    QCOMPARE(server.requestsFor("/order").constFirst().method, "POST");
}

// A post whose connection dropped, or whose answer's renderer died, is not sent again.
void EngineFaults::formPostIsNeverSentAgainByItself()
{
    HttpResponse dropped{200, "text/html", {}, "<h1>Ordered</h1>" + QByteArray(100000, ' ')};
    dropped.dropAfterHalf = true;
    sendOrder(dropped);
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    QTest::qWait(6000); // three retries' time, had it been a GET
    QCOMPARE(server.requestCount("/order"), 1);
    QCOMPARE(errors(), 1);

    cleanup();
    init();
    sendOrder(HttpResponse{200, "text/html", {}, "<h1>Ordered</h1>"});
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 2, 15000);
    QCOMPARE(::kill(pid_t(view->page()->renderProcessPid()), SIGKILL), 0);
    auto *notice = view->findChild<CrashNotice *>();
    QTRY_VERIFY(notice->isVisible());
    QTest::qWait(3000);
    QCOMPARE(server.requestCount("/order"), 1);
}

// F5 on the answer to a form asks before it sends the form again; by default it sends nothing.
void EngineFaults::reloadOfAFormAnswerAsksFirst()
{
    sendOrder(HttpResponse{200, "text/html", {}, "<h1>Ordered</h1>"});
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 2, 15000);
    const auto question = [&]() -> QMessageBox * {
        for (QMessageBox *box : window->findChildren<QMessageBox *>())
            if (box->isVisible())
                return box;
        return nullptr;
    };
    view->triggerPageAction(QWebEnginePage::Reload);
    QTRY_VERIFY(question());
    QCOMPARE(question()->defaultButton()->text(), u"Don't send"_s);
    question()->defaultButton()->click();
    QTest::qWait(2000);
    QCOMPARE(server.requestCount("/order"), 1);

    view->triggerPageAction(QWebEnginePage::Reload);
    QTRY_VERIFY(question());
    for (QAbstractButton *button : question()->buttons())
        if (button->text() == u"Send again"_s)
            button->click();
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/order"), 2, 15000);
    QCOMPARE(server.requestsFor("/order").constLast().method, "POST");
    QTRY_VERIFY_WITH_TIMEOUT(stops() >= 3 && !view->page()->isLoading(), 15000);

    // The yes held for its one reload: the next asks again. Where the page moves meanwhile,
    // the question goes and nothing is sent.
    view->triggerPageAction(QWebEnginePage::Reload);
    QTRY_VERIFY(question());
    evaluate(view, "location.hash = 'moved'");
    QTRY_VERIFY(!question());
    QTest::qWait(1000);
    QCOMPARE(server.requestCount("/order"), 2);
}

// Rows: what the page holds when the window is closed, and the answers given to "Leave site?"
// one close after the other ("-": the question must not come).
void EngineFaults::closingAsksWhereThePageAsks_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("answers");
    QTest::newRow("nothing unsaved: closes at once") << "empty" << QStringList{"-"};
    QTest::newRow("unsaved text: Stay keeps the window, Leave closes")
        << "text" << QStringList{"Stay", "Leave"};
    QTest::newRow("a renderer that does not answer holds the close a few seconds at most")
        << "hung" << QStringList{"-"};
    QTest::newRow("unsaved text, ended from outside: closes without asking")
        << "text" << QStringList{"outside"};
}

void EngineFaults::closingAsksWhereThePageAsks()
{
    QFETCH(QString, page);
    QFETCH(QStringList, answers);
    open(server.url("/leave.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    // The page may ask only after the user has done something in it.
    clickInPage(view, centreOfElement(view, "text"), Qt::LeftButton, QPoint(600, 300));
    if (page == "text")
        evaluate(view, "document.getElementById('text').value = 'a letter not sent'");
    // A renderer that answers nothing at all: stopped.
    const qint64 renderer = view->page()->renderProcessPid();
    if (page == "hung")
        QCOMPARE(::kill(pid_t(renderer), SIGSTOP), 0);
    const auto resume = qScopeGuard([&] {
        if (page == "hung")
            ::kill(pid_t(renderer), SIGKILL);
    });

    DialogAnswers leaving(u"Leave site?"_s, QString());
    for (const QString &answer : answers) {
        leaving.answer = answer;
        QElapsedTimer closing;
        closing.start();
        if (answer == "outside")
            component.closeWithoutAsking();
        window->close();
        if (answer == "Stay") {
            QTRY_COMPARE_WITH_TIMEOUT(leaving.asked.size(), 1, 10000);
            QTest::qWait(4000); // longer than a renderer that does not answer is waited for
            QVERIFY(window->isVisible());
            QCOMPARE(view->url().path(), u"/leave.html"_s);
            QCOMPARE(evaluate(view, "document.getElementById('text').value").toString(),
                     u"a letter not sent"_s);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
            QVERIFY2(closing.elapsed() < 5000, qPrintable(QString::number(closing.elapsed())));
        }
    }
    const bool noQuestion = answers.contains("-") || answers.contains("outside");
    QCOMPARE(leaving.asked.size(), noQuestion ? 0 : answers.size());
    // The question says which site asks.
    for (const QString &asked : std::as_const(leaving.asked))
        QCOMPARE(asked, u"localhost:%1 says"_s.arg(server.port()));
}

// A redirect loop ends in an error that another try cannot mend: requested for one load only.
void EngineFaults::errorsARetryCannotMendAreNotTried()
{
    server.route("/loop", HttpResponse{302, "text/html", {{"Location", "/loop"}}, {}});
    open(server.url("/loop"));
    QTRY_COMPARE_WITH_TIMEOUT(errors(), 1, 15000);
    const int requests = server.requestCount("/loop");
    QVERIFY(requests > 1);
    QTest::qWait(4000);
    QCOMPARE(server.requestCount("/loop"), requests);
    QCOMPARE(errors(), 1);
}

void EngineFaults::writeUnsaved(const QString &text)
{
    // A page may ask only after the user has done something in it.
    clickInPage(view, centreOfElement(view, "text"), Qt::LeftButton, QPoint(600, 300));
    evaluate(view, u"document.getElementById('text').value = '%1'"_s.arg(text));
}

void EngineFaults::openFrom(const QString &id, const QString &pathAndQuery)
{
    const int depth = view->pageCount();
    clickInPage(view, centreOfElement(view, id), Qt::LeftButton, QPoint(600, 300));
    QTRY_VERIFY_WITH_TIMEOUT(view->pageCount() == depth + 1 && shownAddress() == pathAndQuery &&
                                 !view->page()->isLoading(),
                             15000);
}

// Every way an editor with unsaved text goes asks the one question, naming the site, Stay the
// default: Stay keeps the page and its text, the other answer lets it go.
void EngineFaults::leavingIsAskedOneWay_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("go");
    QTest::addColumn<QString>("after");
    QTest::newRow("back from an opened page") << "back"
                                              << "Leave site?"
                                              << "Leave"
                                              << "/leave.html";
    QTest::newRow("window.close() of an opened page") << "close"
                                                      << "Leave site?"
                                                      << "Leave"
                                                      << "/leave.html";
    QTest::newRow("a link") << "link"
                            << "Leave site?"
                            << "Leave"
                            << "/page2.html";
    QTest::newRow("a script's navigation") << "script"
                                           << "Leave site?"
                                           << "Leave"
                                           << "/page2.html";
    QTest::newRow("the reload key") << "reload"
                                    << "Reload site?"
                                    << "Reload"
                                    << "/leave.html";
}

void EngineFaults::leavingIsAskedOneWay()
{
    QFETCH(QString, how);
    QFETCH(QString, title);
    QFETCH(QString, go);
    QFETCH(QString, after);
    open(server.url("/leave.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    const bool opened = how == "back" || how == "close";
    if (opened)
        openFrom("openEditor", "/leave.html?opened");
    const QString editor = shownAddress();
    writeUnsaved("a letter not sent");
    const int loads = server.requestCount("/leave.html");

    const auto leave = [&] {
        if (how == "back")
            view->goBack(view, [] {});
        else if (how == "close")
            evaluate(view, "window.close()");
        else if (how == "link")
            clickInPage(view, centreOfElement(view, "next"), Qt::LeftButton, QPoint(600, 300));
        else if (how == "script")
            evaluate(view, "location.href = '/page2.html'");
        else
            QTest::keyClick(window->windowHandle(), Qt::Key_F5);
    };
    DialogAnswers answers(title, u"Stay"_s);
    leave();
    QTRY_COMPARE_WITH_TIMEOUT(answers.asked.size(), 1, 10000);
    QTest::qWait(1000);
    QCOMPARE(shownAddress(), editor);
    QCOMPARE(view->pageCount(), opened ? 2 : 1);
    QCOMPARE(evaluate(view, "document.getElementById('text').value").toString(),
             u"a letter not sent"_s);

    answers.answer = go;
    leave();
    QTRY_COMPARE_WITH_TIMEOUT(answers.asked.size(), 2, 10000);
    if (how == "reload")
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/leave.html"), loads + 1, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(shownAddress() == after && !view->page()->isLoading(), 15000);
    QCOMPARE(view->pageCount(), 1);
    if (how == "reload") {
        QCOMPARE(evaluate(view, "document.getElementById('text').value.trim()").toString(),
                 QString());
    }
    QCOMPARE(answers.asked, QStringList(2, u"localhost:%1 says"_s.arg(server.port())));
    QCOMPARE(answers.defaults, QStringList(2, u"Stay"_s));
}

// Two editors with unsaved text under a plain page: the close box asks the editors from the
// top down, each shown while it asks, and the first Stay keeps the window as it was.
void EngineFaults::closingAsksEveryPageFromTheTop_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("shownWhenAsked");
    QTest::addColumn<bool>("closed");
    const QString upper = u"/leave.html?opened"_s;
    const QString lower = u"/leave.html"_s;
    QTest::newRow("Stay for the upper editor")
        << QStringList{"Stay"} << QStringList{upper} << false;
    QTest::newRow("Leave the upper editor, Stay for the lower")
        << QStringList{"Leave", "Stay"} << QStringList{upper, lower} << false;
    QTest::newRow("Leave both") << QStringList{"Leave", "Leave"} << QStringList{upper, lower}
                                << true;
}

void EngineFaults::closingAsksEveryPageFromTheTop()
{
    QFETCH(QStringList, answers);
    QFETCH(QStringList, shownWhenAsked);
    QFETCH(bool, closed);
    open(server.url("/leave.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    writeUnsaved("the lower letter");
    openFrom("openEditor", "/leave.html?opened");
    writeUnsaved("the upper letter");
    openFrom("openPlain", "/page3.html");

    DialogAnswers leaving(u"Leave site?"_s, QString());
    leaving.answers = answers;
    QStringList shown;
    leaving.whenAsked = [&] { shown << shownAddress(); };
    window->close();
    QTRY_COMPARE_WITH_TIMEOUT(leaving.asked.size(), answers.size(), 10000);
    if (closed) {
        QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
    } else {
        QTest::qWait(2000);
        QVERIFY(window->isVisible());
        QCOMPARE(view->pageCount(), 3);
        QCOMPARE(shownAddress(), u"/page3.html"_s);
    }
    QCOMPARE(leaving.asked.size(), answers.size());
    QCOMPARE(shown, shownWhenAsked);
}

void EngineFaults::reloadKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
}

void EngineFaults::reloadKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    open(server.url("/index.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    clickInPage(view, QPoint(400, 400)); // the focus is in the page
    QTest::keyClick(window->windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/index.html"), 2, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 2, 15000);
}

// Each row clicks one element of the hostile page with the mouse, or runs a script in it.
// `refusal` is what the program logs when its own navigation decision refuses; rows without
// one are refused by the engine before the program is asked (the decision's table covers what
// the program would do).
void EngineFaults::newWindowsAndSchemes_data()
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
void EngineFaults::anotherSiteIsNamedInTheBar_data()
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

void EngineFaults::anotherSiteIsNamedInTheBar()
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

void EngineFaults::newWindowsAndSchemes()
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

void EngineFaults::downloads_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("expected"); // new files in Downloads: name=content
    QTest::addColumn<QString>("answer");       // to "Keep this file?"; empty: never asked

    QTest::newRow("attachment") << "/attachment?name=report.txt"
                                << QStringList{"report.txt=attached report.txt"} << QString();
    QTest::newRow("same name again: numbered")
        << "/attachment?name=report.txt" << QStringList{"report (1).txt=attached report.txt"}
        << QString();
    QTest::newRow("name with parent folders")
        << "/attachment?name=../../evil.sh" << QStringList{"evil.sh=attached ../../evil.sh"}
        << "Keep";
    QTest::newRow("download attribute")
        << "#attribute" << QStringList{"saved.txt=plain text"} << QString();
    QTest::newRow("blob address") << "#blob" << QStringList{"blob.txt=made in the page"}
                                  << QString();
    QTest::newRow("a program waits for the user and is discarded")
        << "/attachment?name=setup.exe" << QStringList{} << "Discard";
    QTest::newRow("a program the user keeps")
        << "/attachment?name=run.bat" << QStringList{"run.bat=attached run.bat"} << "Keep";
    // Cut to leave room for the suffix of the file the engine writes first (".crdownload").
    const QString cjk(120, u'\u6587');
    QTest::newRow("a long name in three-byte characters")
        << "/attachment?name=" + cjk + ".txt"
        << QStringList{cjk.left(80) + ".txt=attached " + cjk + ".txt"} << QString();
    const QString emoji = QString(u"\U0001F600"_s).repeated(70);
    QTest::newRow("a long name in four-byte characters")
        << "/attachment?name=" + emoji + ".txt"
        << QStringList{emoji.left(120) + ".txt=attached " + emoji + ".txt"} << QString();
}

// Rows run in order and share the Downloads folder, so that names collide for real.
void EngineFaults::downloads()
{
    QFETCH(QString, how);
    QFETCH(QStringList, expected);
    QFETCH(QString, answer);

    DialogAnswers keeping(u"Keep this file?"_s, answer);
    const QStringList &asked = keeping.asked;
    QSignalSpy offered(&component.profile(), &QWebEngineProfile::downloadRequested);

    const QDir downloadsFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QCOMPARE(downloadsFolder.absolutePath(), QDir(home).absoluteFilePath("Downloads"));
    const QStringList before = downloadsFolder.entryList(QDir::Files);

    open(server.url("/faults.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    // Each download is the user's: a click on an element, or on a link to the address.
    if (!how.startsWith('#')) {
        evaluate(view, u"document.getElementById('downloadlink').href = '%1'"_s.arg(how));
        how = u"#downloadlink"_s;
    }
    clickInPage(view, centreOfElement(view, how.mid(1)), Qt::LeftButton, QPoint(600, 20));

    const auto added = [&] {
        QStringList files;
        for (const QString &name : downloadsFolder.entryList(QDir::Files))
            if (!before.contains(name)) {
                QFile file(downloadsFolder.filePath(name));
                if (file.open(QIODevice::ReadOnly))
                    files << name + '=' + QString::fromUtf8(file.readAll());
            }
        return files;
    };
    if (!answer.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 15000);
        QVERIFY2(asked.constFirst().contains(u"from localhost:%1 is"_s.arg(server.port())),
                 qPrintable(asked.constFirst()));
    }
    // Saved, or discarded and broken off: the file is where it ends up.
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, 15000);
    const QPointer download(offered.constFirst().constFirst().value<QWebEngineDownloadRequest *>());
    QTRY_VERIFY_WITH_TIMEOUT(download && download->isFinished(), 15000);
    QCOMPARE(added(), expected);
    QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
    // Nothing was written outside the folder.
    QDirIterator everything(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QString file = everything.next();
        QVERIFY2(!file.endsWith("/evil.sh") || QFileInfo(file).dir() == downloadsFolder,
                 qPrintable(file));
    }
}

// A frame of another site downloads a program by itself: the site that decides and is named
// in "Keep this file?" is the frame's. Here the page is on 127.0.0.1, which the last test
// blocked from downloading by itself, and the frame on localhost, which it allowed.
void EngineFaults::downloadOfAFrameIsAskedInTheFramesName()
{
    const QDir downloadsFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    DialogAnswers keeping(u"Keep this file?"_s, u"Discard"_s);
    QSignalSpy offered(&component.profile(), &QWebEngineProfile::downloadRequested);
    skippedMs += AutomaticDownloads::userActionMs;
    QUrl framed = server.url("/framed.html?act=download");
    framed.setHost(u"127.0.0.1"_s);
    open(framed);
    QTRY_COMPARE_WITH_TIMEOUT(keeping.asked.size(), 1, 15000);
    QVERIFY2(
        keeping.asked.constFirst().contains(u"setup.exe from localhost:%1 is"_s.arg(server.port())),
        qPrintable(keeping.asked.constFirst()));
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, 15000);
    const QPointer download(offered.constFirst().constFirst().value<QWebEngineDownloadRequest *>());
    QTRY_VERIFY_WITH_TIMEOUT(download && download->isFinished(), 15000);
    QVERIFY(!QFile::exists(downloadsFolder.filePath(u"setup.exe"_s)));
}

// The requests reach the program's handler, which denies them; screen capture is refused by
// the engine on Qt 6.4 before the program is asked (it is asked only from a user's click, so
// that row clicks into the page).
// A page that starts downloads by itself, with no user action for longer than counts as one:
// the first goes through, the second is refused.
// Each user action starts one download and a site's first goes without one; for more the user
// is asked once a site, and the answer holds for the site. 127.0.0.1 downloads here first; on
// localhost, which earlier rows may have used, the first question is answered Allow.
void EngineFaults::downloadsNoUserStartedAreLimited()
{
    const QDir downloadsFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    const QStringList names{"first.txt", "second.txt", "third.txt",  "fourth.txt",
                            "fifth.txt", "sixth.txt",  "seventh.txt"};
    for (const QString &name : names)
        QFile::remove(downloadsFolder.filePath(name));
    const auto saved = [&](const QString &name) {
        return QFile::exists(downloadsFolder.filePath(name));
    };
    DialogAnswers several(u"Download several files?"_s, u"Block"_s);
    QSignalSpy offered(&component.profile(), &QWebEngineProfile::downloadRequested);
    const auto download = [&](const QString &name) {
        const qsizetype offers = offered.size();
        evaluate(view, u"location.href = '/attachment?name=%1'"_s.arg(name));
        // The saver has decided by the time the offer has been delivered.
        QTRY_COMPARE_WITH_TIMEOUT(offered.size(), offers + 1, 15000);
    };
    skippedMs += AutomaticDownloads::userActionMs; // the last click was that long ago
    QUrl otherSite = server.url("/faults.html");
    otherSite.setHost(u"127.0.0.1"_s);
    open(otherSite);
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    download("first.txt");
    QTRY_VERIFY_WITH_TIMEOUT(saved("first.txt"), 15000);
    QCOMPARE(several.asked.size(), 0);
    download("second.txt");
    QTRY_COMPARE_WITH_TIMEOUT(several.asked.size(), 1, 15000);
    QCOMPARE(several.asked.constFirst(),
             u"127.0.0.1:%1 wants to download several files."_s.arg(server.port()));
    QCOMPARE(several.defaults.constFirst(), u"Block"_s);
    QTest::ignoreMessage(QtDebugMsg, "Refused another download that no user action started");
    download("third.txt");
    // The user's own click still downloads.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    evaluate(view, "const a = document.createElement('a'); a.id = 'fourth';"
                   "a.href = '/attachment?name=fourth.txt'; a.textContent = 'fourth';"
                   "a.style = 'position: absolute; left: 20px; top: 200px';"
                   "document.body.append(a)");
    clickInPage(view, centreOfElement(view, "fourth"), Qt::LeftButton, QPoint(600, 20));
    QTRY_VERIFY_WITH_TIMEOUT(saved("fourth.txt"), 15000);
    QTest::qWait(500);
    QCOMPARE(several.asked.size(), 1);
    QVERIFY(!saved("second.txt") && !saved("third.txt"));
    QVERIFY(!QDir(downloadsFolder).entryList({u"*.crdownload"_s}).size());

    cleanup();
    init();
    several.answer = u"Allow"_s;
    skippedMs += AutomaticDownloads::userActionMs;
    open(server.url("/faults.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    for (const QString &name : {u"fifth.txt"_s, u"sixth.txt"_s, u"seventh.txt"_s})
        download(name);
    QTRY_VERIFY_WITH_TIMEOUT(saved("fifth.txt") && saved("sixth.txt") && saved("seventh.txt"),
                             15000);
    QCOMPARE(several.asked.size(), 2);
}

// What the program never gives is refused at once (notifications, the camera and the
// microphone are asked: tst_enginenotifications).
void EngineFaults::permissionsNeverGivenAreDenied_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("onClick");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("askedHere");

    const QString error = u".then(() => probeResult = 'granted', e => probeResult = e.name)"_s;
    QTest::newRow("screen capture")
        << "navigator.mediaDevices.getDisplayMedia({video: true})" + error << true
        << "NotAllowedError" << false;
    QTest::newRow("location")
        << "navigator.geolocation.getCurrentPosition(() => probeResult = 'granted',"
           " e => probeResult = 'denied ' + e.code)"
        << false << "denied 1" << true;
}

void EngineFaults::permissionsNeverGivenAreDenied()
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

void EngineFaults::quickBackPresses()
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

// A page is removed from the stack while its alert() waits in its own event loop (the
// engine's call that showed it has not returned): it is deleted only once the dialog ended.
void EngineFaults::pageRemovedUnderItsDialogStaysUntilItEnds()
{
    PageStack stack(nullptr);
    stack.push(new EnginePage(&component.profile(), server.url(), nullptr,
                              &component.sitePermissions(), nullptr));
    auto *asking = new EnginePage(&component.profile(), server.url(), nullptr,
                                  &component.sitePermissions(), nullptr);
    stack.push(asking);
    const QPointer<EnginePage> watched(asking);
    bool aliveUnderTheDialog = false;
    QTimer answerer;
    answerer.setInterval(50);
    connect(&answerer, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || !box->text().endsWith(u"Wait for me"_s))
                continue;
            answerer.stop();
            stack.remove(asking);
            // What was deleted from the event loop would go now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveUnderTheDialog = !watched.isNull();
            box->button(QMessageBox::Ok)->click();
        }
    });
    answerer.start();
    asking->dialogs()->alert(server.url(), u"Wait for me"_s);
    QVERIFY(watched); // the caller of the dialog returns into a page that is still there
    QVERIFY(aliveUnderTheDialog);
    QCOMPARE(stack.depth(), 1);
    QTRY_VERIFY(!watched);
}

void EngineFaults::closeBoxWorksWhileAPageShowsDialogs_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::newRow("alert") << "alert(i)";
    QTest::newRow("confirm") << "confirm(i)";
    QTest::newRow("prompt") << "prompt(i)";
}

// A page shows one dialog after another: the window's close box still closes the window, as
// the window manager asks it to. (Were the close held, the answerer would end the dialogs one
// by one after a while, and the row fails.)
void EngineFaults::closeBoxWorksWhileAPageShowsDialogs()
{
    QFETCH(QString, dialog);
    window->setWindowTitle(u"Dialog loop"_s);
    open(server.url("/faults.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    QElapsedTimer sinceClose;
    bool held = false;
    QTimer closer;
    closer.setInterval(50);
    connect(&closer, &QTimer::timeout, this, [&] {
        QDialog *shown = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *candidate = qobject_cast<QDialog *>(widget);
                candidate && candidate->isVisible())
                shown = candidate;
        if (!shown)
            return;
        if (!sinceClose.isValid()) {
            sinceClose.start();
            QProcess::startDetached(TARNWELL_CLOSE_WINDOW, {u"Dialog loop"_s});
        } else if (sinceClose.elapsed() > 5000) {
            held = true;
            shown->reject();
        }
    });
    closer.start();
    evaluate(view, u"setTimeout(() => { for (let i = 0; i < 20; ++i) %1; }, 0)"_s.arg(dialog));
    QTRY_VERIFY_WITH_TIMEOUT(sinceClose.isValid(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 15000);
    QVERIFY(!held);
}

// A fake camera and microphone, so that requests for them reach the program's permission
// handler on a machine without devices.
ENGINE_TEST_MAIN_WITH_SWITCHES(EngineFaults, "--use-fake-device-for-media-stream")
#include "tst_enginefaults.moc"
