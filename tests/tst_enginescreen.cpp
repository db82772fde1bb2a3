// The screen on the real engine: the flag follows the history through real loads.
#include "policy/PageStackPolicy.h"
#include "screen/WebViewPage.h"
#include "support/DialogAnswers.h"
#include "support/EngineTestMain.h"
#include "support/Notifications.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebView.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/parts/CoveredWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <algorithm>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

class EngineScreen : public QObject {
    Q_OBJECT

public:
    explicit EngineScreen(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void init() { server.clearRequests(); }
    void history_data();
    void history();
    void oneWebViewForTheWholeRun();
    void firstPageIsLaidOutAtTheViewsSize();
    void backButtonInARealWindow();
    void keyboardReachesTheBackButton();
    void bindingTellsTheHistoryAndStepsFromTheEventLoop();
    void newWindowOpenedEmptyGetsItsAddressLater();
    void newWindowCarriesItsOpenersAddress();
    void windowItsOpenerWritesInto_data();
    void windowItsOpenerWritesInto();
    void windowAFrameWritesIntoIsNamedByTheFrame_data();
    void windowAFrameWritesIntoIsNamedByTheFrame();
    void scriptOpenedPageClosesItself();
    void newWindowThatOnlyDownloadsCloses_data();
    void newWindowThatOnlyDownloadsCloses();
    void quickBackPressesAcrossPagesAndEntries();
    void signInPopUpTellsItsOpenerAndCloses();
    void pageUnderneathIsABackgroundTab();
    void coveredWindowDrawsNothing_data();
    void coveredWindowDrawsNothing();
    void linkOfTheServiceOpensInTheWindow_data();
    void linkOfTheServiceOpensInTheWindow();
    void fullStackKeepsTheFirstPage_data();
    void fullStackKeepsTheFirstPage();

private:
    // The screen on the opener page, loaded; the page's element `id` clicked with the mouse.
    void openOpener(ShownScreen &screen, const QString &path = u"/opener.html"_s);
    void click(ShownScreen &screen, const QString &id);
    // Types into the window until the page has `seen` a key (the engine may hold back a page's
    // first keys, as it does its first input); returns the keys typed.
    int typeUntil(ShownScreen &screen, const std::function<bool()> &seen);
    EngineWebView *engineView(ShownScreen &screen)
    {
        return static_cast<EngineWebView *>(screen.view);
    }

    TestHttpsServer server;
    EngineWebViewComponent component;
};

void EngineScreen::initTestCase()
{
    QVERIFY(server.listen());
    // Answers only a request that names the page it came from, as servers that check the
    // origin of a request do.
    server.route("/needs-referrer", [](const HttpRequest &request) {
        if (!request.headers.value("referer").endsWith("/opener.html"))
            return HttpResponse{403, "text/html", {}, "<h1>Forbidden: unknown origin</h1>"};
        return HttpResponse{200, "text/html", {}, "<h1>Allowed</h1>"};
    });
    server.route("/attachment", &TestHttpsServer::attachment);
}

// Each step is "ACTION [ARGUMENT] => FLAG [xN] [@PATH]": after the action the screen rebuilds
// once (N times) with FLAG ("none": it does not rebuild), and the view then shows PATH.
//   start PATH: the screen opens PATH; click: the page's script follows its link #next;
//   go PATH: the page's script navigates; push N: the page's script adds N history entries;
//   replace: the page's script replaces its entry; hash: it moves to a fragment;
//   back: the back button's action.
void EngineScreen::history_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("requests");

    QTest::newRow("start page, link, back")
        << QStringList{"start /index.html => false", "click => true @/page2.html",
                       "back => false @/index.html"}
        << "/index.html=2 /page2.html=1";
    QTest::newRow("every step back is one entry, also for entries made without a gesture")
        << QStringList{"start /index.html => false", "click => true @/page2.html",
                       "click => true @/page3.html", "back => true @/page2.html",
                       "back => false @/index.html"}
        << "/index.html=2 /page2.html=2 /page3.html=1";
    QTest::newRow("failed main frame with history, then a finished load")
        << QStringList{"start /index.html => false", "click => true @/page2.html",
                       "go refused => false", "go /page3.html => true @/page3.html"}
        << "/index.html=1 /page2.html=1 /page3.html=1";
    QTest::newRow("failed image, script, stylesheet and frames")
        << QStringList{"start /index.html => false", "go /broken.html => true @/broken.html"}
        << "/index.html=1 /broken.html=1 /missing.png=1 /missing.js=1 /missing.css=1";
    // A step within one document loads nothing, but is reported as a finished load, once per
    // step; a replaced entry leaves the history as it was and is not.
    QTest::newRow("each entry the page's script adds is reported")
        << QStringList{"start /pushstate.html => false", "push 2 => true x2 @/pushstate.html"}
        << "/pushstate.html=1";
    QTest::newRow("a replaced entry is not reported")
        << QStringList{"start /pushstate.html => false", "replace => none", "push 1 => true",
                       "replace => none"}
        << "/pushstate.html=1";
    QTest::newRow("a fragment is a step too")
        << QStringList{"start /pushstate.html => false", "hash => true", "back => false"}
        << "/pushstate.html=1";
    QTest::newRow("back through entries the page's script made")
        << QStringList{"start /pushstate.html => false", "push 2 => true x2", "back => true",
                       "back => false", "back => none"}
        << "/pushstate.html=1";
    QTest::newRow("back with no earlier entry moves nothing")
        << QStringList{"start /index.html => false", "back => none @/index.html"}
        << "/index.html=1";
}

void EngineScreen::history()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, requests);

    std::optional<WebViewPage> page;
    QWebEngineView *view = nullptr;
    std::optional<QSignalSpy> rebuilds;
    RefusingPort refused;
    for (const QString &step : steps) {
        const QStringList sides = step.split(" => ");
        const QStringList action = sides[0].split(' ');
        QStringList outcome = sides[1].split(" @");
        int times = 1;
        if (outcome[0].contains(" x")) {
            times = outcome[0].section(" x", 1).toInt();
            outcome[0] = outcome[0].section(" x", 0, 0);
        }
        const int rebuildsBefore = rebuilds ? int(rebuilds->size()) : 0;

        if (action[0] == "start") {
            page.emplace(component, server.url(action[1]));
            page->resize(800, 600);
            page->show();
            rebuilds.emplace(&*page, &WebViewPage::rebuilt);
            view = page->findChild<QWebEngineView *>();
            QVERIFY(view);
            // Nothing has finished loading yet.
            QCOMPARE(page->canGoBack(), false);
        } else if (action[0] == "click") {
            evaluate(view, "document.getElementById('next').click()");
        } else if (action[0] == "go") {
            const QString target = action[1] == "refused"
                                       ? u"https://localhost:%1/"_s.arg(refused.port())
                                       : server.url(action[1]).toString();
            evaluate(view, u"location.href = '%1'"_s.arg(target));
        } else if (action[0] == "push") {
            QCOMPARE(evaluate(view, u"addEntries(%1)"_s.arg(action[1])).toInt(),
                     1 + action[1].toInt());
            QVERIFY(view->history()->canGoBack());
        } else if (action[0] == "replace") {
            evaluate(view, "replaceEntry()");
        } else if (action[0] == "hash") {
            evaluate(view, "location.hash = 'section'");
        } else if (action[0] == "back") {
            page->handleBackPressed();
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }

        if (outcome[0] == "none") {
            QTest::qWait(1500);
            QCOMPARE(rebuilds->size(), rebuildsBefore);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(rebuilds->size(), rebuildsBefore + times, 15000);
            QCOMPARE(page->canGoBack(), outcome[0] == "true");
        }
        if (outcome.size() > 1)
            QCOMPARE(view->url().path(), outcome[1]);
    }

    // Rebuilds never reload: each page was requested once per navigation to it.
    QTest::qWait(500);
    for (const QString &expected : requests.split(' ')) {
        const QStringList pathAndCount = expected.split('=');
        QVERIFY2(server.requestCount(pathAndCount[0]) == pathAndCount[1].toInt(),
                 qPrintable(u"%1 requested %2 times"_s.arg(pathAndCount[0])
                                .arg(server.requestCount(pathAndCount[0]))));
    }
}

void EngineScreen::oneWebViewForTheWholeRun()
{
    ShownScreen screen(component, server.url("/index.html"));
    auto &[page, rebuilds, view] = screen;
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(view, "document.getElementById('next').click()");
    QVERIFY(screen.rebuiltTimes(2));
    QCOMPARE(page.findChildren<QWebEngineView *>().size(), 1);
    QCOMPARE(page.findChild<QWebEngineView *>(), view);
    QCOMPARE(view->history()->count(), 2);
}

// The road of a user: start, follow a link, press the bar's back button with the mouse.
// A page that reads its size as it loads, first thing (a drawing that sizes its canvas): as
// the window's first page it sees the view's size, start after start.
void EngineScreen::firstPageIsLaidOutAtTheViewsSize()
{
    server.route("/sized.html", HttpResponse{200,
                                             "text/html; charset=utf-8",
                                             {},
                                             "<!DOCTYPE html><html><head><script>"
                                             "window.firstSize = innerWidth + 'x' + innerHeight;"
                                             "</script></head><body>Sized</body></html>"});
    for (int start = 0; start < 5; ++start) {
        ShownScreen screen(component, server.url("/sized.html"));
        QVERIFY(screen.rebuiltTimes(1));
        QCOMPARE(evaluate(screen.view, "window.firstSize").toString(),
                 u"%1x%2"_s.arg(screen.view->width()).arg(screen.view->height()));
    }
}

void EngineScreen::backButtonInARealWindow()
{
    WebViewPage page(component, server.url("/index.html"));
    page.resize(1000, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const auto backButton = [&]() -> QToolButton * {
        for (QToolButton *button : page.findChildren<QToolButton *>())
            if (button->accessibleName() == "Back" && button->isVisible())
                return button;
        return nullptr;
    };
    QSignalSpy rebuilds(&page, &WebViewPage::rebuilt);
    QTRY_COMPARE_WITH_TIMEOUT(rebuilds.size(), 1, 15000);
    QCOMPARE(backButton(), nullptr);

    QWebEngineView *view = page.findChild<QWebEngineView *>();
    evaluate(view, "document.getElementById('next').click()");
    QTRY_VERIFY_WITH_TIMEOUT(backButton(), 15000);
    QCOMPARE(view->url().path(), "/page2.html");

    QToolButton *button = backButton();
    const QPoint center = button->mapTo(&page, button->rect().center());
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, {}, center);
    QTRY_COMPARE_WITH_TIMEOUT(view->url().path(), "/index.html", 15000);
    QTRY_COMPARE_WITH_TIMEOUT(backButton(), nullptr, 15000);
    QVERIFY(!page.canGoBack());
}

// The same road with the keyboard: F6 from the page to the bar, Enter on the button; when the
// button goes, the focus is back in the page.
void EngineScreen::keyboardReachesTheBackButton()
{
    ShownScreen screen(component, server.url("/index.html"));
    auto &[page, rebuilds, view] = screen;
    page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(view, "document.getElementById('next').click()");
    QVERIFY(screen.rebuiltTimes(2));
    clickInPage(view, QPoint(400, 400));
    const auto focusInPage = [&] {
        QWidget *focused = QApplication::focusWidget();
        return focused && (focused == view || view->isAncestorOf(focused));
    };
    QTRY_VERIFY(focusInPage());

    QTest::keyClick(page.windowHandle(), Qt::Key_F6);
    QWidget *button = QApplication::focusWidget();
    QVERIFY(button);
    QCOMPARE(button->accessibleName(), "Back");
    QTest::keyClick(page.windowHandle(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(view->url().path(), "/index.html", 15000);
    QVERIFY(screen.rebuiltTimes(3));
    QVERIFY(!page.canGoBack());
    QTRY_VERIFY(focusInPage());
}

// The binding tells the history's state after each load, and carries out a step back from the
// event loop, as the contract says also when the view or the context has gone in between.
void EngineScreen::bindingTellsTheHistoryAndStepsFromTheEventLoop()
{
    QWidget window;
    NotificationRecorder recorder;
    auto *view = static_cast<EngineWebView *>(
        component.createWebView(&window, server.url("/index.html"), recorder.handlers()));
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("stop"), 1, 15000);
    QCOMPARE(recorder.history, QList<bool>{false});
    evaluate(view, "document.getElementById('next').click()");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("stop"), 2, 15000);
    QCOMPARE(recorder.history, (QList<bool>{false, true}));

    QObject context;
    bool stepped = false;
    view->goBack(&context, [&] { stepped = true; });
    QVERIFY(!stepped); // never before the call returns
    QTRY_VERIFY(stepped);
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("stop"), 3, 15000);
    QCOMPARE(recorder.history.constLast(), false);

    stepped = false;
    view->goBack(&context, [&] { stepped = true; });
    delete view;
    QTest::ignoreMessage(QtWarningMsg, "Unhandled error in go back: the web view is gone");
    QTest::qWait(200);
    QVERIFY(!stepped);

    // A step for a context that is gone runs nothing of it.
    auto *view2 = static_cast<EngineWebView *>(
        component.createWebView(&window, server.url("/index.html"), recorder.handlers()));
    {
        QObject shortLived;
        view2->goBack(&shortLived, [] { QFAIL("ran for a context that is gone"); });
    }
    QTest::qWait(200);
}

void EngineScreen::openOpener(ShownScreen &screen, const QString &path)
{
    screen.page.activateWindow();
    QVERIFY(screen.rebuiltTimes(1));
    QCOMPARE(screen.view->url().path(), path);
}

void EngineScreen::click(ShownScreen &screen, const QString &id)
{
    clickInPage(screen.view, centreOfElement(screen.view, id), Qt::LeftButton, QPoint(600, 400));
}

int EngineScreen::typeUntil(ShownScreen &screen, const std::function<bool()> &seen)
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

// As Jupyter opens a notebook: the window comes first, empty, and gets its address later.
// It is shown in the one web view; back returns to the opener, which is not loaded again.
void EngineScreen::newWindowOpenedEmptyGetsItsAddressLater()
{
    ShownScreen screen(component, server.url("/opener.html"));
    openOpener(screen);
    QWebEngineView *const theView = screen.view;
    click(screen, "later");
    QTRY_COMPARE_WITH_TIMEOUT(theView->url().path(), u"/page2.html"_s, 15000);
    QCOMPARE(engineView(screen)->pageCount(), 2);
    QTRY_VERIFY(screen.page.canGoBack());
    QCOMPARE(screen.page.findChildren<QWebEngineView *>(), QList<QWebEngineView *>{theView});

    const int openerRequests = server.requestCount("/opener.html");
    screen.page.handleBackPressed();
    QTRY_COMPARE_WITH_TIMEOUT(theView->url().path(), u"/opener.html"_s, 15000);
    QTRY_COMPARE(engineView(screen)->pageCount(), 1);
    QTRY_VERIFY(!screen.page.canGoBack());
    QCOMPARE(server.requestCount("/opener.html"), openerRequests);
}

// As print previews and report windows are made: the opener writes into a blank window, at
// once or later. The window lives, in the stack or as a pop-up, shows what was written and
// is a page like any other: the program goes on.
void EngineScreen::windowItsOpenerWritesInto_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("popUp");
    QTest::newRow("stack, at once") << u"written"_s << false;
    QTest::newRow("stack, later") << u"writtenLater"_s << false;
    QTest::newRow("pop-up, at once") << u"writtenPopUp"_s << true;
    QTest::newRow("pop-up, later") << u"writtenPopUpLater"_s << true;
}

void EngineScreen::windowItsOpenerWritesInto()
{
    QFETCH(QString, button);
    QFETCH(bool, popUp);
    ShownScreen screen(component, server.url("/opener.html"));
    openOpener(screen);
    click(screen, button);
    const auto writtenView = [&]() -> QWebEngineView * {
        if (!popUp)
            return engineView(screen)->pageCount() == 2 ? screen.view : nullptr;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &screen.page && window->isVisible())
                if (auto *view = window->findChild<QWebEngineView *>())
                    return view;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(writtenView(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(writtenView(), "document.body ? document.body.innerText : ''").toString(),
        u"Written by the opener"_s, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(writtenView()->title(), u"Report"_s, 15000);
    QCOMPARE(engineView(screen)->pageCount(), popUp ? 1 : 2);
    // The user resizes its window: the page lays out again, and is still there.
    QWidget *window = writtenView()->window();
    // The blank window is its opener's: the service's.
    QCOMPARE(window->windowTitle(), popUp ? u"localhost:%1"_s.arg(server.port()) : u"Tarnwell"_s);
    window->resize(window->size() + QSize(120, 80));
    QTRY_COMPARE(writtenView()->size().width(), window->width());
    QCOMPARE(evaluate(writtenView(), "innerWidth").toInt(), window->width());
    QCOMPARE(evaluate(writtenView(), "document.getElementById('written').innerText").toString(),
             u"Written by the opener"_s);
}

// A frame of another site in the service's page opens a blank window and writes a form into
// it: the window is named by the frame's site, not the service's, in the stack (the bar and
// the title) as in a pop-up (its caption).
void EngineScreen::windowAFrameWritesIntoIsNamedByTheFrame_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("stack") << u"stack"_s;
    QTest::newRow("pop-up") << u"popup"_s;
}

void EngineScreen::windowAFrameWritesIntoIsNamedByTheFrame()
{
    QFETCH(QString, act);
    QUrl framed = server.url("/framed.html");
    framed.setQuery(u"act="_s + act);
    ShownScreen screen(component, framed);
    openOpener(screen, u"/framed.html"_s);
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/frame.html"), 1, 15000);
    click(screen, "frame");
    QWidget *window = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            if (act == u"stack"_s && engineView(screen)->pageCount() == 2)
                window = &screen.page;
            for (QWidget *shown : QApplication::topLevelWidgets())
                if (shown != &screen.page && shown->isVisible() &&
                    shown->findChild<QWebEngineView *>())
                    window = shown;
            return window != nullptr;
        }(),
        15000);
    QWebEngineView *written = window->findChild<QWebEngineView *>();
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(written, "document.getElementById('written') ? 1 : 0").toInt(), 1, 15000);
    const QString frameSite = u"127.0.0.1:%1"_s.arg(server.port());
    if (act == u"stack"_s)
        QTRY_COMPARE(window->windowTitle(), frameSite + u" - Tarnwell"_s);
    else
        QTRY_COMPARE(window->windowTitle(), frameSite);
}

void EngineScreen::newWindowCarriesItsOpenersAddress()
{
    ShownScreen screen(component, server.url("/opener.html"));
    openOpener(screen);
    click(screen, "referred");
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/needs-referrer"_s, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/needs-referrer"), 1, 15000);
    QVERIFY(server.requestsFor("/needs-referrer")
                .constFirst()
                .headers.value("referer")
                .endsWith("/opener.html"));
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "document.body.innerText").toString(),
                              u"Allowed"_s, 15000);
}

// A page the opener's script opened calls window.close(): it closes, its message has reached
// the opener, which is shown again, and the back button goes.
void EngineScreen::scriptOpenedPageClosesItself()
{
    ShownScreen screen(component, server.url("/opener.html"));
    openOpener(screen);
    click(screen, "later");
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/page2.html"_s, 15000);
    QTRY_VERIFY(screen.page.canGoBack());
    evaluate(screen.view, "window.opener.postMessage('signed in', '*'); window.close()");
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/opener.html"_s, 15000);
    QTRY_COMPARE(engineView(screen)->pageCount(), 1);
    QTRY_VERIFY(!screen.page.canGoBack());
    QCOMPARE(evaluate(screen.view, "window.received").toString(), u"signed in"_s);
    // The first page ignores window.close().
    evaluate(screen.view, "window.close()");
    QTest::qWait(1000);
    QVERIFY(screen.page.isVisible());
    QCOMPARE(screen.view->url().path(), u"/opener.html"_s);
}

// As Jupyter's "Download as": a window that only downloads goes and leaves no trace. The
// opener, reached from another page, is shown as it was: the keyboard focus on the button the
// user clicked, and one Back returns to the page before it.
void EngineScreen::newWindowThatOnlyDownloadsCloses_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("its address at once") << u"download"_s;
    QTest::newRow("its address later") << u"downloadLater"_s;
}

void EngineScreen::newWindowThatOnlyDownloadsCloses()
{
    QFETCH(QString, button);
    const QDir downloads(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QFile::remove(downloads.filePath("notebook.ipynb"));
    ShownScreen screen(component, server.url("/index.html"));
    openOpener(screen, u"/index.html"_s);
    evaluate(screen.view, "location.href = '/opener.html'");
    QTRY_VERIFY_WITH_TIMEOUT(screen.view->url().path() == u"/opener.html"_s &&
                                 !screen.view->page()->isLoading() && screen.page.canGoBack(),
                             15000);
    click(screen, button);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(downloads.filePath("notebook.ipynb")), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(engineView(screen)->pageCount(), 1, 15000);
    QCOMPARE(screen.view->url().path(), u"/opener.html"_s);
    QTRY_VERIFY(screen.view->focusProxy()->hasFocus());
    QTRY_COMPARE(evaluate(screen.view, "document.activeElement.id").toString(), button);
    QCOMPARE(screen.view->history()->count(), 2);
    QVERIFY(screen.page.canGoBack());
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/index.html"_s, 10000);
}

// Entries made by script in the opener, a new page, a link in it and an entry there: twenty
// quick presses walk back through all of it and end on the opener's first entry.
void EngineScreen::quickBackPressesAcrossPagesAndEntries()
{
    ShownScreen screen(component, server.url("/opener.html"));
    openOpener(screen);
    QCOMPARE(evaluate(screen.view, "addEntries(2)").toInt(), 3);
    click(screen, "later");
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/page2.html"_s, 15000);
    evaluate(screen.view, "document.getElementById('next').click()");
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/page3.html"_s, 15000);
    evaluate(screen.view, "history.pushState({}, '', '/page3.html?entry=1')");
    QTRY_VERIFY(screen.page.canGoBack());

    for (int press = 0; press < 20; ++press) {
        screen.page.handleBackPressed();
        QTest::qWait(press % 3 == 0 ? 0 : 20);
    }
    const auto settled = [&] {
        QCoreApplication::sendPostedEvents();
        return !screen.view->page()->isLoading() && !screen.page.canGoBack();
    };
    QTRY_VERIFY_WITH_TIMEOUT(settled(), 15000);
    QCOMPARE(engineView(screen)->pageCount(), 1);
    QCOMPARE(screen.view->url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority),
             u"/opener.html"_s);
}

// A "Sign in with ..." button opens the provider's page (another site) in a pop-up window of
// its own, captioned with its host; the pop-up tells its opener and closes.
void EngineScreen::signInPopUpTellsItsOpenerAndCloses()
{
    ShownScreen screen(component, server.url("/opener.html"));
    openOpener(screen);
    const auto popUp = [&]() -> QWidget * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &screen.page && window->isVisible() &&
                window->findChild<QWebEngineView *>())
                return window;
        return nullptr;
    };
    click(screen, "signin");
    QTRY_VERIFY_WITH_TIMEOUT(popUp(), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(popUp()->windowTitle(), u"127.0.0.1:%1"_s.arg(server.port()), 15000);
    QCOMPARE(screen.view->url().path(), u"/opener.html"_s); // the application stays
    QCOMPARE(engineView(screen)->pageCount(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(popUp(), nullptr, 15000);
    QCOMPARE(server.requestCount("/provider.html"), 1);
    QTRY_COMPARE(evaluate(screen.view, "window.received").toString(),
                 u"signed in by the provider"_s);
}

// A file list opens a notebook over itself, and comes back when the notebook goes. Covered,
// the list is a browser's background tab: hidden, no mouse, no keys, no tooltips of its own
// over the notebook. The notebook has the keyboard where its script put the focus; the list
// that comes back is told it is shown, its window gets the focus, and the keys reach it.
void EngineScreen::pageUnderneathIsABackgroundTab()
{
    ShownScreen screen(component, server.url("/tab.html"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    openOpener(screen, u"/tab.html"_s);
    QWebEngineView *view = screen.view;
    QWebEnginePage *list = view->page();
    const QString tooltip = u"the list's tooltip"_s;
    int move = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            moveMouseInPage(view, QPoint(500, 400 + ++move % 3));
            return view->toolTip() == tooltip;
        }(),
        10000);

    click(screen, "openNotebook");
    QTRY_VERIFY_WITH_TIMEOUT(engineView(screen)->pageCount() == 2 &&
                                 view->url().path() == u"/notebook.html"_s &&
                                 !view->page()->isLoading(),
                             15000);
    QTRY_VERIFY(evaluate(view, "document.activeElement.id === 'cell'").toBool());
    const int before = evaluate(list, "events.length").toInt();
    const auto listSince = [&] {
        return evaluate(list, u"events.slice(%1).join(' ')"_s.arg(before)).toString();
    };
    typeUntil(screen, [&] {
        return !evaluate(view, "document.getElementById('cell').value").toString().isEmpty();
    });
    if (QTest::currentTestFailed())
        return;
    for (int step = 0; step < 20; ++step) {
        moveMouseInPage(view, QPoint(100 + 20 * step, 300 + 10 * step));
        QTest::qWait(20);
    }
    QTest::qWait(500);
    QCOMPARE(view->toolTip(), QString());
    QCOMPARE(evaluate(list, "document.visibilityState").toString(), u"hidden"_s);
    QCOMPARE(listSince(), QString());

    screen.page.handleBackPressed();
    QTRY_VERIFY_WITH_TIMEOUT(
        engineView(screen)->pageCount() == 1 && view->url().path() == u"/tab.html"_s, 15000);
    // It becomes visible and takes the focus, and hears nothing else first. The engine delivers
    // the two in either order (the focus may come first, and twice, on a loaded machine).
    const auto shownAndFocused = [&] {
        const QStringList events = listSince().split(u' ', Qt::SkipEmptyParts);
        return events.contains(u"visible"_s) && events.contains(u"focus"_s) &&
               std::all_of(events.cbegin(), events.cend(), [](const QString &event) {
                   return event == u"visible"_s || event == u"focus"_s;
               });
    };
    QTRY_VERIFY2_WITH_TIMEOUT(shownAndFocused(), qPrintable(listSince()), 15000);
    typeUntil(screen, [&] { return listSince().contains(u"key"_s); });
}

// A window wholly covered by another is as one minimised: its page is told it is hidden and
// gets no animation frames, and is told visible again once the window shows. One covered in
// part draws on.
void EngineScreen::coveredWindowDrawsNothing_data()
{
    QTest::addColumn<bool>("wholly");
    QTest::addColumn<bool>("popUpOpen"); // another window is watched too, as a pop-up window is
    QTest::newRow("wholly covered") << true << false;
    QTest::newRow("covered but for a strip") << false << false;
    QTest::newRow("wholly covered, a pop-up window open") << true << true;
}

void EngineScreen::coveredWindowDrawsNothing()
{
    QFETCH(bool, wholly);
    QFETCH(bool, popUpOpen);
    ShownScreen screen(component, server.url("/frames.html"));
    QVERIFY(QTest::qWaitForWindowExposed(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    // Watched after the main window, as a pop-up window's parts are: the window events reach
    // its watch first, and must reach the main window's as well.
    QWidget popUp;
    std::optional<CoveredWindow> popUpWatch;
    if (popUpOpen) {
        popUp.setGeometry(1800, 1000, 100, 60);
        popUp.show();
        QVERIFY(QTest::qWaitForWindowExposed(&popUp));
        popUpWatch.emplace(&popUp, nullptr);
    }
    const auto frames = [&] { return evaluate(screen.view, "frameCount").toInt(); };
    QTRY_VERIFY_WITH_TIMEOUT(frames() > 10, 15000);

    QWidget cover;
    QRect covered = screen.page.frameGeometry().adjusted(-20, -20, 20, 20);
    if (!wholly)
        covered.setRight(screen.page.frameGeometry().right() - 10);
    cover.setGeometry(covered);
    cover.show();
    cover.raise();
    QVERIFY(QTest::qWaitForWindowExposed(&cover));
    if (wholly) {
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "document.visibilityState").toString(),
                                  u"hidden"_s, 15000);
        const int whileCovered = frames();
        QTest::qWait(500);
        QCOMPARE(frames(), whileCovered);

        // Hidden (the tray) and shown again, still under the cover (X keeps its place in the
        // stack), it stays hidden; raised over the cover, it draws; covered once more, it is
        // hidden once more.
        const int told = evaluate(screen.view, "visibility.length").toInt();
        screen.page.hide();
        screen.page.show();
        QTRY_COMPARE_WITH_TIMEOUT(
            evaluate(screen.view, u"visibility.slice(%1).join(' ')"_s.arg(told)).toString(),
            u"visible hidden"_s, 15000);
        screen.page.raise();
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "document.visibilityState").toString(),
                                  u"visible"_s, 15000);
        cover.raise();
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "document.visibilityState").toString(),
                                  u"hidden"_s, 15000);
    } else {
        const int before = frames();
        QTRY_VERIFY_WITH_TIMEOUT(frames() > before + 10, 15000);
        QCOMPARE(evaluate(screen.view, "document.visibilityState").toString(), u"visible"_s);
    }

    cover.hide();
    const int uncovered = frames();
    QTRY_VERIFY_WITH_TIMEOUT(frames() > uncovered + 10, 15000);
    // (Shown again under the cover, the window may draw for a moment before the server says
    // it is covered.)
    const QString allTold = evaluate(screen.view, "visibility.join(' ')").toString();
    if (wholly)
        QVERIFY2(allTold.startsWith(u"visible hidden "_s) && allTold.endsWith(u" hidden visible"_s),
                 qPrintable(allTold));
    else
        QCOMPARE(allTold, u"visible"_s);
}

// A link handed to the program (a second start's, the desktop's): before the first page has
// loaded it takes the start address's place; later it opens as a new page over the shown one,
// whose unsaved work stays, and Back returns to it without loading it again.
void EngineScreen::linkOfTheServiceOpensInTheWindow_data()
{
    QTest::addColumn<bool>("beforeTheFirstPage");
    QTest::newRow("before the first page") << true;
    QTest::newRow("over the shown page") << false;
}

void EngineScreen::linkOfTheServiceOpensInTheWindow()
{
    QFETCH(bool, beforeTheFirstPage);
    ShownScreen screen(component, server.url("/index.html"));
    if (beforeTheFirstPage) {
        component.openLink(server.url("/page2.html?from=link"));
        QVERIFY(screen.rebuiltTimes(1));
        QCOMPARE(screen.view->url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority),
                 u"/page2.html?from=link"_s);
        QCOMPARE(server.requestCount("/index.html"), 0);
        QCOMPARE(engineView(screen)->pageCount(), 1);
        QVERIFY(!screen.page.canGoBack());
        return;
    }
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(screen.view, "window.unsaved = 'draft'");
    component.openLink(server.url("/page2.html?from=link"));
    QTRY_COMPARE_WITH_TIMEOUT(
        screen.view->url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority),
        u"/page2.html?from=link"_s, 15000);
    QCOMPARE(engineView(screen)->pageCount(), 2);
    QTRY_VERIFY(screen.page.canGoBack());

    screen.page.handleBackPressed();
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/index.html"_s, 15000);
    QCOMPARE(engineView(screen)->pageCount(), 1);
    QCOMPARE(evaluate(screen.view, "window.unsaved").toString(), u"draft"_s);
    QCOMPARE(server.requestCount("/index.html"), 1);
    QTRY_VERIFY(!screen.page.canGoBack());
}

// Links from other programs, one over another, past the most pages the window keeps: the first
// page, where the user typed, stays (and with it the unread count), and the oldest above it
// goes, asked first as Back asks it where it holds unsaved work.
void EngineScreen::fullStackKeepsTheFirstPage_data()
{
    QTest::addColumn<QString>("answer"); // to the oldest page's "Leave site?"; none: not asked
    QTest::newRow("the oldest above the first goes") << QString();
    QTest::newRow("its unsaved work asks: Leave") << u"Leave"_s;
    QTest::newRow("its unsaved work asks: Stay") << u"Stay"_s;
}

void EngineScreen::fullStackKeepsTheFirstPage()
{
    QFETCH(QString, answer);
    ShownScreen screen(component, server.url("/index.html?first"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(screen.view, "window.unsaved = 'draft'");
    const auto pageAt = [&](const QString &query) -> QWebEnginePage * {
        for (QWebEnginePage *page : screen.view->findChildren<QWebEnginePage *>())
            if (page->url().query() == query)
                return page;
        return nullptr;
    };
    const auto openLink = [&](int link) {
        const QString path = link == 1 && !answer.isEmpty() ? u"/leave.html"_s : u"/page2.html"_s;
        component.openLink(server.url(u"%1?%2"_s.arg(path).arg(link)));
        QTRY_VERIFY_WITH_TIMEOUT(screen.view->url().query() == QString::number(link) &&
                                     !screen.view->page()->isLoading(),
                                 15000);
    };
    openLink(1);
    if (!answer.isEmpty()) {
        clickInPage(screen.view, centreOfElement(screen.view, "text"));
        typeUntil(screen, [&] {
            return !evaluate(screen.view, "document.getElementById('text').value")
                        .toString()
                        .isEmpty();
        });
    }
    for (int link = 2; link < pageStackBound; ++link)
        openLink(link);
    QCOMPARE(engineView(screen)->pageCount(), pageStackBound);

    DialogAnswers leaving(u"Leave site?"_s, answer);
    openLink(pageStackBound);
    openLink(pageStackBound + 1);
    // Kept, the page is over the bound, and asked again at the next link.
    const bool stays = answer == u"Stay"_s;
    const int kept = pageStackBound + (stays ? 2 : 0);
    QTRY_COMPARE_WITH_TIMEOUT(engineView(screen)->pageCount(), kept, 15000);
    QTest::qWait(500);
    QCOMPARE(engineView(screen)->pageCount(), kept);
    QCOMPARE(leaving.asked.size(), answer.isEmpty() ? 0 : stays ? 2 : 1);
    QCOMPARE(pageAt(u"1"_s) != nullptr, stays);
    QCOMPARE(pageAt(u"2"_s) != nullptr, stays);
    QWebEnginePage *first = pageAt(u"first"_s);
    QVERIFY(first);
    QCOMPARE(evaluate(first, "window.unsaved").toString(), u"draft"_s);
    QCOMPARE(screen.view->url().query(), QString::number(pageStackBound + 1));
}

ENGINE_TEST_MAIN(EngineScreen)
#include "tst_enginescreen.moc"
