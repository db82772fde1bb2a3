// The screen on the real engine: the flag follows the history through real loads.
#include "screen/WebViewPage.h"
#include "support/EngineTestMain.h"
#include "support/Notifications.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebView.h"
#include "webengine/EngineWebViewComponent.h"

#include <QApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

class EngineScreen : public QObject {
    Q_OBJECT

public:
    explicit EngineScreen(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(server.listen()); }
    void init() { server.clearRequests(); }
    void history_data();
    void history();
    void oneWebViewForTheWholeRun();
    void backButtonInARealWindow();
    void keyboardReachesTheBackButton();
    void bindingAnswersFromTheEventLoop();

private:
    TestHttpsServer server;
    EngineWebViewComponent component;
};

// Each step is "ACTION [ARGUMENT] => FLAG [@PATH]": after the action the screen rebuilds once
// with FLAG ("none": it does not rebuild), and the view then shows PATH.
//   start PATH: the screen opens PATH; click: the page's script follows its link #next;
//   go PATH: the page's script navigates; push N: the page's script adds N history entries;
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
    QTest::newRow("history changed by the page's script is not a finished load")
        << QStringList{"start /pushstate.html => false", "push 2 => none @/pushstate.html"}
        << "/pushstate.html=1";
    // Stepping back to an entry made by the page's script loads nothing, but is still reported.
    QTest::newRow("back through entries the page's script made")
        << QStringList{"start /pushstate.html => false", "push 2 => none", "back => true",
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
        const QStringList outcome = sides[1].split(" @");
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
                                       ? u"https://127.0.0.1:%1/"_s.arg(refused.port())
                                       : server.url(action[1]).toString();
            evaluate(view, u"location.href = '%1'"_s.arg(target));
        } else if (action[0] == "push") {
            QCOMPARE(evaluate(view, u"addEntries(%1)"_s.arg(action[1])).toInt(),
                     1 + action[1].toInt());
            QVERIFY(view->history()->canGoBack());
        } else if (action[0] == "back") {
            page->handleBackPressed();
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }

        if (outcome[0] == "none") {
            QTest::qWait(1500);
            QCOMPARE(rebuilds->size(), rebuildsBefore);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(rebuilds->size(), rebuildsBefore + 1, 15000);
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

// Qt answers at once; the binding still answers later, and as the contract says when the view
// has gone in between.
void EngineScreen::bindingAnswersFromTheEventLoop()
{
    QWidget window;
    NotificationRecorder recorder;
    auto *view = static_cast<EngineWebView *>(
        component.createWebView(&window, server.url("/index.html"), recorder.handlers()));
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("stop"), 1, 15000);
    evaluate(view, "document.getElementById('next').click()");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("stop"), 2, 15000);

    QObject context;
    std::optional<bool> answer;
    view->queryCanGoBack(&context, [&](bool value) { answer = value; });
    QVERIFY(!answer.has_value()); // never before the call returns
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, true);

    answer.reset();
    bool stepped = false;
    view->queryCanGoBack(&context, [&](bool value) { answer = value; });
    view->goBack(&context, [&] { stepped = true; });
    delete view;
    QTest::ignoreMessage(QtWarningMsg, "Unhandled error in go back: the web view is gone");
    QTRY_VERIFY(answer.has_value());
    QCOMPARE(*answer, false); // a view that is gone cannot go back
    QVERIFY(!stepped);

    // An answer for a context that is gone is dropped.
    auto *view2 = static_cast<EngineWebView *>(
        component.createWebView(&window, server.url("/index.html"), recorder.handlers()));
    {
        QObject shortLived;
        view2->queryCanGoBack(&shortLived, [&](bool) { QFAIL("answered a context that is gone"); });
    }
    QTest::qWait(200);
}

ENGINE_TEST_MAIN(EngineScreen)
#include "tst_enginescreen.moc"
