// What the web view does for its page as a browser's does: keys, zoom, find, print, copy, full
// screen, sign-in prompts, downloads and the page's dialogs, on the real engine in a real window.
#include "core/StateFile.h"
#include "policy/ZoomLevels.h"
#include "screen/TopBar.h"
#include "screen/WebViewPage.h"
#include "support/DialogAnswers.h"
#include "support/EngineTestMain.h"
#include "support/Notifications.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/parts/DownloadPanel.h"
#include "webengine/parts/FullScreenMode.h"
#include "webengine/parts/PageDialogs.h"
#include "webengine/parts/SignInDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWheelEvent>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

// A company's proxy on 127.0.0.1 that wants ann's password ("right"): it answers 407 until a
// request carries it, then tunnels CONNECT requests to the test's server, whatever host they
// name. It counts the requests it was sent.
class AskingProxy : public QObject {
public:
    explicit AskingProxy(quint16 serverPort)
        : serverPort(serverPort)
    {
        connect(&listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *client = listener.nextPendingConnection())
                connect(client, &QTcpSocket::readyRead, this, [this, client] { handle(client); });
        });
    }
    bool listen() { return listener.listen(QHostAddress::LocalHost); }
    quint16 port() const { return listener.serverPort(); }

    int requests = 0;

private:
    void handle(QTcpSocket *client)
    {
        if (client->property("tunnel").toBool())
            return; // the tunnel's own connection carries it on
        QByteArray &head = heads[client];
        head += client->readAll();
        if (!head.contains("\r\n\r\n"))
            return;
        ++requests;
        const bool signedIn =
            head.contains("Proxy-Authorization: Basic " + QByteArray("ann:right").toBase64());
        head.clear();
        if (!signedIn) {
            client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                          "Proxy-Authenticate: Basic realm=\"Company proxy\"\r\n"
                          "Content-Length: 0\r\n\r\n");
            return;
        }
        client->setProperty("tunnel", true);
        auto *server = new QTcpSocket(client);
        connect(server, &QTcpSocket::connected, client,
                [client] { client->write("HTTP/1.1 200 Connection established\r\n\r\n"); });
        connect(server, &QTcpSocket::readyRead, client,
                [client, server] { client->write(server->readAll()); });
        connect(client, &QTcpSocket::readyRead, server,
                [client, server] { server->write(client->readAll()); });
        connect(client, &QTcpSocket::disconnected, server, &QTcpSocket::disconnectFromHost);
        connect(server, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
        server->connectToHost(QHostAddress::LocalHost, serverPort);
    }

    quint16 serverPort;
    QTcpServer listener;
    QHash<QTcpSocket *, QByteArray> heads;
};

// Answers each sign-in dialog as it shows with the next of `answers` ("user:password", or
// "cancel", which is also the answer once they run out), and records the texts of its labels
// and the count of requests that `requests` tells while it is open.
class SignInAnswers {
public:
    SignInAnswers(QStringList answers, std::function<int()> requests)
        : answers(std::move(answers))
        , requests(std::move(requests))
    {
        timer.setInterval(100);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { answerVisible(); });
        timer.start();
    }

    QList<QStringList> labels;
    QList<int> requestsWhileOpen;

private:
    void answerVisible()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<SignInDialog *>(widget);
            if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool())
                continue;
            dialog->setProperty("answered", true);
            QStringList texts;
            for (QLabel *label : dialog->findChildren<QLabel *>())
                texts << label->text();
            labels << texts;
            requestsWhileOpen << requests();
            const QString answer = answers.value(int(labels.size()) - 1, "cancel");
            if (answer == "cancel") {
                dialog->reject();
                return;
            }
            const QList<QLineEdit *> fields = dialog->findChildren<QLineEdit *>();
            fields[0]->setText(answer.section(':', 0, 0));
            fields[1]->setText(answer.section(':', 1));
            dialog->accept();
        }
    }

    QStringList answers;
    std::function<int()> requests;
    QTimer timer;
};

// The system's handler of file: addresses, recorded in place of opening anything.
class FileHandler : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void handleUrl(const QUrl &url) { opened << url; }
};

} // namespace

Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class EngineBrowser : public QObject {
    Q_OBJECT

public:
    explicit EngineBrowser(const EngineTestEnvironment &environment)
        : certificates(environment.certificates)
        , server(certificates.serverCertificate, certificates.serverKey)
        , askingProxy(startServerAndProxy())
    {
    }

private Q_SLOTS:
    void initTestCase();
    void init() { server.clearRequests(); }
    // Each test starts with every site at 100 per cent, as zoom is kept for all views.
    void cleanup() { component.zoomPerSite().forgetAll(); }
    void keys_data();
    void keys();
    void keysThePageTakesStayThePages();
    void focusAndKeysAfterACrashRecovery();
    void backKeyLeavesAnErrorPage();
    void zoomIsKeptPerSite();
    void findInPage();
    void printToAPdfFile_data();
    void printToAPdfFile();
    void copyFromAUserAction();
    void pageNeverReadsTheClipboard();
    void fullScreen_data();
    void fullScreen();
    void signInPrompt_data();
    void signInPrompt();
    void downloadShowsInThePanel_data();
    void downloadShowsInThePanel();
    void runningDownloadIsCancelled();
    void popUpWindowHasTheBrowsersParts_data();
    void popUpWindowHasTheBrowsersParts();
    void pageDialogsNameTheSite();
    void dialogAfterDialogCanBeStopped();
    void inputWaitsWhileAPageDialogIsOpen();
    void scriptPrintPausesAfterACancel();
    void proxySignInPrompt();
    void lookAlikeHostIsNamedAsItIs_data();
    void lookAlikeHostIsNamedAsItIs();

private:
    // The screen with a history /index.html, /page2.html, /page3.html, shown at /page2.html:
    // the bar shows its back button and both going back and forward are possible.
    void openInTheMiddleOfAHistory(ShownScreen &screen);
    // Where the keyboard focus is before a key: "page", "bar" or "nowhere".
    void placeFocus(ShownScreen &screen, const QString &where);
    static bool focusInPage(QWebEngineView *view)
    {
        QWidget *focused = QApplication::focusWidget();
        return focused && (focused == view || view->isAncestorOf(focused));
    }
    // The view's own panel of that accessible name: the find box, the downloads.
    static QWidget *overlay(QWebEngineView *view, const QString &name)
    {
        for (QWidget *widget : view->findChildren<QWidget *>())
            if (widget->accessibleName() == name && qobject_cast<QFrame *>(widget))
                return widget;
        return nullptr;
    }
    static QWidget *findBox(QWebEngineView *view) { return overlay(view, "Find in page"); }
    static QPrintDialog *printDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QPrintDialog *>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // The screen on the browser fixture, loaded, its window active.
    void openBrowserPage(ShownScreen &screen)
    {
        screen.page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&screen.page));
        QVERIFY(screen.rebuiltTimes(1));
    }
    void clickElement(ShownScreen &screen, const QString &id)
    {
        clickInPage(screen.view, centreOfElement(screen.view, id));
    }
    // Whether the fixture's paragraph shows the engine's find highlights (yellow, the active
    // match orange); the text is black on white.
    static bool showsFindHighlights(QWebEngineView *view)
    {
        const QVariantList box =
            evaluate(view, "(() => { const r = document.getElementById('quote')"
                           ".getBoundingClientRect(); return [r.x, r.y, r.width, r.height]; })()")
                .toList();
        if (box.size() != 4)
            return false;
        const QRect paragraph(box[0].toInt(), box[1].toInt(), box[2].toInt(), box[3].toInt());
        const QImage image = view->grab().toImage();
        for (int y = paragraph.top(); y <= paragraph.bottom(); y += 2)
            for (int x = paragraph.left(); x <= paragraph.right(); x += 2) {
                const QColor colour = image.pixelColor(x, y);
                if (colour.red() > 200 && colour.green() > 120 && colour.blue() < 90)
                    return true;
            }
        return false;
    }
    static double pageZoom(QWebEngineView *view)
    {
        return evaluate(view, "window.devicePixelRatio").toDouble();
    }

    // Whether the page's own zoom is `factor` within 10 seconds.
    static bool zoomedTo(QWebEngineView *view, double factor)
    {
        return QTest::qWaitFor([&] { return qAbs(pageZoom(view) - factor) < 0.01; }, 10000);
    }

    // The server listens before the proxy that leads to it, and both before the engine
    // starts, so that the engine takes the proxy from its start (loopback hosts go past it).
    AskingProxy *startServerAndProxy()
    {
        if (!server.listen())
            qFatal("The test server could not listen");
        auto *asking = new AskingProxy(server.port());
        asking->setParent(this);
        if (!asking->listen())
            qFatal("The test proxy could not listen");
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", asking->port()));
        return asking;
    }

    TestCertificates certificates;
    TestHttpsServer server;
    AskingProxy *askingProxy;
    EngineWebViewComponent component;
};

void EngineBrowser::initTestCase()
{
    server.route("/attachment", &TestHttpsServer::attachment);
}

void EngineBrowser::openInTheMiddleOfAHistory(ShownScreen &screen)
{
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    // Entries of the page's own, so that no row waits for three loads.
    evaluate(screen.view, "history.pushState(null, '', '/page2.html');"
                          "history.pushState(null, '', '/page3.html')");
    QVERIFY(screen.rebuiltTimes(3));
    screen.page.handleBackPressed();
    QVERIFY(screen.rebuiltTimes(4));
    QCOMPARE(screen.view->url().path(), "/page2.html");
    QVERIFY(screen.page.canGoBack());
    QVERIFY(screen.view->history()->canGoForward());
}

void EngineBrowser::placeFocus(ShownScreen &screen, const QString &where)
{
    if (where == "page") {
        clickInPage(screen.view, QPoint(400, 400));
        QTRY_VERIFY(focusInPage(screen.view));
    } else if (where == "bar") {
        QTest::keyClick(screen.page.windowHandle(), Qt::Key_F6);
        QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->accessibleName()
                                                 : QString(),
                     "Back");
    } else {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        QTRY_COMPARE(QApplication::focusWidget(), nullptr);
    }
}

// Each key wherever the focus is: "reload" (the page is requested again), "back"/"forward"
// (the path shown), "zoom N" (the page's own devicePixelRatio), "find" (the find box opens),
// "print" (the print dialog opens).
void EngineBrowser::keys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("outcome");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    for (const QString focus : {"page", "bar", "nowhere"}) {
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::addRow("%s, focus %s", name, qPrintable(focus)) << focus;
        };
        row("F5") << int(Qt::Key_F5) << none << "reload";
        row("Ctrl+R") << int(Qt::Key_R) << ctrl << "reload";
        row("Alt+Left") << int(Qt::Key_Left) << alt << "back /index.html";
        row("Alt+Right") << int(Qt::Key_Right) << alt << "forward /page3.html";
        row("Ctrl+plus") << int(Qt::Key_Plus) << (ctrl | Qt::ShiftModifier) << "zoom 1.1";
        row("Ctrl+=") << int(Qt::Key_Equal) << ctrl << "zoom 1.1";
        row("Ctrl+minus") << int(Qt::Key_Minus) << ctrl << "zoom 0.9";
        row("Ctrl+F") << int(Qt::Key_F) << ctrl << "find";
        row("Ctrl+P") << int(Qt::Key_P) << ctrl << "print";
    }
    QTest::newRow("Ctrl+0 after zooming in") << "page" << int(Qt::Key_0) << ctrl << "zoom 1";
}

void EngineBrowser::keys()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, outcome);

    ShownScreen screen(component, server.url("/index.html"));
    openInTheMiddleOfAHistory(screen);
    QWebEngineView *view = screen.view;
    if (QTest::currentDataTag() == QByteArray("Ctrl+0 after zooming in"))
        view->setZoomFactor(1.5);
    const int requestsBefore = server.requestCount("/page2.html");
    placeFocus(screen, focus);

    QTest::keyClick(screen.page.windowHandle(), Qt::Key(key), modifiers);

    const QStringList expected = outcome.split(' ');
    if (expected[0] == "reload") {
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/page2.html"), requestsBefore + 1, 15000);
        QVERIFY(screen.rebuiltTimes(5));
        QTRY_VERIFY(focusInPage(view)); // typing goes to the page after a reload
    } else if (expected[0] == "back" || expected[0] == "forward") {
        QTRY_COMPARE_WITH_TIMEOUT(view->url().path(), expected[1], 15000);
    } else if (expected[0] == "zoom") {
        const double factor = expected[1].toDouble();
        QTRY_COMPARE(view->zoomFactor(), factor);
        QVERIFY(zoomedTo(view, factor));
    } else if (expected[0] == "find") {
        QTRY_VERIFY(findBox(view) && findBox(view)->isVisible());
    } else if (expected[0] == "print") {
        QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
        printDialog()->reject();
    }
}

// A web application with keys of its own keeps them: what it prevents, the window leaves.
void EngineBrowser::keysThePageTakesStayThePages()
{
    ShownScreen screen(component, server.url("/browser.html"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(screen.view, "window.takeKeys = ['Control+f', 'F5', 'Control+=']");
    placeFocus(screen, "page");

    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F5);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Equal, Qt::ControlModifier);
    QTRY_COMPARE(evaluate(screen.view, "window.keysSeen.join(' ')").toString(),
                 "Control+f F5 Control+=");
    QTest::qWait(1000);
    QVERIFY(!findBox(screen.view) || !findBox(screen.view)->isVisible());
    QCOMPARE(server.requestCount("/browser.html"), 1);
    QCOMPARE(screen.view->zoomFactor(), 1.0);

    // Keys the page only looks at are still the window's.
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Minus, Qt::ControlModifier);
    QTRY_COMPARE(screen.view->zoomFactor(), 0.9);
}

// After the renderer crashed and the page came back by itself, typing goes into the page and
// F5 still reloads.
void EngineBrowser::focusAndKeysAfterACrashRecovery()
{
    ShownScreen screen(component, server.url("/browser.html"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    QTRY_VERIFY(focusInPage(screen.view)); // after start-up
    const qint64 pid = screen.view->page()->renderProcessPid();
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/browser.html"), 2, 15000);
    QVERIFY(screen.rebuiltTimes(2));
    QTRY_VERIFY(focusInPage(screen.view));

    evaluate(screen.view, "document.getElementById('field').focus()");
    for (const Qt::Key key : {Qt::Key_T, Qt::Key_Y, Qt::Key_P, Qt::Key_E, Qt::Key_D})
        QTest::keyClick(screen.page.windowHandle(), key);
    QTRY_COMPARE(evaluate(screen.view, "document.getElementById('field').value").toString(),
                 "typed");
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_F5);
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/browser.html"), 3, 15000);
}

// An error page shows no back button; Alt+Left asks the history itself and goes back.
void EngineBrowser::backKeyLeavesAnErrorPage()
{
    ShownScreen screen(component, server.url("/index.html"));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    QVERIFY(screen.rebuiltTimes(1));
    RefusingPort refused;
    evaluate(screen.view, u"location.href = 'https://localhost:%1/'"_s.arg(refused.port()));
    QVERIFY(screen.rebuiltTimes(2));
    QVERIFY(!screen.page.canGoBack());
    placeFocus(screen, "nowhere");
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().path(), "/index.html", 15000);
}

// A zoom stays with its site for the run: another site shows at its own, and coming back
// shows the zoom again. Ctrl+wheel zooms in the same steps.
void EngineBrowser::zoomIsKeptPerSite()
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

// "quince" is three times in the fixture.
void EngineBrowser::findInPage()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    QWindow *window = screen.page.windowHandle();
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(findBox(screen.view) && findBox(screen.view)->isVisible());
    QWidget *box = findBox(screen.view);
    auto *field = box->findChild<QLineEdit *>();
    QCOMPARE(QApplication::focusWidget(), field);
    // Over the view's top-right corner, inside the view.
    QVERIFY(screen.view->rect().contains(box->geometry()));
    QVERIFY(box->geometry().right() > screen.view->width() - 40);
    QVERIFY(box->geometry().top() < 40);

    const auto matches = [&] {
        for (QLabel *label : box->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                return label->text();
        return QString();
    };
    QTest::keyClicks(field, "quince");
    QTRY_COMPARE(matches(), "1 of 3");
    QTRY_VERIFY(showsFindHighlights(screen.view));
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(matches(), "2 of 3");
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(matches(), "1 of 3");
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    QTRY_COMPARE(matches(), "3 of 3");
    QTest::keyClicks(field, "z");
    QTRY_COMPARE(matches(), "No match");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTRY_COMPARE(matches(), "1 of 3");

    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_VERIFY(!box->isVisible());
    QTRY_VERIFY(focusInPage(screen.view));
    QTRY_VERIFY(!showsFindHighlights(screen.view));
}

// The page's print button opens the print dialog; printed to a PDF file, the file holds the
// page's text; where the file cannot be written, the user is told.
void EngineBrowser::printToAPdfFile_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("a PDF file") << true;
    QTest::newRow("a folder that does not exist") << false;
}

void EngineBrowser::printToAPdfFile()
{
    QFETCH(bool, writable);
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    clickElement(screen, "print");
    QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
    QTemporaryDir folder;
    const QString pdf = folder.filePath(writable ? "page.pdf" : "missing/page.pdf");
    QPrintDialog *dialog = printDialog();
    // The dialog's own file field decides where a PDF goes.
    bool fileFieldFound = false;
    for (QLineEdit *field : dialog->findChildren<QLineEdit *>())
        if (field->text().endsWith(".pdf")) {
            field->setText(pdf);
            fileFieldFound = true;
        }
    QVERIFY(fileFieldFound);
    // Qt asks before it prints into a folder that does not exist: yes.
    DialogAnswers creating(dialog->windowTitle(), u"&Yes"_s);
    QSignalSpy written(screen.view, &QWebEngineView::pdfPrintingFinished);
    dialog->accept();
    if (!writable) {
        const auto failureShown = [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *box = qobject_cast<QMessageBox *>(widget);
                    box && box->isVisible() && box->windowTitle() == "Printing failed")
                    return true;
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(failureShown(), 20000);
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(written.size(), 1, 20000);
    QCOMPARE(written.constFirst(), QVariantList({pdf, true}));
    QProcess text;
    text.start("pdftotext", {pdf, "-"});
    QVERIFY(text.waitForFinished(20000));
    const QByteArray printed = text.readAllStandardOutput().simplified();
    QVERIFY2(printed.contains("A quince grows by the river"), printed.constData());
}

void EngineBrowser::copyFromAUserAction()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    QApplication::clipboard()->setText("before");
    evaluate(screen.view, "window.probeResult = undefined");
    clickElement(screen, "copy");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                              "copied", 10000);
    QTRY_COMPARE(QApplication::clipboard()->text(), "copied by the page");

    evaluate(screen.view, "window.probeResult = undefined");
    clickElement(screen, "copyselection");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                              "copied", 10000);
    QTRY_VERIFY(QApplication::clipboard()->text().startsWith("A quince grows"));
}

// Neither the asynchronous API nor the old command reads the clipboard; the user's Ctrl+V
// still pastes.
void EngineBrowser::pageNeverReadsTheClipboard()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    QApplication::clipboard()->setText("secret from the clipboard");
    clickElement(screen, "field");
    QCOMPARE(probe(screen.view, "navigator.clipboard.readText().then("
                                "(text) => { window.probeResult = 'read: ' + text; },"
                                "(error) => { window.probeResult = error.name; })"),
             "NotAllowedError");
    QCOMPARE(evaluate(screen.view, "document.execCommand('paste')").toBool(), false);
    QCOMPARE(evaluate(screen.view, "document.getElementById('field').value").toString(), "");

    QTest::keyClick(screen.page.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QTRY_COMPARE(evaluate(screen.view, "document.getElementById('field').value").toString(),
                 "secret from the clipboard");
}

void EngineBrowser::fullScreen_data()
{
    QTest::addColumn<QString>("page"); // the page asks with a click on its element "full";
                                       // a framed page with a click into its frame
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<QString>("leave"); // "Esc" or "script" (the page's exitFullscreen())
    QTest::addColumn<QString>("named"); // the host the notice names
    QTest::newRow("normal window, Esc") << "/browser.html" << false << "Esc"
                                        << "localhost";
    QTest::newRow("maximised window, Esc") << "/browser.html" << true << "Esc"
                                           << "localhost";
    QTest::newRow("normal window, the page leaves") << "/browser.html" << false << "script"
                                                    << "localhost";
    QTest::newRow("a frame of another site") << "/framed.html" << false << "Esc"
                                             << "127.0.0.1";
}

void EngineBrowser::fullScreen()
{
    QFETCH(QString, page);
    QFETCH(bool, maximised);
    QFETCH(QString, leave);
    QFETCH(QString, named);
    const bool framed = page == u"/framed.html"_s;
    QUrl address = server.url(page);
    if (framed)
        address.setQuery(u"act=fullscreen"_s);
    ShownScreen screen(component, address);
    if (maximised)
        screen.page.showMaximized();
    openBrowserPage(screen);
    const Qt::WindowStates before = screen.page.windowState();
    QCOMPARE(bool(before & Qt::WindowMaximized), maximised);
    auto *bar = screen.page.findChild<QToolBar *>();
    QVERIFY(bar && bar->isVisible());

    if (framed) {
        QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/frame.html"), 1, 15000);
        clickElement(screen, "frame");
    } else {
        evaluate(screen.view, "window.probeResult = undefined");
        clickElement(screen, "full");
        QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                                  "full screen", 10000);
    }
    QTRY_VERIFY(screen.page.isFullScreen());
    QVERIFY(!bar->isVisible());
    // A notice over the page names the site and the way out, and goes after a few seconds.
    const auto notice = [&]() -> QLabel * {
        for (QLabel *label : screen.view->findChildren<QLabel *>())
            if (label->isVisible() && label->text().contains(u"Press Esc"_s))
                return label;
        return nullptr;
    };
    QTRY_VERIFY(notice());
    QCOMPARE(notice()->text(),
             u"%1:%2 is now full screen\nPress Esc to leave full screen"_s.arg(named).arg(
                 server.port()));
    QVERIFY(screen.view->rect().contains(notice()->geometry()));
    if (QTest::currentDataTag() == QByteArray("normal window, Esc"))
        QTRY_COMPARE_WITH_TIMEOUT(notice(), nullptr, FullScreenMode::noticeMs + 2000);

    if (leave == "Esc")
        QTest::keyClick(screen.page.windowHandle(), Qt::Key_Escape);
    else
        evaluate(screen.view, "document.exitFullscreen()");
    QTRY_VERIFY_WITH_TIMEOUT(!screen.page.isFullScreen(), 10000);
    QCOMPARE(screen.page.windowState(), before);
    QVERIFY(bar->isVisible());
    QTRY_COMPARE(evaluate(screen.view, "String(document.fullscreenElement)").toString(), "null");
}

// Each row: the answers given to the sign-in dialog, one per time it is shown ("user:password"
// or "cancel"), and what the page shows at the end.
void EngineBrowser::signInPrompt_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("shown");
    QTest::newRow("right password") << QStringList{"ann:right"} << "Welcome, Ann";
    QTest::newRow("wrong password, asked again")
        << QStringList{"ann:wrong", "ann:right"} << "Welcome, Ann";
    QTest::newRow("cancel shows the server's page")
        << QStringList{"cancel"} << "Private: sign in required";
}

void EngineBrowser::signInPrompt()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, shown);
    // A server of the row's own: the engine keeps credentials for an origin for the run.
    TestHttpsServer privateServer(certificates.serverCertificate, certificates.serverKey);
    QVERIFY(privateServer.listen());
    // Basic authentication: ann with the password "right".
    privateServer.route("/private", [](const HttpRequest &request) {
        if (request.headers.value("authorization") == "Basic " + QByteArray("ann:right").toBase64())
            return HttpResponse{200, "text/html", {}, "<h1>Welcome, Ann</h1>"};
        return HttpResponse{401,
                            "text/html",
                            {{"WWW-Authenticate", "Basic realm=\"Staff <b>area</b>\""}},
                            "<h1>Private: sign in required</h1>"};
    });
    ShownScreen screen(component, privateServer.url("/index.html"));
    openBrowserPage(screen);

    // While a dialog is open, the server has had one request per dialog shown so far.
    SignInAnswers signIn(answers, [&] { return privateServer.requestCount("/private"); });
    evaluate(screen.view, u"location.href = '%1'"_s.arg(privateServer.url("/private").toString()));
    QVERIFY(screen.rebuiltTimes(2));
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(screen.view, "document.body.innerText").toString().contains(shown), 15000);
    QCOMPARE(signIn.labels.size(), answers.size());
    for (int index = 0; index < signIn.requestsWhileOpen.size(); ++index)
        QCOMPARE(signIn.requestsWhileOpen[index], index + 1);
    const QString headings = signIn.labels.constFirst().join(" | ");
    QVERIFY2(headings.contains(u"localhost:%1 asks you to sign in"_s.arg(privateServer.port())),
             qPrintable(headings));
    // The realm as the server's own words, its markup shown as text.
    QVERIFY2(headings.contains(u"The server says: \u201cStaff <b>area</b>\u201d"_s),
             qPrintable(headings));
}

// Each row: the link's address, what the panel says at the end, and its buttons then.
void EngineBrowser::downloadShowsInThePanel_data()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("file"); // saved in the Downloads folder; empty: nothing saved
    QTest::addColumn<QString>("status");
    QTest::addColumn<QStringList>("buttons");
    QTest::newRow("a file") << "/attachment?name=report.txt"
                            << "report.txt"
                            << "Saved in " + folder << QStringList{"Open", "Show in folder"};
    QTest::newRow("a program the user keeps: not opened from here")
        << "/attachment?name=tool.exe"
        << "tool.exe"
        << "Saved in " + folder << QStringList{"Show in folder"};
    const QString longName =
        u"the-quarterly-report-of-the-board-for-the-meeting-in-december-final-version.txt"_s;
    QTest::newRow("a long name") << "/attachment?name=" + longName << longName
                                 << "Saved in " + folder << QStringList{"Open", "Show in folder"};
    QTest::newRow("a download that breaks off says why")
        << "/broken-download"
        << ""
        << "Failed: the download broke off before the file was complete" << QStringList{};
}

void EngineBrowser::downloadShowsInThePanel()
{
    QFETCH(QString, link);
    QFETCH(QString, file);
    QFETCH(QString, status);
    QFETCH(QStringList, buttons);
    server.route("/broken-download",
                 HttpResponse{200,
                              "application/octet-stream",
                              {{"Content-Disposition", "attachment; filename=\"big.bin\""}},
                              QByteArray(200000, 'x'),
                              0,
                              true});
    DialogAnswers keeping(u"Keep this file?"_s, u"Keep"_s);
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    evaluate(screen.view, u"document.getElementById('download').href = '%1'"_s.arg(link));
    clickElement(screen, "download");
    const auto panel = [&] { return overlay(screen.view, "Downloads"); };
    QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isVisible(), 15000);
    // Each line whole (a long one shows cut in its middle).
    const auto texts = [&] {
        QStringList all;
        for (QLabel *label : panel()->findChildren<QLabel *>())
            if (label->isVisible())
                all << label->accessibleName();
        return all.join(" | ");
    };
    const QString name = file.isEmpty() ? u"big.bin"_s : file;
    // A row added to the shown panel shows from the event loop (after a resumption, say).
    QTRY_VERIFY2_WITH_TIMEOUT(texts().contains(name), qPrintable(texts()), 5000);
    QTRY_VERIFY2_WITH_TIMEOUT(texts().contains(status), qPrintable(texts()), 15000);
    // One row for the download, also where the engine resumed it after a break.
    QCOMPARE(texts().count(name), 1);
    if (!file.isEmpty()) {
        QFile saved(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + "/" +
                    file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), "attached " + file.toUtf8());
    }
    QStringList shown;
    FileHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "handleUrl");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QList<QUrl> expected;
    for (QPushButton *button : panel()->findChildren<QPushButton *>())
        if (button->isVisible()) {
            shown << button->text();
            button->click();
            expected << QUrl::fromLocalFile(button->text() == "Open" ? folder + "/" + file
                                                                     : folder);
        }
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(shown, buttons);
    QCOMPARE(handler.opened, expected);
    // Each line on one line of its own, cut in the middle where it is too long.
    for (QLabel *label : panel()->findChildren<QLabel *>()) {
        const QString whole = label->accessibleName();
        if (!label->isVisible() || whole.isEmpty())
            continue;
        QVERIFY(!label->wordWrap());
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= DownloadPanel::rowWidth);
        if (label->text() != whole) {
            const QStringList ends = label->text().split(QChar(0x2026));
            QCOMPARE(ends.size(), 2);
            QVERIFY(whole.startsWith(ends[0]) && whole.endsWith(ends[1]));
        }
    }
    // A strip along the bottom of the view that the page gives room to: it covers nothing.
    const QRect strip = panel()->geometry();
    QCOMPARE(strip.width(), screen.view->width());
    QCOMPARE(strip.bottom(), screen.view->rect().bottom());
    QVERIFY(screen.view->focusProxy()->geometry().bottom() < strip.top());
    QTRY_COMPARE(evaluate(screen.view, "innerHeight").toInt(), strip.top());
    QVERIFY(strip.height() < screen.view->height() / 4);
    // It stays while the pointer is on it, and goes a few seconds after the download ended.
    if (QTest::currentDataTag() == QByteArray("a file")) {
        QCursor::setPos(panel()->mapToGlobal(panel()->rect().center()));
        QTest::qWait(DownloadPanel::stayMs + 1000);
        QVERIFY(panel()->isVisible());
        QCursor::setPos(screen.view->mapToGlobal(QPoint(10, 10)));
    }
    QTRY_VERIFY_WITH_TIMEOUT(!panel()->isVisible(), 15000);
    QTRY_COMPARE(evaluate(screen.view, "innerHeight").toInt(), screen.view->height());
}

// A download under way is cancelled from the panel: nothing stays in the Downloads folder.
void EngineBrowser::runningDownloadIsCancelled()
{
    server.route("/endless-download",
                 HttpResponse{200,
                              "application/octet-stream",
                              {{"Content-Disposition", "attachment; filename=\"endless.bin\""}},
                              QByteArray(400000, 'x'),
                              0,
                              false,
                              true});
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    evaluate(screen.view, "document.getElementById('download').href = '/endless-download'");
    // The strip's words, its sizes too, are the program's own: US English whatever the
    // system's language.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    clickElement(screen, "download");
    const auto panel = [&] { return overlay(screen.view, "Downloads"); };
    const auto button = [&](const QString &text) -> QPushButton * {
        for (QPushButton *button : panel()->findChildren<QPushButton *>())
            if (button->isVisible() && button->text() == text)
                return button;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isVisible() && button("Cancel"), 15000);
    const auto sizes = [&] {
        for (QLabel *label : panel()->findChildren<QLabel *>())
            if (label->text().contains(u" of "_s))
                return label->text();
        return QString();
    };
    QTRY_COMPARE_WITH_TIMEOUT(sizes(), u"195.31 KiB of 390.63 KiB"_s, 15000);
    QLocale::setDefault(QLocale::system());
    button("Cancel")->click();
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (QLabel *label : panel()->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == u"Cancelled"_s)
                    return true;
            return false;
        }(),
        15000);
    QCOMPARE(button("Cancel"), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(folder.entryList({u"endless*"_s, u"*.crdownload"_s}, QDir::Files),
                              QStringList(), 15000);
}

// A pop-up window (a report, a media manager) has what the main window has: the reload and
// zoom keys, find, printing, the main window's context menu (no developer tools), and its
// downloads show in the main window's panel.
void EngineBrowser::popUpWindowHasTheBrowsersParts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("outcome");
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("F5") << int(Qt::Key_F5) << Qt::KeyboardModifiers() << "reload";
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << "reload";
    QTest::newRow("Ctrl+plus") << int(Qt::Key_Plus) << (ctrl | Qt::ShiftModifier) << "zoom";
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << "find";
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << "print";
    QTest::newRow("a download") << 0 << Qt::KeyboardModifiers() << "download";
    QTest::newRow("the context menu") << 0 << Qt::KeyboardModifiers() << "menu";
}

void EngineBrowser::popUpWindowHasTheBrowsersParts()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, outcome);
    ShownScreen screen(component, server.url("/opener.html"));
    openBrowserPage(screen);
    clickElement(screen, "popUpPage");
    const auto popUpView = [&]() -> QWebEngineView * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window != &screen.page && window->isVisible())
                if (auto *view = window->findChild<QWebEngineView *>())
                    return view;
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(popUpView() && popUpView()->url().path() == u"/page2.html"_s &&
                                 !popUpView()->page()->isLoading(),
                             15000);
    QWebEngineView *view = popUpView();
    QWidget *window = view->window();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    const int requests = server.requestCount("/page2.html");
    if (outcome == "download") {
        evaluate(view, "const a = document.createElement('a'); a.id = 'file';"
                       "a.href = '/attachment?name=minutes.txt'; a.textContent = 'minutes';"
                       "a.style = 'position: absolute; left: 20px; top: 200px';"
                       "document.body.append(a)");
        clickInPage(view, centreOfElement(view, "file"));
    } else if (outcome == "menu") {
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
        QVERIFY(menu->actions().contains(view->pageAction(QWebEnginePage::Reload)));
        QVERIFY(!menu->actions().contains(view->pageAction(QWebEnginePage::InspectElement)));
        QVERIFY(!menu->actions().contains(view->pageAction(QWebEnginePage::ViewSource)));
        const QString camera = u"Allow localhost:%1 to use your camera"_s.arg(server.port());
        const auto entries = menu->actions();
        QVERIFY(std::any_of(entries.cbegin(), entries.cend(), [&](const QAction *action) {
            return action->text() == camera && action->isCheckable() && !action->isChecked();
        }));
        menu->close();
        component.sitePermissions().forget(server.url("/"), SitePermission::Camera);
    } else {
        const auto panel = [&] { return overlay(screen.view, "Downloads"); };
        QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isVisible(), 15000);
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

// alert, confirm and prompt say which site asks, in their caption and their text, and are wide
// enough for the caption; the page's words are text, never markup.
void EngineBrowser::pageDialogsNameTheSite()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    const QString says = u"localhost:%1 says"_s.arg(server.port());
    DialogAnswers alerts(says, u"OK"_s);
    evaluate(screen.view, "alert('<b>Saved</b>')");
    QCOMPARE(alerts.asked, QStringList{says + u"\n\n<b>Saved</b>"_s});
    QVERIFY2(alerts.widths.constFirst() >=
                 screen.page.fontMetrics().horizontalAdvance(says) + PageDialogs::titleBarRoom,
             qPrintable(QString::number(alerts.widths.constFirst())));
    QCOMPARE(evaluate(screen.view, "confirm('Delete it?')").toBool(), true);
    QCOMPARE(alerts.asked.size(), 2);
    QCOMPARE(alerts.formats, QList<Qt::TextFormat>({Qt::PlainText, Qt::PlainText}));

    QString promptTitle;
    QString promptText;
    bool promptOffersToStop = false; // it comes right after another dialog
    int promptWidth = 0;
    QTimer answering;
    answering.setInterval(50);
    connect(&answering, &QTimer::timeout, this, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QInputDialog *>(widget);
                dialog && dialog->isVisible()) {
                promptTitle = dialog->windowTitle();
                promptText = dialog->labelText();
                promptOffersToStop = dialog->findChild<QCheckBox *>() != nullptr;
                promptWidth = dialog->width();
                dialog->setTextValue("Ann");
                dialog->accept();
            }
    });
    answering.start();
    QCOMPARE(evaluate(screen.view, "prompt('Your name?', 'someone')").toString(), "Ann");
    QCOMPARE(promptTitle, says);
    QCOMPARE(promptText, says + u"\n\nYour name?"_s);
    QVERIFY(promptOffersToStop);
    QVERIFY2(promptWidth >=
                 screen.page.fontMetrics().horizontalAdvance(says) + PageDialogs::titleBarRoom,
             qPrintable(QString::number(promptWidth)));

    // A frame without an origin of its own asks in its page's name (were it unnamed, the
    // second answerer takes it and the row fails instead of waiting).
    DialogAnswers unnamed(u" says"_s, u"OK"_s);
    for (const QString &frame : {u"src: 'data:text/html,<script>alert(1)</script>'"_s,
                                 u"sandbox: 'allow-scripts allow-modals', "
                                 u"srcdoc: '<script>alert(2)</script>'"_s})
        evaluate(screen.view, u"document.body.appendChild(Object.assign("
                              u"document.createElement('iframe'), {%1}))"_s.arg(frame));
    QTRY_COMPARE_WITH_TIMEOUT(alerts.asked.size() + unnamed.asked.size(), 4, 15000);
    QStringList fromFrames = alerts.asked.mid(2);
    fromFrames.sort(); // the frames load side by side
    QCOMPARE(fromFrames, QStringList({says + u"\n\n1"_s, says + u"\n\n2"_s}));
}

// A page that shows dialog after dialog: from the second in a row the user may stop them, and
// its alert, confirm and prompt are answered at once until it loads another document.
void EngineBrowser::dialogAfterDialogCanBeStopped()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    DialogAnswers alerts(u"localhost:%1 says"_s.arg(server.port()), u"OK"_s);
    alerts.stopDialogs = true;
    QCOMPARE(evaluate(screen.view, "for (let i = 0; i < 20; ++i) alert(i); 'went on'").toString(),
             u"went on"_s);
    QCOMPARE(alerts.offeredToStop, QList<bool>({false, true}));
    QCOMPARE(evaluate(screen.view, "confirm('Sure?')").toBool(), false);
    QCOMPARE(evaluate(screen.view, "String(prompt('Name?', 'x'))").toString(), u"null"_s);
    QCOMPARE(alerts.asked.size(), 2);

    screen.view->triggerPageAction(QWebEnginePage::Reload);
    QVERIFY(screen.rebuiltTimes(2));
    evaluate(screen.view, "alert('after a reload')");
    QCOMPARE(alerts.asked.size(), 3);
    QCOMPARE(alerts.offeredToStop.constLast(), false);
}

// While the page's dialog waits for its answer, the window's other input waits too: the back
// button, the back key and a click in the page do nothing.
void EngineBrowser::inputWaitsWhileAPageDialogIsOpen()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    evaluate(screen.view, "location.href = '/page2.html'");
    QVERIFY(screen.rebuiltTimes(2));
    QVERIFY(screen.page.canGoBack());
    auto *bar = screen.page.findChild<TopBar *>();
    QTRY_VERIFY(bar->backButton() && bar->backButton()->isVisible());
    evaluate(screen.view, "window.clicks = 0; document.addEventListener('click', () => ++clicks)");
    DialogAnswers alerts(u"localhost:%1 says"_s.arg(server.port()), u"OK"_s);
    alerts.whenAsked = [&] {
        QTest::mouseClick(bar->backButton(), Qt::LeftButton);
        QTest::keyClick(screen.page.windowHandle(), Qt::Key_Left, Qt::AltModifier);
        QTest::mouseClick(screen.view->focusProxy(), Qt::LeftButton, {}, QPoint(300, 300));
    };
    evaluate(screen.view, "alert('Wait')");
    QCOMPARE(alerts.asked.size(), 1);
    QTest::qWait(1500);
    QCOMPARE(screen.view->url().path(), u"/page2.html"_s);
    QCOMPARE(evaluate(screen.view, "clicks").toInt(), 0);
}

// The page's print() asks once more after the user cancelled only after a pause; the user's
// own Ctrl+P prints at once.
void EngineBrowser::scriptPrintPausesAfterACancel()
{
    ShownScreen screen(component, server.url("/browser.html"));
    openBrowserPage(screen);
    evaluate(screen.view, "print()");
    QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
    printDialog()->reject();
    QTRY_COMPARE(printDialog(), nullptr);
    evaluate(screen.view, "print()");
    QTest::qWait(1500);
    QCOMPARE(printDialog(), nullptr);
    QTest::keyClick(screen.page.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY_WITH_TIMEOUT(printDialog(), 10000);
    printDialog()->reject();
}

// A proxy that asks for a password: the dialog names it; while it is open the proxy has had
// one request; with the password the page comes through it.
void EngineBrowser::proxySignInPrompt()
{
    ShownScreen screen(component, server.url("/index.html"));
    openBrowserPage(screen);
    SignInAnswers signIn({"ann:right"}, [&] { return askingProxy->requests; });
    QUrl intranet = server.url("/page2.html");
    intranet.setHost("intranet.test");
    server.route("/to-intranet",
                 HttpResponse{302, "text/html", {{"Location", intranet.toEncoded()}}, {}});
    evaluate(screen.view, u"location.href = '%1'"_s.arg(server.url("/to-intranet").toString()));
    QTRY_COMPARE_WITH_TIMEOUT(screen.view->url().host(), "intranet.test", 15000);
    QTRY_VERIFY_WITH_TIMEOUT(
        evaluate(screen.view, "document.body.innerText").toString().contains("Second page"), 15000);
    QCOMPARE(signIn.requestsWhileOpen, QList<int>{1});
    QCOMPARE(signIn.labels.constFirst().constFirst(),
             u"The proxy 127.0.0.1 asks you to sign in."_s);
}

// A host that reads as another is named in its xn-- form in the bar, the window's title and a
// dialog's caption; one that reads as itself in Unicode. Served through the proxy, under the
// names the test's certificate carries.
void EngineBrowser::lookAlikeHostIsNamedAsItIs_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("name");
    QTest::newRow("a Cyrillic letter in a Latin name")
        << u"app.tarnw\u0435ll.test"_s << u"app.xn--tarnwll-chg.test"_s;
    QTest::newRow("German") << u"b\u00fccher.test"_s << u"b\u00fccher.test"_s;
}

void EngineBrowser::lookAlikeHostIsNamedAsItIs()
{
    QFETCH(QString, host);
    QFETCH(QString, name);
    ShownScreen screen(component, server.url("/index.html"));
    openBrowserPage(screen);
    SignInAnswers signIn({"ann:right"}, [&] { return askingProxy->requests; }); // if still asked
    // Through a redirect of the service's own, so that no click of an earlier row can count.
    QUrl away = server.url("/page2.html");
    away.setHost(host);
    server.route("/to-lookalike",
                 HttpResponse{302, "text/html", {{"Location", away.toEncoded()}}, {}});
    evaluate(screen.view, u"location.href = '/to-lookalike'"_s);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(screen.view, "document.body ? document.body.innerText : ''")
                                 .toString()
                                 .contains("Second page"),
                             15000);
    const QString shown = name + u':' + QString::number(server.port());
    auto *bar = screen.page.findChild<TopBar *>();
    QTRY_VERIFY(bar->siteName());
    QCOMPARE(bar->siteName()->text(), shown);
    QCOMPARE(screen.page.windowTitle(), shown + u" - Tarnwell"_s);
    DialogAnswers alerts(shown + u" says"_s, u"OK"_s);
    evaluate(screen.view, "alert('Your session expired')");
    QCOMPARE(alerts.asked.size(), 1);
}

ENGINE_TEST_MAIN(EngineBrowser)
#include "tst_enginebrowser.moc"
