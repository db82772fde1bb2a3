// A page's notifications and its requests for the camera and microphone, on the real engine:
// asked per site and kept, shown by the desktop's notification service (a stand-in on this
// test's own session bus), clicked and withdrawn.
#include "core/StateFile.h"
#include "policy/SitePermissions.h"
#include "screen/TopBar.h"
#include "support/EngineTestMain.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebViewComponent.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

class EngineNotifications : public QObject {
    Q_OBJECT

public:
    explicit EngineNotifications(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void askedOnceAndKept_data();
    void askedOnceAndKept();
    void aFloodOfRequestsIsOneQuestion();
    void dismissedQuestionIsNotAskedAgainUntilTheNextDocument_data();
    void dismissedQuestionIsNotAskedAgainUntilTheNextDocument();
    void shownClickedAndWithdrawn();
    void otherPermissionsAreRefusedUnasked();
    void answerChangedFromTheContextMenu();
    void keptAnswerIsKnownAtLoad_data();
    void keptAnswerIsKnownAtLoad();
    void cameraAndMicrophoneMarkedWhileLive();

private:
    // The visible question with this text, once it is there (null after 10 seconds).
    static QMessageBox *question(const QString &text)
    {
        QMessageBox *found = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    auto *box = qobject_cast<QMessageBox *>(widget);
                    if (box && box->isVisible() && box->text() == text)
                        found = box;
                }
                return found != nullptr;
            },
            10000);
        return found;
    }
    static int visibleQuestions()
    {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets())
            count += qobject_cast<QMessageBox *>(widget) && widget->isVisible();
        return count;
    }
    static void press(QMessageBox *box, const QString &buttonText)
    {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == buttonText)
                button->click();
    }
    // The stand-in's next line that starts with `prefix`, within 10 seconds.
    QString serviceSaid(const QString &prefix)
    {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                while (notificationService.canReadLine()) {
                    const QString line =
                        QString::fromUtf8(notificationService.readLine()).trimmed();
                    if (line.startsWith(prefix)) {
                        found = line;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return found;
    }
    QUrl origin() const { return server.url("/").adjusted(QUrl::RemovePath); }

    TestHttpsServer server;
    QProcess notificationService;
    EngineWebViewComponent component;
};

void EngineNotifications::initTestCase()
{
    QVERIFY(server.listen());
    notificationService.start(TARNWELL_NOTIFICATION_SERVICE);
    QVERIFY(notificationService.waitForStarted());
    QCOMPARE(serviceSaid("ready"), u"ready"_s);
}

void EngineNotifications::cleanup()
{
    for (SitePermission permission :
         {SitePermission::Notifications, SitePermission::Camera, SitePermission::Microphone})
        component.sitePermissions().forget(origin(), permission);
}

void EngineNotifications::askedOnceAndKept_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<SitePermission>>("kept");

    const QString notifications = "Notification.requestPermission().then(p => probeResult = p)";
    const QString camera = "navigator.mediaDevices.getUserMedia({video: true})"
                           ".then(() => probeResult = 'got', e => probeResult = e.name)";
    const QString both = "navigator.mediaDevices.getUserMedia({video: true, audio: true})"
                         ".then(() => probeResult = 'got', e => probeResult = e.name)";
    QTest::newRow("notifications allowed")
        << notifications << "%1 wants to show notifications"
        << "Allow"
        << "granted" << QList<SitePermission>{SitePermission::Notifications};
    QTest::newRow("notifications blocked")
        << notifications << "%1 wants to show notifications"
        << "Block"
        << "denied" << QList<SitePermission>{SitePermission::Notifications};
    QTest::newRow("camera allowed") << camera << "%1 wants to use your camera"
                                    << "Allow"
                                    << "got" << QList<SitePermission>{SitePermission::Camera};
    QTest::newRow("camera blocked")
        << camera << "%1 wants to use your camera"
        << "Block"
        << "NotAllowedError" << QList<SitePermission>{SitePermission::Camera};
    QTest::newRow("camera and microphone blocked")
        << both << "%1 wants to use your camera and microphone"
        << "Block"
        << "NotAllowedError"
        << QList<SitePermission>{SitePermission::Camera, SitePermission::Microphone};
}

// The first request asks, Block the default; the answer is kept for the site, so that the same
// request from a new page of the site gets it without a question, in this run and the next.
void EngineNotifications::askedOnceAndKept()
{
    QFETCH(QString, request);
    QFETCH(QString, text);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QFETCH(QList<SitePermission>, kept);
    ShownScreen screen(component, server.url("/notify.html"));
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(screen.view, "window.probeResult = undefined; " + request);
    // The site as the question names it: the test server is on a port of its own.
    QMessageBox *box = question(text.arg("localhost:" + QString::number(server.port())));
    QVERIFY(box);
    QCOMPARE(box->defaultButton()->text(), u"Block"_s);
    press(box, answer);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                              expected, 10000);

    screen.view->reload();
    QVERIFY(screen.rebuiltTimes(2));
    QCOMPARE(probe(screen.view, request), expected);
    QCOMPARE(visibleQuestions(), 0);
    const SitePermissions file =
        SitePermissions::fromJson(StateFile(StateFile::pathFor("permissions.json")).read());
    for (SitePermission permission : kept)
        QCOMPARE(file.kept(origin(), permission), std::optional(answer == u"Allow"_s));
}

// A page that asks again and again while its question is open raises that one question, and
// every request gets its answer.
void EngineNotifications::aFloodOfRequestsIsOneQuestion()
{
    ShownScreen screen(component, server.url("/notify.html"));
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(screen.view, "window.answers = [];"
                          "for (let i = 0; i < 200; ++i)"
                          "  Notification.requestPermission().then(p => answers.push(p));");
    QMessageBox *box = question(u"localhost:%1 wants to show notifications"_s.arg(server.port()));
    QVERIFY(box);
    // Time for the other requests to come in: none raises a question of its own.
    QTest::qWait(1500);
    QCOMPARE(visibleQuestions(), 1);
    press(box, u"Block"_s);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "answers.length").toInt(), 200, 15000);
    QCOMPARE(evaluate(screen.view, "answers.every(p => p == 'denied')").toBool(), true);
    QCOMPARE(visibleQuestions(), 0);
}

void EngineNotifications::dismissedQuestionIsNotAskedAgainUntilTheNextDocument_data()
{
    QTest::addColumn<bool>("escape"); // else the close box
    QTest::newRow("Esc") << true;
    QTest::newRow("the close box") << false;
}

// The user dismisses the question: the page's requests get a no and raise no question while
// its document lasts; nothing is kept, and its next document may ask again.
void EngineNotifications::dismissedQuestionIsNotAskedAgainUntilTheNextDocument()
{
    QFETCH(bool, escape);
    const QString text = u"localhost:%1 wants to show notifications"_s.arg(server.port());
    const QString request = u"Notification.requestPermission().then(p => probeResult = p)"_s;
    ShownScreen screen(component, server.url("/notify.html"));
    QVERIFY(screen.rebuiltTimes(1));
    evaluate(screen.view, "window.probeResult = undefined; " + request);
    QMessageBox *box = question(text);
    QVERIFY(box);
    if (escape)
        QTest::keyClick(box, Qt::Key_Escape);
    else
        box->close();
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                              u"denied"_s, 10000);
    evaluate(screen.view, "window.answers = [];"
                          "for (let i = 0; i < 20; ++i)"
                          "  Notification.requestPermission().then(p => answers.push(p));");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "answers.length").toInt(), 20, 10000);
    QCOMPARE(visibleQuestions(), 0);
    QCOMPARE(component.sitePermissions().kept(origin(), SitePermission::Notifications),
             std::nullopt);

    screen.view->reload();
    QVERIFY(screen.rebuiltTimes(2));
    QCOMPARE(evaluate(screen.view, "atLoad.notifications").toString(), u"default"_s);
    evaluate(screen.view, request);
    box = question(text);
    QVERIFY(box);
    press(box, u"Block"_s);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "String(window.probeResult)").toString(),
                              u"denied"_s, 10000);
}

// Shown by the desktop as plain text with the program's name and icon and the site; a click
// reaches the page and brings the window forward; the page's close() withdraws it.
void EngineNotifications::shownClickedAndWithdrawn()
{
    component.sitePermissions().change(origin(), SitePermission::Notifications, true);
    ShownScreen screen(component, server.url("/notify.html"));
    QVERIFY(screen.rebuiltTimes(1));
    QCOMPARE(probe(screen.view, "Notification.requestPermission().then(p => probeResult = p)"),
             u"granted"_s);
    evaluate(screen.view, "notify('Hi <b>there</b>', 'Tea & cake <i>at four</i>')");
    const QString shown = serviceSaid("notify ");
    QCOMPARE(shown.section(u' ', 2),
             u"Tarnwell|tarnwell|Hi <b>there</b>|localhost:%1\\nTea &amp; cake &lt;i&gt;at four"
             "&lt;/i&gt;|default,Show|tarnwell"_s.arg(server.port()));
    QTRY_COMPARE(evaluate(screen.view, "events.join()").toString(), u"show"_s);

    const QString id = shown.section(u' ', 1, 1);
    screen.page.showMinimized();
    notificationService.write("click " + id.toUtf8() + "\n");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(screen.view, "events.join()").toString(), u"show,click"_s,
                              10000);
    QTRY_VERIFY(!screen.page.isMinimized());

    evaluate(screen.view, "last.close()");
    QCOMPARE(serviceSaid("close "), "close " + id);
}

// Location and pointer lock are refused at once, with no question; so is the screen's contents
// before Qt 6.7 (from then on the service's page is asked: tst_enginescreenshare).
void EngineNotifications::otherPermissionsAreRefusedUnasked()
{
    ShownScreen screen(component, server.url("/notify.html"));
    QVERIFY(screen.rebuiltTimes(1));
    QCOMPARE(probe(screen.view, "navigator.geolocation.getCurrentPosition("
                                "() => probeResult = 'got', e => probeResult = String(e.code))"),
             u"1"_s); // PERMISSION_DENIED
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
    QCOMPARE(probe(screen.view, "navigator.mediaDevices.getDisplayMedia({video: true})"
                                ".then(() => probeResult = 'got', e => probeResult = e.name)"),
             u"NotAllowedError"_s);
#endif
    QCOMPARE(visibleQuestions(), 0);
}

// The page's context menu offers what was answered for its site; unticked, the next request
// is refused without a question.
void EngineNotifications::answerChangedFromTheContextMenu()
{
    component.sitePermissions().change(origin(), SitePermission::Notifications, true);
    ShownScreen screen(component, server.url("/notify.html"));
    QVERIFY(screen.rebuiltTimes(1));
    screen.page.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&screen.page));
    clickInPage(screen.view, QPoint(200, 200), Qt::RightButton);
    QMenu *menu = shownMenu();
    QVERIFY(menu);
    QAction *allowed = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() ==
            "Allow notifications from localhost:" + QString::number(server.port()))
            allowed = action;
    QVERIFY(allowed);
    QVERIFY(allowed->isCheckable() && allowed->isChecked());
    allowed->trigger();
    QCOMPARE(component.sitePermissions().kept(origin(), SitePermission::Notifications),
             std::optional(false));
    for (QAction *action : menu->actions())
        QVERIFY2(!action->text().contains("camera"), "nothing was answered for the camera");
    menu->close();

    screen.view->reload();
    QVERIFY(screen.rebuiltTimes(2));
    QCOMPARE(probe(screen.view, "Notification.requestPermission().then(p => probeResult = p)"),
             u"denied"_s);
    QCOMPARE(visibleQuestions(), 0);
}

void EngineNotifications::keptAnswerIsKnownAtLoad_data()
{
    QTest::addColumn<SitePermission>("permission");
    QTest::addColumn<QString>("kept"); // "given", "refused", or "forgotten" (given first)
    QTest::addColumn<QString>("read"); // what the page reads as it loads
    const SitePermission notifications = SitePermission::Notifications;
    QTest::newRow("notifications given") << notifications << "given"
                                         << "granted";
    QTest::newRow("notifications refused") << notifications << "refused"
                                           << "denied";
    QTest::newRow("notifications forgotten") << notifications << "forgotten"
                                             << "default";
    // Before Qt 6.8 the engine takes only a yes for a device, and keeps it for the run.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QTest::newRow("camera refused") << SitePermission::Camera << "refused"
                                    << "denied";
    QTest::newRow("camera forgotten") << SitePermission::Camera << "forgotten"
                                      << "prompt";
#endif
    QTest::newRow("camera given") << SitePermission::Camera << "given"
                                  << "granted";
    QTest::newRow("microphone given") << SitePermission::Microphone << "given"
                                      << "granted";
}

// An answer the user gave for a site, in this run or an earlier one, is known to the site's
// pages as they load: a service that checks at load does not offer to turn on what is on.
void EngineNotifications::keptAnswerIsKnownAtLoad()
{
    QFETCH(SitePermission, permission);
    QFETCH(QString, kept);
    QFETCH(QString, read);
    component.sitePermissions().change(origin(), permission, kept != u"refused"_s);
    if (kept == u"forgotten"_s)
        component.sitePermissions().forget(origin(), permission);
    ShownScreen screen(component, server.url("/notify.html"));
    QVERIFY(screen.rebuiltTimes(1));
    const QString name = permission == SitePermission::Notifications ? u"notifications"_s
                         : permission == SitePermission::Camera      ? u"camera"_s
                                                                     : u"microphone"_s;
    QTRY_COMPARE(evaluate(screen.view, u"String(atLoad.%1)"_s.arg(name)).toString(), read);
    QCOMPARE(visibleQuestions(), 0);
}

// Chromium's own stand-in camera and microphone.
// While a page's camera or microphone tracks are live (clones too), the bar says so and offers
// to stop them; the page's own stop, and the bar's, which fires each track's `ended`, end it.
void EngineNotifications::cameraAndMicrophoneMarkedWhileLive()
{
    component.sitePermissions().change(origin(), SitePermission::Camera, true);
    component.sitePermissions().change(origin(), SitePermission::Microphone, true);
    ShownScreen screen(component, server.url("/notify.html"));
    QVERIFY(screen.rebuiltTimes(1));
    auto *bar = screen.page.findChild<TopBar *>();
    const QString site = "localhost:" + QString::number(server.port());
    const auto stopLabel = [&] {
        return bar->stopSharingButton()
                   ? static_cast<QToolButton *>(bar->stopSharingButton())->text()
                   : QString();
    };
    QCOMPARE(probe(screen.view, "navigator.mediaDevices.getUserMedia({video: true, audio: true})"
                                ".then(s => { window.used = s; probeResult = 'got'; },"
                                " e => probeResult = e.name)"),
             u"got"_s);
    QTRY_COMPARE(screen.page.sharingNotice(), site + " is using your camera and microphone");
    QCOMPARE(stopLabel(), "Stop camera and microphone");
    evaluate(screen.view, "window.used.getAudioTracks()[0].stop()");
    QTRY_COMPARE(screen.page.sharingNotice(), site + " is using your camera");
    // A clone kept after its original stops keeps the camera in use.
    evaluate(screen.view, "window.kept = window.used.getVideoTracks()[0].clone();"
                          "window.used.getVideoTracks()[0].stop()");
    QTest::qWait(500);
    QCOMPARE(screen.page.sharingNotice(), site + " is using your camera");
    evaluate(screen.view, "window.kept.stop()");
    QTRY_COMPARE(screen.page.sharingNotice(), QString());
    QCOMPARE(bar->sharingNotice(), nullptr);

    QCOMPARE(probe(screen.view, "navigator.mediaDevices.getUserMedia({video: true})"
                                ".then(s => { window.used = s; window.ended = false;"
                                " s.getVideoTracks()[0].onended = () => window.ended = true;"
                                " probeResult = 'got'; })"),
             u"got"_s);
    QTRY_COMPARE(stopLabel(), "Stop camera");
    QTest::mouseClick(bar->stopSharingButton(), Qt::LeftButton);
    QTRY_VERIFY(evaluate(screen.view, "window.ended").toBool());
    QCOMPARE(evaluate(screen.view, "window.used.getVideoTracks()[0].readyState").toString(),
             "ended");
    QTRY_COMPARE(screen.page.sharingNotice(), QString());
}

ENGINE_TEST_MAIN_WITH_SWITCHES(EngineNotifications, "--use-fake-device-for-media-stream")
#include "tst_enginenotifications.moc"
