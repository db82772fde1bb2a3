// A pop-up window has the browser's parts of the main window, on the real engine.
#include "EngineBrowserFixture.h"

// Opens a pop-up from a page of the main window, does one thing in it for each data row, and
// checks the result. The row's outcome word picks both the action (a click on a link, a right
// click, or a key press) and the later check, so a new word needs a branch in the second chain
// and, unless it is a key, in the first. A download is looked for in the main window; the other
// outcomes are checked on the pop-up's own view, the server's count or a dialog. At the end the
// main window must still show its page at its old zoom.
class EnginePopUpParts : public EngineBrowserFixture {
    Q_OBJECT

public:
    using EngineBrowserFixture::EngineBrowserFixture;

private Q_SLOTS:
    void popUpWindowHasTheBrowsersParts_data();
    void popUpWindowHasTheBrowsersParts();
};

// A pop-up window (a report, a media manager) has what the main window has: the reload and
// zoom keys, find, printing, the main window's context menu (no developer tools), and its
// downloads show in the main window's panel.
void EnginePopUpParts::popUpWindowHasTheBrowsersParts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("outcome");
    // Typed as the column is: QTest matches each value to its column's exact type, and a bare
    // Qt::ControlModifier is an enumerator, not Qt::KeyboardModifiers.
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("F5") << int(Qt::Key_F5) << Qt::KeyboardModifiers() << "reload";
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << "reload";
    QTest::newRow("Ctrl+plus") << int(Qt::Key_Plus) << (ctrl | Qt::ShiftModifier) << "zoom";
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << "find";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << "print";
    // This row and the next work with the mouse, so their key of 0 is never sent.
    QTest::newRow("a download") << 0 << Qt::KeyboardModifiers() << "download";
    QTest::newRow("the context menu") << 0 << Qt::KeyboardModifiers() << "menu";
}

void EnginePopUpParts::popUpWindowHasTheBrowsersParts()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, outcome);
    ShownScreen screen(component, server.url("/opener.html"));
    openBrowserPage(screen);
    clickElement(screen, "popUpPage");
    // Searches afresh at each call and gives null until the window is there, so that the wait
    // below can poll it.
    const auto popUpView = [&]() -> QWebEngineView * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &screen.page && window->isVisible())
                if (auto *view = window->findChild<QWebEngineView *>())
                    return view;
        return nullptr;
    };
    // The null check comes first, as the later conditions use the view. Waiting for the load to
    // end also puts the pop-up's own first request into the count taken below.
    QTRY_VERIFY_WITH_TIMEOUT(popUpView() && popUpView()->url().path() == u"/page2.html"_s &&
                                 !popUpView()->page()->isLoading(),
                             15000);
    QWebEngineView *view = popUpView();
    QWidget *window = view->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The count before the action; a reload must raise it by exactly one, whatever it was.
    const int requests = server.requestCount("/page2.html");
    if (outcome == "download") {
        evaluate(view, "const a = document.createElement('a'); a.id = 'file';"
                       "a.href = '/attachment?name=minutes.txt'; a.textContent = 'minutes';"
                       "a.style = 'position: absolute; left: 20px; top: 200px';"
                       "document.body.append(a)");
        clickInPage(view, centreOfElement(view, "file"));
    } else if (outcome == "menu") {
        // A stored "no" for the camera gives the menu an entry to show, expected below as
        // checkable but not checked.
        component.sitePermissions().change(server.url("/"), SitePermission::Camera, false);
        clickInPage(view, QPoint(300, 400), Qt::RightButton);
    } else {
        clickInPage(view, QPoint(300, 400)); // the focus in the page
        QTest::keyClick(window->windowHandle(), Qt::Key(key), modifiers);
    }

    if (outcome == "reload") {
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/page2.html"), requests + 1, 15000);
    } else if (outcome == "zoom") {
        QTRY_COMPARE(view->zoomFactor(), 1.1);
    } else if (outcome == "find") {
        QTRY_VERIFY(findBox(view) && findBox(view)->isVisible());
    } else if (outcome == "print") {
        QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
        printDialog()->reject();
    } else if (outcome == "menu") {
        QMenu *menu = shownMenu();
        QVERIFY(menu);
        // The menu must hold the pop-up view's own action object, not just one with the same text.
        QVERIFY(menu->actions().contains(view->pageAction(QWebEnginePage::Reload)));
        QVERIFY(!menu->actions().contains(view->pageAction(QWebEnginePage::InspectElement)));
        QVERIFY(!menu->actions().contains(view->pageAction(QWebEnginePage::ViewSource)));
        const QString camera = u"Allow localhost:%1 to use your camera"_s.arg(server.port());
        const auto entries = menu->actions();
        QVERIFY(std::any_of(entries.cbegin(), entries.cend(), [&](const QAction *action) {
            return action->text() == camera && action->isCheckable() && !action->isChecked();
        }));
        menu->close();
        // The decision is kept in the component, outside this window, so it is taken back here.
        component.sitePermissions().forget(server.url("/"), SitePermission::Camera);
    } else {
        // Looked up in the main window's view, though the download began in the pop-up.
        const auto panel = [&] { return overlay(screen.view, "Downloads"); };
        QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isVisible(), 15000);
        // The macro evaluates the lambda again at each try, so labels added to the panel later are
        // found too.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QLabel *label : panel()->findChildren<QLabel *>())
                    if (label->text().contains(u"minutes.txt"_s))
                        return true;
                return false;
            }(),
            15000);
    }
    // The main window's page is as it was.
    QCOMPARE(screen.view->zoomFactor(), 1.0);
    QCOMPARE(screen.view->url().path(), u"/opener.html"_s);
}

ENGINE_TEST_MAIN(EnginePopUpParts)
#include "tst_enginepopupparts.moc"
