// The screen's own logic against a fake web view that the test tells the history's state and
// whose commands it completes.
#include "FakeWebView.h"
#include "screen/TopBar.h"
#include "screen/WebViewPage.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

class WebViewPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void creationMakesOneViewWithTheStartAddress();
    void transitions_data();
    void transitions();
    void backPressed_data();
    void backPressed();
    void windowIsExposedByName();
    void barOverTheWholeView();
    void focusRegionKeys_data();
    void focusRegionKeys();
    void focusReturnsToThePageWhenTheButtonGoes();
    void anotherSiteIsNamedWithAWayBack();
    void backKeys_data();
    void backKeys();
    void newerVersionIsToldInTheBar();
    void updateIsInstalledFromTheBar();
    void sharingIsToldAndStoppedInTheBar();
};

namespace {
const QUrl start("https://app.example.test/");
}

void WebViewPageTest::creationMakesOneViewWithTheStartAddress()
{
    FakeWebViewComponent component;
    WebViewPage page(component, start);
    QSignalSpy rebuilds(&page, &WebViewPage::rebuilt);
    QCOMPARE(component.requests, QList<QUrl>{start});
    QCOMPARE(page.canGoBack(), false);
    QCOMPARE(page.windowTitle(), "Tarnwell");

    FakeWebView view;
    component.handlers.created(&view);
    QCOMPARE(rebuilds.size(), 0); // storing the handle rebuilds nothing
    component.handlers.loadStop(&view, start);
    component.handlers.historyChanged(&view, true);
    component.handlers.loadError(&view, start, -105, "gone", false);
    QCOMPARE(rebuilds.size(), 2);
    QCOMPARE(component.requests.size(), 1); // rebuilds never make a second view
}

// Events, in order: "stop" (a finished load), "error" (a failed one), "history=BOOL" (the view
// tells the history's state).
void WebViewPageTest::transitions_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<int>("rebuilds");
    QTest::addColumn<int>("loads");

    QTest::newRow("no event") << QStringList{} << false << 0 << 0;
    QTest::newRow("a load alone rebuilds nothing") << QStringList{"stop"} << false << 0 << 1;
    QTest::newRow("told true") << QStringList{"stop", "history=true"} << true << 1 << 1;
    QTest::newRow("told false") << QStringList{"stop", "history=false"} << false << 1 << 1;
    QTest::newRow("a step within the document is no load")
        << QStringList{"history=true"} << true << 1 << 0;
    QTest::newRow("error") << QStringList{"error"} << false << 1 << 0;
    QTest::newRow("error after true")
        << QStringList{"stop", "history=true", "error"} << false << 2 << 1;
    QTest::newRow("the last state told stands")
        << QStringList{"history=true", "history=false", "history=true"} << true << 3 << 0;
    QTest::newRow("told again after an error")
        << QStringList{"history=true", "error", "stop", "history=true"} << true << 3 << 1;
}

void WebViewPageTest::transitions()
{
    QFETCH(QStringList, events);
    QFETCH(bool, canGoBack);
    QFETCH(int, rebuilds);
    QFETCH(int, loads);

    FakeWebViewComponent component;
    WebViewPage page(component, start);
    QSignalSpy rebuilt(&page, &WebViewPage::rebuilt);
    QSignalSpy loaded(&page, &WebViewPage::pageLoaded);
    FakeWebView view;
    component.handlers.created(&view);

    for (const QString &event : events) {
        if (event == "stop")
            component.handlers.loadStop(&view, start);
        else if (event == "error")
            component.handlers.loadError(&view, std::nullopt, -2, "failed", false);
        else if (event.startsWith("history="))
            component.handlers.historyChanged(&view, event.endsWith("=true"));
        else
            QFAIL(qPrintable("unknown event " + event));
    }
    QCOMPARE(page.canGoBack(), canGoBack);
    QCOMPARE(rebuilt.size(), rebuilds);
    QCOMPARE(loaded.size(), loads);
    QCOMPARE(view.stepsBack, 0);
}

// Steps: "history=BOOL" before the press, "error=BOOL" (an error page, and whether the history
// allows a step back from it), "press"; "nohandle" presses before the view exists.
void WebViewPageTest::backPressed_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("stepsBack");

    QTest::newRow("no handle yet") << QStringList{"nohandle"} << 0;
    QTest::newRow("history allows a step") << QStringList{"history=true", "press"} << 1;
    QTest::newRow("two presses, two steps") << QStringList{"history=true", "press", "press"} << 2;
    QTest::newRow("history allows none: nothing is asked of the view")
        << QStringList{"history=false", "press"} << 0;
    QTest::newRow("the history moved on to its first entry")
        << QStringList{"history=true", "history=false", "press"} << 0;
    QTest::newRow("an error page over a history: its state counts")
        << QStringList{"history=false", "error=true", "press"} << 1;
    QTest::newRow("an error page with nothing behind it")
        << QStringList{"history=true", "error=false", "press"} << 0;
}

void WebViewPageTest::backPressed()
{
    QFETCH(QStringList, steps);
    QFETCH(int, stepsBack);

    if (steps.first() == "nohandle") {
        // Pressed before the view exists: nothing is left over to reach the view once it does.
        FakeWebViewComponent fresh;
        WebViewPage withoutHandle(fresh, start);
        QSignalSpy freshRebuilds(&withoutHandle, &WebViewPage::rebuilt);
        withoutHandle.handleBackPressed();
        FakeWebView late;
        fresh.handlers.created(&late);
        QCoreApplication::processEvents();
        QCOMPARE(late.stepsBack, 0);
        QCOMPARE(freshRebuilds.size(), 0);
        QCOMPARE(withoutHandle.canGoBack(), false);
        return;
    }
    FakeWebViewComponent component;
    WebViewPage page(component, start);
    FakeWebView view;
    component.handlers.created(&view);
    QSignalSpy rebuilt(&page, &WebViewPage::rebuilt);
    int told = 0;
    for (const QString &step : steps) {
        if (step.startsWith("history=")) {
            component.handlers.historyChanged(&view, step == "history=true");
            ++told;
        } else if (step.startsWith("error=")) {
            component.handlers.loadError(&view, std::nullopt, -2, "failed", step == "error=true");
            ++told;
        } else if (step == "press") {
            page.handleBackPressed();
        }
    }
    QCOMPARE(view.stepsBack, stepsBack);
    QCOMPARE(rebuilt.size(), told); // pressing back rebuilds nothing by itself
}

namespace {

// The screen in an active window, the back button shown or not.
struct ActiveScreen {
    FakeWebViewComponent component;
    WebViewPage page{component, start};
    FakeWebView view;

    explicit ActiveScreen(bool canGoBack)
    {
        component.handlers.created(&view);
        component.handlers.loadStop(&view, start);
        component.handlers.historyChanged(&view, canGoBack);
        page.show();
        page.activateWindow();
        if (!QTest::qWaitForWindowActive(&page))
            qWarning("window not active");
        component.widget->setFocus();
    }

    QWidget *backButton() const
    {
        for (QWidget *widget : page.findChildren<QWidget *>())
            if (widget->accessibleName() == "Back")
                return widget;
        return nullptr;
    }
    // Where the focus is: "page", "back" or "elsewhere".
    QString focus() const
    {
        QWidget *focused = QApplication::focusWidget();
        if (focused && focused == component.widget)
            return "page";
        if (focused && focused == backButton())
            return "back";
        return "elsewhere";
    }
};

} // namespace

void WebViewPageTest::windowIsExposedByName()
{
    ActiveScreen screen(false);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&screen.page);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), "Tarnwell");
}

// The bar across the top, the web view below it to the window's edges, nothing between them.
void WebViewPageTest::barOverTheWholeView()
{
    FakeWebViewComponent component;
    WebViewPage page(component, start);
    page.resize(800, 600);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWidget *bar = page.findChild<QToolBar *>();
    QVERIFY(bar);
    const QRect barArea(bar->mapTo(&page, QPoint()), bar->size());
    const QRect viewArea(component.widget->mapTo(&page, QPoint()), component.widget->size());
    QCOMPARE(barArea.topLeft(), QPoint(0, 0));
    QCOMPARE(barArea.width(), 800);
    QVERIFY(barArea.height() >= 50);
    QCOMPARE(viewArea, QRect(0, barArea.bottom() + 1, 800, 600 - barArea.height()));
}

// F6 and Shift+F6 move the focus between the page and the bar, as in browsers; the bar takes it
// only while it has the back button.
void WebViewPageTest::focusRegionKeys_data()
{
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("focus"); // after each key

    QTest::newRow("F6 there and back")
        << true << QStringList{"F6", "F6"} << QStringList{"back", "page"};
    QTest::newRow("Shift+F6 there and back")
        << true << QStringList{"Shift+F6", "Shift+F6"} << QStringList{"back", "page"};
    QTest::newRow("Shift+F6 back from the bar")
        << true << QStringList{"F6", "Shift+F6"} << QStringList{"back", "page"};
    QTest::newRow("no button: the focus stays in the page")
        << false << QStringList{"F6", "Shift+F6"} << QStringList{"page", "page"};
    QTest::newRow("Tab moves on from the button to the page")
        << true << QStringList{"F6", "Tab"} << QStringList{"back", "page"};
}

void WebViewPageTest::focusRegionKeys()
{
    QFETCH(bool, canGoBack);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, focus);
    ActiveScreen screen(canGoBack);
    QTRY_COMPARE(screen.backButton() != nullptr, canGoBack);
    QCOMPARE(screen.focus(), "page");
    for (int i = 0; i < keys.size(); ++i) {
        const QKeySequence key(keys[i]);
        QTest::keyClick(screen.page.windowHandle(), key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(screen.focus(), focus[i]);
    }
}

void WebViewPageTest::focusReturnsToThePageWhenTheButtonGoes()
{
    ActiveScreen screen(true);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F6);
    QCOMPARE(screen.focus(), "back");
    // The step back shows the first page at once (the opener, from a page it opened): the view
    // tells it inside the button's own click, and the button goes.
    screen.view.onStep = [&] { screen.component.handlers.historyChanged(&screen.view, false); };
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Space);
    QCOMPARE(screen.view.stepsBack, 1);
    QCOMPARE(screen.focus(), "page");
    QTRY_COMPARE(screen.backButton(), nullptr);
    QCOMPARE(screen.focus(), "page");
}

// While the shown page is on another site, the bar and the title name it and the bar offers the
// way back, which the keyboard reaches too; a name too long for the bar keeps its end, the site.
void WebViewPageTest::anotherSiteIsNamedWithAWayBack()
{
    ActiveScreen screen(false);
    auto *bar = screen.page.findChild<TopBar *>();
    QSignalSpy rebuilds(&screen.page, &WebViewPage::rebuilt);
    QCOMPARE(bar->siteName(), nullptr);

    screen.component.handlers.siteShown(&screen.view, "signin.other.example.net");
    QCOMPARE(rebuilds.size(), 1);
    QCOMPARE(screen.page.windowTitle(), "signin.other.example.net - Tarnwell");
    QVERIFY(bar->siteName());
    QCOMPARE(bar->siteName()->text(), "signin.other.example.net");
    QTRY_VERIFY(bar->returnButton()->isVisible());
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), bar->returnButton());
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Return);
    QCOMPARE(screen.view.returnsToService, 1);

    const QString longName = QString("a.").repeated(100) + "evil.example.net";
    screen.component.handlers.siteShown(&screen.view, longName);
    const QString shown = bar->siteName()->text();
    QVERIFY2(shown.startsWith(QChar(0x2026)) && shown.endsWith(".evil.example.net"),
             qPrintable(shown));
    QVERIFY(bar->siteName()->sizeHint().width() <= TopBar::siteNameWidth + 40);
    QCOMPARE(bar->siteName()->toolTip(), longName);

    screen.component.handlers.siteShown(&screen.view, QString());
    QCOMPARE(screen.page.windowTitle(), "Tarnwell");
    QCOMPARE(bar->siteName(), nullptr);
    QCOMPARE(bar->returnButton(), nullptr);
    QCOMPARE(screen.focus(), "page");
}

// Alt+Left and the keyboard's Back key ask for the same step back as the button, also where the
// bar shows none (an error page over a history); other combinations are left alone.
void WebViewPageTest::backKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("asksToGoBack");
    QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier) << true;
    QTest::newRow("Alt+Left on the keypad")
        << int(Qt::Key_Left) << int(Qt::AltModifier | Qt::KeypadModifier) << true;
    QTest::newRow("Back key") << int(Qt::Key_Back) << int(Qt::NoModifier) << true;
    QTest::newRow("Left alone") << int(Qt::Key_Left) << int(Qt::NoModifier) << false;
    QTest::newRow("Alt+Shift+Left")
        << int(Qt::Key_Left) << int(Qt::AltModifier | Qt::ShiftModifier) << false;
    QTest::newRow("Ctrl+Left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << false;
    QTest::newRow("Alt+Right") << int(Qt::Key_Right) << int(Qt::AltModifier) << false;
    QTest::newRow("Ctrl+Back") << int(Qt::Key_Back) << int(Qt::ControlModifier) << false;
}

void WebViewPageTest::backKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, asksToGoBack);
    ActiveScreen screen(true);
    screen.component.handlers.loadError(&screen.view, std::nullopt, -2, "failed", true);
    QTRY_COMPARE(screen.backButton(), nullptr);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(screen.view.stepsBack, asksToGoBack ? 1 : 0);
}

// A share of the screen is told in the bar, before a newer version's notice, with its button,
// which stops it; the screen tells the tray too. Its end takes both away.
void WebViewPageTest::sharingIsToldAndStoppedInTheBar()
{
    ActiveScreen screen(false);
    auto *bar = screen.page.findChild<TopBar *>();
    QSignalSpy told(&screen.page, &WebViewPage::sharingChanged);
    screen.page.announceUpdate(
        "1.4.0", [] {}, [] {});
    screen.component.handlers.sharingChanged(&screen.view, "localhost is sharing your screen",
                                             "Stop sharing (reloads the page)");
    QTRY_VERIFY(bar->sharingNotice() && bar->stopSharingButton());
    QCOMPARE(bar->sharingNotice()->text(), "localhost is sharing your screen");
    QCOMPARE(screen.page.sharingNotice(), "localhost is sharing your screen");
    QCOMPARE(static_cast<QToolButton *>(bar->stopSharingButton())->text(),
             "Stop sharing (reloads the page)");
    QTRY_VERIFY(bar->stopSharingButton()->isVisible());
    QVERIFY(bar->stopSharingButton()->geometry().right() < bar->updateNotice()->geometry().left());
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.constFirst().constFirst().toString(), "localhost is sharing your screen");
    QTest::mouseClick(bar->stopSharingButton(), Qt::LeftButton);
    QCOMPARE(screen.view.sharesStopped, 1);

    screen.component.handlers.sharingChanged(&screen.view, {}, {});
    QTRY_COMPARE(bar->sharingNotice(), nullptr);
    QCOMPARE(bar->stopSharingButton(), nullptr);
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.constLast().constFirst().toString(), QString());
    QVERIFY(bar->updateNotice());
}

QTEST_MAIN(WebViewPageTest)
#include "tst_webviewpage.moc"

// A newer version is told of at the bar's end, after another site's name; the keyboard reaches
// its Download button, which leaves the notice, and its other button puts it away.
void WebViewPageTest::newerVersionIsToldInTheBar()
{
    ActiveScreen screen(false);
    auto *bar = screen.page.findChild<TopBar *>();
    QSignalSpy loads(&screen.page, &WebViewPage::pageLoaded);
    int downloads = 0;
    int putAway = 0;
    const qsizetype buttons = bar->findChildren<QToolButton *>().size();
    screen.page.announceUpdate(
        "1.4.0", [&downloads] { ++downloads; }, [&putAway] { ++putAway; });
    QVERIFY(bar->updateNotice());
    QCOMPARE(bar->updateNotice()->text(), "Tarnwell 1.4.0 is available");
    QCOMPARE(screen.page.windowTitle(), "Tarnwell");
    QTRY_VERIFY(bar->downloadButton()->isVisible());
    QVERIFY(bar->putAwayButton()->isVisible());
    // At the end of the bar.
    QVERIFY(bar->putAwayButton()->geometry().right() > bar->width() - 40);

    screen.component.handlers.siteShown(&screen.view, "other.example.net");
    const QList<QAction *> actions = bar->actions();
    auto indexOf = [&](QWidget *widget) {
        for (int i = 0; i < actions.size(); ++i)
            if (bar->widgetForAction(actions[i]) == widget)
                return i;
        return -1;
    };
    QVERIFY(indexOf(bar->returnButton()) < indexOf(bar->updateNotice()));
    screen.component.handlers.siteShown(&screen.view, QString());

    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F6);
    QCOMPARE(QApplication::focusWidget(), bar->downloadButton());
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Return);
    QCOMPARE(downloads, 1);
    QVERIFY(bar->updateNotice()); // still told of until it is put away

    // Another load leaves it as it is.
    screen.component.handlers.loadStop(&screen.view, start);
    QCOMPARE(loads.size(), 1);
    screen.component.handlers.historyChanged(&screen.view, false);
    QVERIFY(bar->updateNotice());

    QTest::mouseClick(bar->putAwayButton(), Qt::LeftButton);
    QCOMPARE(putAway, 1);
    QCOMPARE(downloads, 1);
    QCOMPARE(bar->updateNotice(), nullptr);
    QCOMPARE(screen.page.announcedVersion(), QString());
    QTRY_COMPARE(bar->findChildren<QToolButton *>().size(), buttons);
}

// Where the program installs its updates, the notice offers "Install update" first; while the
// installer comes in, the notice tells how far and the button waits; a failure is told in its
// place and the button is there again. Without an installer there is no such button.
void WebViewPageTest::updateIsInstalledFromTheBar()
{
    ActiveScreen screen(false);
    auto *bar = screen.page.findChild<TopBar *>();
    screen.page.announceUpdate(
        "1.4.0", [] {}, [] {});
    QVERIFY(bar->updateNotice());
    QCOMPARE(bar->installButton(), nullptr);

    int installs = 0;
    screen.page.announceUpdate(
        "1.4.0", [] {}, [] {}, [&installs] { ++installs; });
    QTRY_VERIFY(bar->installButton() && bar->installButton()->isVisible());
    QVERIFY(bar->installButton()->geometry().right() < bar->downloadButton()->geometry().left());
    QTest::mouseClick(bar->installButton(), Qt::LeftButton);
    QCOMPARE(installs, 1);

    screen.page.showUpdateStatus("Downloading Tarnwell 1.4.0: 45%", true);
    QCOMPARE(bar->updateNotice()->text(), "Downloading Tarnwell 1.4.0: 45%");
    QVERIFY(!bar->installButton()->isEnabled());
    QTest::mouseClick(bar->installButton(), Qt::LeftButton);
    QCOMPARE(installs, 1);

    screen.page.showUpdateStatus("The update could not be downloaded: it stalled", false);
    QCOMPARE(bar->updateNotice()->text(), "The update could not be downloaded: it stalled");
    QVERIFY(bar->installButton()->isEnabled());
    QVERIFY(bar->downloadButton()->isVisible());
    QTest::mouseClick(bar->installButton(), Qt::LeftButton);
    QCOMPARE(installs, 2);
}
