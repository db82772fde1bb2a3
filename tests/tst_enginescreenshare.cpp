// The service's page shares the screen or a window on the real engine under Xvfb with a window
// manager: the question names the service and every request is answered, only the service's
// own site is asked, the bar tells the share from the user's pick until the page's document
// goes, and Stop ends it. Before Qt 6.7 every request is refused without a question.
//
// That a capture has ended is read in the engine itself, not in the page: Chromium captures the
// desktop on a thread of its own in this process ("desktopCaptureThread", cut to 15 characters
// by the system), which lives exactly while a capture runs.
#include "screen/TopBar.h"
#include "support/EngineTestMain.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/parts/ScreenShareDialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QWebEnginePage>

#include <csignal>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

ScreenShareDialog *openQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<ScreenShareDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

[[maybe_unused]] int openQuestions()
{
    int open = 0;
    for (QWidget *widget : QApplication::topLevelWidgets())
        open += qobject_cast<ScreenShareDialog *>(widget) && widget->isVisible();
    return open;
}

QPushButton *button(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// The engine's captures that run now.
int capturesRunning()
{
    int running = 0;
    const QDir tasks(u"/proc/self/task"_s);
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + u"/comm"_s));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("desktopCapture"))
            ++running;
    }
    return running;
}

// Picks the entry named `name` in the question and shares it.
[[maybe_unused]] bool share(ScreenShareDialog *question, const QString &name)
{
    auto *list = question->findChild<QTreeWidget *>();
    const QList<QTreeWidgetItem *> found =
        list->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return false;
    list->setCurrentItem(found.constFirst());
    button(question, u"Share"_s)->click();
    return true;
}

} // namespace

class EngineScreenShare : public QObject {
    Q_OBJECT

public:
    explicit EngineScreenShare(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(server.listen());
        // The service's page reaches another site by itself: the window shows it.
        server.route(u"/to-another-site"_s, [this](const HttpRequest &) {
            return HttpResponse{
                302,
                "text/html",
                {{"Location", u"https://127.0.0.1:%1/share.html"_s.arg(server.port()).toUtf8()}},
                {}};
        });
    }
    void refusedWithoutAQuestion_data();
    void refusedWithoutAQuestion();
    void everyRequestAnswered_data();
    void everyRequestAnswered();
    void sharedUntilTheDocumentGoes_data();
    void sharedUntilTheDocumentGoes();
    void manyRequestsOneQuestion();

private:
    std::unique_ptr<ShownScreen> showSharePage(const QString &query = {})
    {
        auto screen =
            std::make_unique<ShownScreen>(component, server.url(u"/share.html"_s + query));
        if (!screen->rebuiltTimes(1))
            return nullptr;
        return screen;
    }
    static void click(ShownScreen &screen, const QString &id)
    {
        clickInPage(screen.view, centreOfElement(screen.view, id));
    }
    static QString result(ShownScreen &screen)
    {
        return evaluate(screen.view, u"window.result"_s).toString();
    }
    // The service's name as every question and the bar give it.
    QString serviceName() const { return u"localhost:%1"_s.arg(server.port()); }

    TestHttpsServer server;
    EngineWebViewComponent component;
};

// No question for what only the service may ask; before Qt 6.7 for anyone.
void EngineScreenShare::refusedWithoutAQuestion_data()
{
    QTest::addColumn<QString>("asker");
    QTest::addColumn<bool>("asked");
    const bool engineAsks = QT_VERSION >= QT_VERSION_CHECK(6, 7, 0);
    QTest::newRow("the service's page") << "service" << engineAsks;
    QTest::newRow("a frame of another site") << "frame" << false;
    QTest::newRow("another site's page in the window") << "other" << false;
}

void EngineScreenShare::refusedWithoutAQuestion()
{
    QFETCH(QString, asker);
    QFETCH(bool, asked);
    const QString other = u"https://127.0.0.1:%1"_s.arg(server.port());
    std::unique_ptr<ShownScreen> screen =
        asker == u"frame" ? showSharePage(u"?frame="_s + other + u"/share-frame.html"_s)
                          : showSharePage();
    QVERIFY(screen);
    QString outcome;
    if (asker == u"frame") {
        // The frame asks as it loads.
        QTRY_VERIFY_WITH_TIMEOUT(
            !evaluate(screen->view, u"window.frameResult"_s).toString().isEmpty() || openQuestion(),
            15000);
        outcome = evaluate(screen->view, u"window.frameResult"_s).toString();
    } else {
        if (asker == u"other") {
            evaluate(screen->view, u"location.href = '/to-another-site'"_s);
            QVERIFY(screen->rebuiltTimes(2));
        }
        click(*screen, u"share"_s);
        QTRY_VERIFY_WITH_TIMEOUT(!result(*screen).isEmpty() || openQuestion(), 15000);
        outcome = result(*screen);
    }
    QCOMPARE(bool(openQuestion()), asked);
    if (asked) {
        button(openQuestion(), u"Cancel"_s)->click();
        QTRY_COMPARE(result(*screen), u"NotAllowedError"_s);
    } else {
        QCOMPARE(outcome, u"NotAllowedError"_s);
    }
    QCOMPARE(capturesRunning(), 0);
    QCOMPARE(screen->page.sharingNotice(), QString());
}

// Each way a question can end without a pick answers the engine's request: the page hears no,
// or goes, and nothing is captured.
void EngineScreenShare::everyRequestAnswered_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("heard"); // what the page's request ends with; empty: the page went
    QTest::newRow("Cancel") << "cancel"
                            << "NotAllowedError";
    QTest::newRow("Escape") << "escape"
                            << "NotAllowedError";
    QTest::newRow("the question's close box") << "close"
                                              << "NotAllowedError";
    QTest::newRow("the page navigates") << "navigate"
                                        << "";
    QTest::newRow("the window closes") << "window"
                                       << "";
    QTest::newRow("the renderer dies") << "renderer"
                                       << "";
}

void EngineScreenShare::everyRequestAnswered()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
    QSKIP("Before Qt 6.7 the program cannot ask what to share");
#else
    QFETCH(QString, how);
    QFETCH(QString, heard);
    std::unique_ptr<ShownScreen> screen = showSharePage();
    QVERIFY(screen);
    click(*screen, u"share"_s);
    QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 15000);
    ScreenShareDialog *question = openQuestion();
    QVERIFY(question->findChild<QLabel *>()->text().startsWith(serviceName() + u" asks"_s));
    QVERIFY(button(question, u"Cancel"_s)->isDefault());
    QVERIFY(!button(question, u"Share"_s)->isEnabled()); // nothing chosen yet
    if (how == u"cancel")
        button(question, u"Cancel"_s)->click();
    else if (how == u"escape")
        QTest::keyClick(question, Qt::Key_Escape);
    else if (how == u"close")
        question->close();
    else if (how == u"navigate")
        evaluate(screen->view, u"location.href = '/index.html'"_s);
    else if (how == u"window")
        screen.reset();
    else if (how == u"renderer")
        ::kill(pid_t(screen->view->page()->renderProcessPid()), SIGKILL);
    QTRY_COMPARE_WITH_TIMEOUT(openQuestions(), 0, 15000);
    if (!heard.isEmpty())
        QTRY_COMPARE(result(*screen), heard);
    // Had the engine shared on its own (its request destroyed unanswered), it would capture now.
    QTest::qWait(1000);
    QCOMPARE(capturesRunning(), 0);
    if (screen)
        QCOMPARE(screen->page.sharingNotice(), QString());
#endif
}

// A pick shares it, and the bar says so from then on, until the page's script tells that every
// track of the share ended (the page's own stop, a clone's too, or Stop, which ends each track
// as a real end does) or the page's document goes (another document, the window closed).
void EngineScreenShare::sharedUntilTheDocumentGoes_data()
{
    QTest::addColumn<QString>("picked");
    QTest::addColumn<QString>("end");
    QTest::newRow("the screen, until another document") << "Entire screen"
                                                        << "navigate";
    QTest::newRow("the screen, until Stop") << "Entire screen"
                                            << "stop";
    QTest::newRow("the screen, until the window closes") << "Entire screen"
                                                         << "window";
    QTest::newRow("the screen, until the page stops it") << "Entire screen"
                                                         << "track";
    QTest::newRow("the screen, until the page stops its clone too") << "Entire screen"
                                                                    << "clone";
    QTest::newRow("the screen, until the page stops a whole stream's clone") << "Entire screen"
                                                                             << "stream clone";
    QTest::newRow("a window, until another document") << "Tarnwell"
                                                      << "navigate";
    // Only the site given the share tells of its end.
    QTest::newRow("the screen, another site's frame says it ended") << "Entire screen"
                                                                    << "forged";
}

void EngineScreenShare::sharedUntilTheDocumentGoes()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
    QSKIP("Before Qt 6.7 the program cannot ask what to share");
#else
    QFETCH(QString, picked);
    QFETCH(QString, end);
    std::unique_ptr<ShownScreen> screen =
        end == u"forged"
            ? showSharePage(u"?frame=https://127.0.0.1:%1/forge-frame.html"_s.arg(server.port()))
            : showSharePage();
    QVERIFY(screen);
    QCOMPARE(capturesRunning(), 0);
    if (end == u"forged") {
        // The other site's frame keeps saying shares began and ended, from before the pick on.
        QTRY_VERIFY(evaluate(screen->view, u"document.getElementById('frame').contentWindow "
                                           "!== null"_s)
                        .toBool());
        QTest::qWait(1000);
        evaluate(screen->view,
                 u"document.getElementById('frame').contentWindow.postMessage('forge', '*')"_s);
        QTRY_COMPARE(evaluate(screen->view, u"window.frameResult"_s).toString(), u"forging"_s);
    }
    click(*screen, u"share"_s);
    QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 15000);
    QVERIFY(share(openQuestion(), picked));
    const bool window = picked != u"Entire screen";
    QTRY_VERIFY_WITH_TIMEOUT(result(*screen).startsWith(u"live "_s), 15000);
    QVERIFY2(result(*screen).endsWith(window ? u" window"_s : u" monitor"_s),
             qPrintable(result(*screen)));
    if (!window)
        QVERIFY2(result(*screen).contains(u" 1920x1080 "_s), qPrintable(result(*screen)));
    const QString notice = window ? serviceName() + u" is sharing the window Tarnwell"_s
                                  : serviceName() + u" is sharing your screen"_s;
    QCOMPARE(screen->page.sharingNotice(), notice);
    auto *bar = screen->page.findChild<TopBar *>();
    QTRY_VERIFY(bar->sharingNotice());
    QCOMPARE(bar->sharingNotice()->text(), notice);
    QVERIFY(bar->stopSharingButton());
    QTRY_COMPARE(capturesRunning(), 1);

    // Once the page's script told of the share, Stop ends it without a reload.
    QTRY_COMPARE(static_cast<QToolButton *>(bar->stopSharingButton())->text(), u"Stop sharing"_s);
    const int loads = server.requestCount(u"/share.html"_s);
    const auto stillShared = [&] {
        QTest::qWait(500);
        return capturesRunning() == 1 && screen->page.sharingNotice() == notice;
    };
    if (end == u"navigate") {
        evaluate(screen->view, u"location.href = '/index.html'"_s);
    } else if (end == u"stop") {
        QTest::mouseClick(bar->stopSharingButton(), Qt::LeftButton);
        // Each track ended as from a real end, in the same document.
        QTRY_VERIFY(evaluate(screen->view, u"window.ended"_s).toBool());
        QCOMPARE(server.requestCount(u"/share.html"_s), loads);
    } else if (end == u"window") {
        screen.reset();
    } else if (end == u"track") {
        evaluate(screen->view, u"window.stream.getTracks().forEach((track) => track.stop())"_s);
    } else if (end == u"clone" || end == u"stream clone") {
        // The clone is kept and the original stopped: still shared.
        evaluate(screen->view, end == u"clone"
                                   ? u"window.kept = window.stream.getVideoTracks()[0].clone()"_s
                                   : u"window.kept = window.stream.clone().getVideoTracks()[0]"_s);
        evaluate(screen->view, u"window.stream.getTracks().forEach((track) => track.stop())"_s);
        QVERIFY(stillShared());
        evaluate(screen->view, u"window.kept.stop()"_s);
    } else if (end == u"forged") {
        QVERIFY(stillShared());
        evaluate(screen->view, u"location.href = '/index.html'"_s);
    }
    QTRY_COMPARE_WITH_TIMEOUT(capturesRunning(), 0, 15000);
    if (screen) {
        QTRY_COMPARE_WITH_TIMEOUT(screen->page.sharingNotice(), QString(), 15000);
        QTRY_COMPARE(bar->sharingNotice(), nullptr);
    }
#endif
}

// A hundred requests at once are one question, and its answer answers them all; after its
// Cancel, a request without a new action of the user's is refused without one.
void EngineScreenShare::manyRequestsOneQuestion()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
    QSKIP("Before Qt 6.7 the program cannot ask what to share");
#else
    std::unique_ptr<ShownScreen> screen = showSharePage();
    QVERIFY(screen);
    click(*screen, u"many"_s);
    QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 15000);
    QTest::qWait(2000);
    QCOMPARE(openQuestions(), 1);
    button(openQuestion(), u"Cancel"_s)->click();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen->view, u"window.results.length"_s).toInt(), 100,
                              15000);
    QCOMPARE(
        evaluate(screen->view, u"window.results.every((result) => result === 'NotAllowedError')"_s)
            .toBool(),
        true);
    QCOMPARE(openQuestions(), 0);
    QCOMPARE(capturesRunning(), 0);

    // No action of the user's since the Cancel: no question.
    evaluate(screen->view, u"ask().then((result) => { window.result = result; })"_s);
    QTRY_COMPARE_WITH_TIMEOUT(result(*screen), u"NotAllowedError"_s, 15000);
    QCOMPARE(openQuestions(), 0);
    // A click of the user's: asked again.
    evaluate(screen->view, u"window.result = ''"_s);
    click(*screen, u"share"_s);
    QTRY_VERIFY_WITH_TIMEOUT(openQuestion(), 15000);
    button(openQuestion(), u"Cancel"_s)->click();
    QTRY_COMPARE(result(*screen), u"NotAllowedError"_s);
#endif
}

ENGINE_TEST_MAIN(EngineScreenShare)
#include "tst_enginescreenshare.moc"
