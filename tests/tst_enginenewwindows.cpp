// New windows on the real engine: pages over the one that opened them, sign-in pop-ups, the
// service's links, and a full stack that keeps the first page.
#include "EngineScreenFixture.h"

class EngineNewWindows : public EngineScreenFixture {
    Q_OBJECT

public:
    using EngineScreenFixture::EngineScreenFixture;

private Q_SLOTS:
    void newWindowOpenedEmptyGetsItsAddressLater();
    void newWindowCarriesItsOpenersAddress();
    void windowItsOpenerWritesInto_data();
    void windowItsOpenerWritesInto();
    void windowAFrameWritesIntoIsNamedByTheFrame_data();
    void windowAFrameWritesIntoIsNamedByTheFrame();
    void scriptOpenedPageClosesItself();
    void newWindowThatOnlyDownloadsCloses_data();
    void newWindowThatOnlyDownloadsCloses();
    void signInPopUpTellsItsOpenerAndCloses();
    void pageUnderneathIsABackgroundTab();
    void linkOfTheServiceOpensInTheWindow_data();
    void linkOfTheServiceOpensInTheWindow();
    void fullStackKeepsTheFirstPage_data();
    void fullStackKeepsTheFirstPage();
};

// As Jupyter opens a notebook: the window comes first, empty, and gets its address later.
// It is shown in the one web view; back returns to the opener, which is not loaded again.
void EngineNewWindows::newWindowOpenedEmptyGetsItsAddressLater()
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
void EngineNewWindows::windowItsOpenerWritesInto_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("popUp");
    QTest::newRow("stack, at once") << u"written"_s << false;
    QTest::newRow("stack, later") << u"writtenLater"_s << false;
    QTest::newRow("pop-up, at once") << u"writtenPopUp"_s << true;
    QTest::newRow("pop-up, later") << u"writtenPopUpLater"_s << true;
}

void EngineNewWindows::windowItsOpenerWritesInto()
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
void EngineNewWindows::windowAFrameWritesIntoIsNamedByTheFrame_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("stack") << u"stack"_s;
    QTest::newRow("pop-up") << u"popup"_s;
}

void EngineNewWindows::windowAFrameWritesIntoIsNamedByTheFrame()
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

void EngineNewWindows::newWindowCarriesItsOpenersAddress()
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
    QTRY_COMPARE_WITH_TIMEOUT(
        evaluate(screen.view, "document.body ? document.body.innerText : ''").toString(),
        u"Allowed"_s, 15000);
}

// A page the opener's script opened calls window.close(): it closes, its message has reached
// the opener, which is shown again, and the back button goes.
void EngineNewWindows::scriptOpenedPageClosesItself()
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
void EngineNewWindows::newWindowThatOnlyDownloadsCloses_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("its address at once") << u"download"_s;
    QTest::newRow("its address later") << u"downloadLater"_s;
}

void EngineNewWindows::newWindowThatOnlyDownloadsCloses()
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

// A "Sign in with ..." button opens the provider's page (another site) in a pop-up window of
// its own, captioned with its host; the pop-up tells its opener and closes.
void EngineNewWindows::signInPopUpTellsItsOpenerAndCloses()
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
void EngineNewWindows::pageUnderneathIsABackgroundTab()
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

// A link handed to the program (a second start's, the desktop's): before the first page has
// loaded it takes the start address's place; later it opens as a new page over the shown one,
// whose unsaved work stays, and Back returns to it without loading it again.
void EngineNewWindows::linkOfTheServiceOpensInTheWindow_data()
{
    QTest::addColumn<bool>("beforeTheFirstPage");
    QTest::newRow("before the first page") << true;
    QTest::newRow("over the shown page") << false;
}

void EngineNewWindows::linkOfTheServiceOpensInTheWindow()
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
void EngineNewWindows::fullStackKeepsTheFirstPage_data()
{
    QTest::addColumn<QString>("answer"); // to the oldest page's "Leave site?"; none: not asked
    QTest::newRow("the oldest above the first goes") << QString();
    QTest::newRow("its unsaved work asks: Leave") << u"Leave"_s;
    QTest::newRow("its unsaved work asks: Stay") << u"Stay"_s;
}

void EngineNewWindows::fullStackKeepsTheFirstPage()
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

ENGINE_TEST_MAIN(EngineNewWindows)
#include "tst_enginenewwindows.moc"
