// The screen and its history on the real engine: one web view for the run, the back button in a
// real window and from the keyboard, the history told by the binding, quick Back presses.
#include "EngineScreenFixture.h"

class EngineHistory : public EngineScreenFixture {
    Q_OBJECT

public:
    using EngineScreenFixture::EngineScreenFixture;

private Q_SLOTS:
    void history_data();
    void history();
    void oneWebViewForTheWholeRun();
    void firstPageIsLaidOutAtTheViewsSize();
    void backButtonInARealWindow();
    void keyboardReachesTheBackButton();
    void bindingTellsTheHistoryAndSteps();
    void quickBackPressesAcrossPagesAndEntries();
};

// Each step is "ACTION [ARGUMENT] => FLAG [xN] [@PATH]": after the action the screen rebuilds
// once (N times) with FLAG ("none": it does not rebuild), and the view then shows PATH.
//   start PATH: the screen opens PATH; click: the page's script follows its link #next;
//   go PATH: the page's script navigates; push N: the page's script adds N history entries;
//   replace: the page's script replaces its entry; hash: it moves to a fragment;
//   back: the back button's action.
void EngineHistory::history_data()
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
    // A step within one document loads nothing, but the move is told, once per report of the
    // engine: Qt 6.8 reports the entries a script adds at once as one move, Qt 6.4 each.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const QString addedAtOnce = u"push 2 => true x1 @/pushstate.html"_s;
#else
    const QString addedAtOnce = u"push 2 => true x2 @/pushstate.html"_s;
#endif
    QTest::newRow("the entries the page's script adds are told")
        << QStringList{"start /pushstate.html => false", addedAtOnce, "push 1 => true"}
        << "/pushstate.html=1";
    QTest::newRow("a replaced entry is not reported")
        << QStringList{"start /pushstate.html => false", "replace => none", "push 1 => true",
                       "replace => none"}
        << "/pushstate.html=1";
    QTest::newRow("a fragment is a step too")
        << QStringList{"start /pushstate.html => false", "hash => true", "back => false"}
        << "/pushstate.html=1";
    QTest::newRow("back through entries the page's script made")
        << QStringList{"start /pushstate.html => false",
                       "push 1 => true",
                       "push 1 => true",
                       "back => true",
                       "back => false",
                       "back => none"}
        << "/pushstate.html=1";
    QTest::newRow("back with no earlier entry moves nothing")
        << QStringList{"start /index.html => false", "back => none @/index.html"}
        << "/index.html=1";
}

void EngineHistory::history()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, requests);

    std::optional<WebViewPage> page;
    QWebEngineView *view = nullptr;
    std::optional<QSignalSpy> rebuilds;
    RefusingPort refused;
    int entries = 1; // the history's, as the page's script counts them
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
            entries += action[1].toInt();
            QCOMPARE(evaluate(view, u"addEntries(%1)"_s.arg(action[1])).toInt(), entries);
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

void EngineHistory::oneWebViewForTheWholeRun()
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
void EngineHistory::firstPageIsLaidOutAtTheViewsSize()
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

void EngineHistory::backButtonInARealWindow()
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
void EngineHistory::keyboardReachesTheBackButton()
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

// The binding tells the history's state after each load, and steps back when asked, once a
// press; with no earlier entry a press moves nothing.
void EngineHistory::bindingTellsTheHistoryAndSteps()
{
    QWidget window;
    NotificationRecorder recorder;
    auto *view = static_cast<EngineWebView *>(
        component.createWebView(&window, server.url("/index.html"), recorder.handlers()));
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("stop"), 1, 15000);
    QCOMPARE(recorder.history, QList<bool>{false});
    view->goBack();
    QTest::qWait(300);
    QCOMPARE(recorder.count("stop"), 1);
    evaluate(view, "document.getElementById('next').click()");
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("stop"), 2, 15000);
    QCOMPARE(recorder.history, (QList<bool>{false, true}));

    view->goBack();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.count("stop"), 3, 15000);
    QCOMPARE(recorder.history, (QList<bool>{false, true, false}));
    QCOMPARE(view->url().path(), u"/index.html"_s);
}

// Entries made by script in the opener, a new page, a link in it and an entry there: twenty
// quick presses walk back through all of it and end on the opener's first entry.
void EngineHistory::quickBackPressesAcrossPagesAndEntries()
{
    ShownScreen screen(component, server.url("/opener.html"));
    openOpener(screen);
    QCOMPARE(evaluate(screen.view, "addEntries(2)").toInt(), 3);
    click(screen, "later");
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), u"/page2.html"_s, 15000);
    // The new page's address comes before its document: its link once that has been parsed.
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(screen.view, "document.getElementById('next') !== null").toBool(), 15000);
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

ENGINE_TEST_MAIN(EngineHistory)
#include "tst_enginehistory.moc"
