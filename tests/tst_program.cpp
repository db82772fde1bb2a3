// The real program, started as a user starts it, against the local server at its start address.
#include "app/SceneGraphSetup.h"
#include "core/ProductName.h"
#include "support/EngineTestMain.h"
#include "support/ProcessTree.h"
#include "support/TestHttpsServer.h"
#include "support/TestKdc.h"
#include "support/TestProxy.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QUrlQuery>

#include <csignal>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const quint16 programPort = TARNWELL_LOCAL_PORT; // the test copy of the program opens this port

// An entry of a tray icon's menu, as the desktop's tray reads it over D-Bus.
struct TrayMenuEntry {
    int id = 0;
    QString label;
    int toggleState = -1; // 1 checked, 0 not, -1 no check box
    bool enabled = true;
};

QDBusMessage trayCall(const QString &service, const QString &path, const QString &interface,
                      const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

// The object path of the menu of the tray icon of `service`; empty where it has none.
QString trayMenuPath(const QString &service)
{
    const QDBusMessage menuPath =
        trayCall(service, u"/StatusNotifierItem"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s,
                 {u"org.kde.StatusNotifierItem"_s, u"Menu"_s});
    if (menuPath.type() != QDBusMessage::ReplyMessage)
        return {};
    return menuPath.arguments()
        .constFirst()
        .value<QDBusVariant>()
        .variant()
        .value<QDBusObjectPath>()
        .path();
}

// The menu of the tray icon of `service`, read as a tray reads it (com.canonical.dbusmenu);
// `opened`: told first that it is about to show, as a tray does when the user opens it.
QList<TrayMenuEntry> trayMenu(const QString &service, bool opened = false)
{
    const QString path = trayMenuPath(service);
    if (path.isEmpty())
        return {};
    if (opened)
        trayCall(service, path, u"com.canonical.dbusmenu"_s, u"AboutToShow"_s, {0});
    const QDBusMessage reply = trayCall(service, path, u"com.canonical.dbusmenu"_s, u"GetLayout"_s,
                                        {0, -1, QStringList()});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return {};
    QList<TrayMenuEntry> entries;
    const QDBusArgument layout = reply.arguments().at(1).value<QDBusArgument>();
    int rootId = 0;
    QVariantMap rootProperties;
    layout.beginStructure();
    layout >> rootId >> rootProperties;
    layout.beginArray();
    while (!layout.atEnd()) {
        QDBusVariant child;
        layout >> child;
        const QDBusArgument item = child.variant().value<QDBusArgument>();
        TrayMenuEntry entry;
        QVariantMap properties;
        item.beginStructure();
        item >> entry.id >> properties;
        item.beginArray();
        while (!item.atEnd()) {
            QDBusVariant grandchild;
            item >> grandchild;
        }
        item.endArray();
        item.endStructure();
        entry.label = properties.value(u"label"_s).toString();
        entry.toggleState = properties.value(u"toggle-state"_s, -1).toInt();
        entry.enabled = properties.value(u"enabled"_s, true).toBool();
        if (!entry.label.isEmpty())
            entries.append(entry);
    }
    layout.endArray();
    layout.endStructure();
    return entries;
}

// Clicks the entry of the tray icon's menu labelled `label`, as the desktop's tray does.
bool clickTrayMenu(const QString &service, const QString &label)
{
    const QString path = trayMenuPath(service);
    for (const TrayMenuEntry &entry : trayMenu(service, true)) {
        if (entry.label == label)
            return trayCall(service, path, u"com.canonical.dbusmenu"_s, u"Event"_s,
                            {entry.id, u"clicked"_s, QVariant::fromValue(QDBusVariant(0)), 0u})
                       .type() == QDBusMessage::ReplyMessage;
    }
    return false;
}

// The stand-in of the desktop's tray on the tests' session bus.
class TrayHost {
public:
    bool start()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(TARNWELL_TRAY_HOST);
        return process.waitForReadyRead(10000) && process.readLine() == "ready\n";
    }
    // The service of the next icon that registers; empty where none does.
    QString nextItem()
    {
        if (!QTest::qWaitFor([this] { return process.canReadLine(); }, 15000))
            return {};
        return QString::fromUtf8(process.readLine()).trimmed().section(u' ', 1);
    }
    void stop()
    {
        process.kill();
        process.waitForFinished();
    }

private:
    QProcess process;
};

// Whether the program's window is on screen; where it is, its close box is pressed.
bool windowShowsAndIsClosed()
{
    return QProcess::execute(TARNWELL_CLOSE_WINDOW, {"Tarnwell"}) == 0;
}

} // namespace

// Hears the launcher entry's updates on the session bus, as a dock does.
class LauncherListener : public QObject {
    Q_OBJECT

public:
    QStringList updates; // "APP count N visible B urgent B"

public Q_SLOTS:
    void update(const QString &app, const QVariantMap &properties)
    {
        updates.append(u"%1 count %2 visible %3 urgent %4"_s.arg(
            app, properties.value(u"count"_s).toString(),
            properties.value(u"count-visible"_s).toString(),
            properties.value(u"urgent"_s).toString()));
    }
};

class Program : public QObject {
    Q_OBJECT

public:
    explicit Program(const EngineTestEnvironment &environment)
        : certificates(environment.certificates)
        , server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { QFile::remove(policyFile()); }
    void loginSurvivesARestart();
    void endedFromOutsideKeepsTheLogin_data();
    void endedFromOutsideKeepsTheLogin();
    void secondStartHandsOver();
    void startsAfterTheFirstWasKilled();
    void runsOnEveryPlatform_data();
    void runsOnEveryPlatform();
    void waylandWithoutASeat();
    void linkGivenAtTheStart_data();
    void linkGivenAtTheStart();
    void secondStartOpensItsLink();
    void trayKeepsTheProgramRunning();
    void unreadCountReachesTheLauncher();
    void argumentsAndVariablesOpenNoDebuggingPort();
    void drawsInEitherSceneGraph_data();
    void drawsInEitherSceneGraph();
    void pageGetsTheUsersLanguages_data();
    void pageGetsTheUsersLanguages();
    void keptZoomAtTheStart_data();
    void keptZoomAtTheStart();
    void keptAnswerAtTheStart_data();
    void keptAnswerAtTheStart();
    void policiesReachTheEngine_data();
    void policiesReachTheEngine();
    void singleSignOnSignsIn_data();
    void singleSignOnSignsIn();
    void policiesToldAsTheRunDoes_data();
    void policiesToldAsTheRunDoes();
    void policyFileNotBelieved_data();
    void policyFileNotBelieved();
    void updateCheckCanBeTurnedOff_data();
    void updateCheckCanBeTurnedOff();
    void pagesGoThroughTheDesktopsProxy_data();
    void pagesGoThroughTheDesktopsProxy();
    void startsAtSignIn();
    void trayChoicesSetByPolicy_data();
    void trayChoicesSetByPolicy();
    void autostartEntryInItsPlace_data();
    void autostartEntryInItsPlace();
    void downloadsGoWhereThePolicySays_data();
    void downloadsGoWhereThePolicySays();
    void spellingInThePolicysDictionaries_data();
    void spellingInThePolicysDictionaries();

private:
    // Starts the program and waits until its start page has reported; returns the report.
    QUrlQuery start(QProcess &program, const QStringList &arguments = {});
    QUrlQuery start(QProcess &program, const QStringList &arguments,
                    const QProcessEnvironment &environment);
    void closeWindow(QProcess &program);
    // Whether the engine's cookie database in the test's HOME holds a cookie named `name`.
    bool cookiesOnDiskHold(const QByteArray &name) const;
    // The administrator's policies of the tests' program; none at the start of each test.
    static QString policyFile() { return TARNWELL_LOCAL_POLICY_FOLDER "/policies.json"_L1; }
    bool writePolicies(const QByteArray &json);
    // What tarnwell --policies prints, and its log in `log`.
    QString toldPolicies(QString *log = nullptr);
    // Runs the program with `loggingRules` until its page reported, `lingerMs` more, and until
    // its window was closed; its log (not forwarded) in `log`.
    bool runReadingLog(const QString &loggingRules, int lingerMs, QString *log);
    // The desktop's entry that starts the program at the user's sign-in, in the test's HOME.
    QString autostartEntry() const
    {
        return home->filePath(u".config/autostart/tarnwell.desktop"_s);
    }
    QStringList autostartLines() const;

    TestCertificates certificates;
    TestHttpsServer server;
    // A HOME of each test's own, trusting the test CA: the runs of one test share it.
    std::optional<QTemporaryDir> home;
    QProcessEnvironment environment;
    QString startPage;
};

void Program::initTestCase()
{
    QVERIFY2(server.listen(programPort), qPrintable(u"port %1 is taken"_s.arg(programPort)));
    server.route("/", [this](const HttpRequest &) {
        QFile page(startPage);
        page.open(QIODevice::ReadOnly);
        return HttpResponse{200,
                            "text/html; charset=utf-8",
                            {{"Set-Cookie", "login=kept; Max-Age=86400; Secure; SameSite=Lax"},
                             {"Set-Cookie", "visit=session; Secure; SameSite=Lax"}},
                            page.readAll()};
    });
    server.route("/secret", HttpResponse{200, "text/plain", {}, "secret"});
    for (const QString &path : {u"/unread-foreign.html"_s, u"/unread-frame.html"_s})
        server.route(path, [path](const HttpRequest &) {
            QFile page(u":/fixtures"_s + path);
            page.open(QIODevice::ReadOnly);
            return HttpResponse{200, "text/html; charset=utf-8", {}, page.readAll()};
        });
    // The service's links lead here; the page reports as the start page does.
    server.route("/inbox", [this](const HttpRequest &) {
        QFile page(startPage);
        page.open(QIODevice::ReadOnly);
        return HttpResponse{200, "text/html; charset=utf-8", {}, page.readAll()};
    });
    server.route("/report", HttpResponse{200, "image/gif", {}, {}});
}

void Program::init()
{
    QFile::remove(policyFile());
    startPage = u":/fixtures/program.html"_s;
    server.clearRequests();
    home.emplace();
    QVERIFY(home->isValid());
    QVERIFY(trustInHome(certificates, home->path()));
    const QString runtime = home->filePath("runtime");
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home->path());
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("XDG_CONFIG_HOME", home->filePath(u".config"_s));
}

QUrlQuery Program::start(QProcess &program, const QStringList &arguments)
{
    return start(program, arguments, environment);
}

QUrlQuery Program::start(QProcess &program, const QStringList &arguments,
                         const QProcessEnvironment &environment)
{
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(TARNWELL_LOCAL_PROGRAM, arguments);
    if (!program.waitForStarted())
        return {};
    if (!QTest::qWaitFor([&] { return server.requestCount("/report") > 0; }, 30000))
        return {};
    return QUrlQuery(server.requestsFor("/report").constLast().target);
}

void Program::closeWindow(QProcess &program)
{
    // As a user closes it; asked again if the first request came too early to be heard.
    QCOMPARE(QProcess::execute(TARNWELL_CLOSE_WINDOW, {"Tarnwell"}), 0);
    for (int attempt = 0; attempt < 10 && !program.waitForFinished(3000); ++attempt)
        QProcess::execute(TARNWELL_CLOSE_WINDOW, {"Tarnwell"});
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

bool Program::cookiesOnDiskHold(const QByteArray &name) const
{
    QDirIterator files(home->path(), {u"Cookies"_s}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile database(files.next());
        if (database.open(QIODevice::ReadOnly) && database.readAll().contains(name))
            return true;
    }
    return false;
}

// Two runs with the same HOME, the window closed in between as a user closes it.
void Program::loginSurvivesARestart()
{
    {
        QProcess program;
        const QUrlQuery report = start(program);
        QCOMPARE(report.queryItemValue("storage"), u"none"_s);
        QCOMPARE(server.requestsFor("/").constFirst().headers.value("cookie"), QByteArray());
        closeWindow(program);
    }
    server.clearRequests();
    {
        QProcess program;
        const QUrlQuery report = start(program);
        QCOMPARE(report.queryItemValue("storage"), u"1"_s);
        // Both are back: a login in a session cookie survives the restart too.
        QCOMPARE(server.requestsFor("/").constFirst().headers.value("cookie"),
                 "login=kept; visit=session");
        closeWindow(program);
    }
}

// How a desktop session, systemctl, kill or a terminal end a program: it closes as from its
// window, exits 0, and what the page stored just before is there at the next start. A crash
// keeps the cookies the engine had written, session cookies among them.
void Program::endedFromOutsideKeepsTheLogin_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("a crash, once the engine has written them") << int(SIGKILL);
}

void Program::endedFromOutsideKeepsTheLogin()
{
    QFETCH(int, signal);
    {
        QProcess program;
        QCOMPARE(start(program).queryItemValue("storage"), u"none"_s);
        // The engine writes its cookies some time after they were set, at the latest 30 s on;
        // a crash loses only what it had not written yet.
        if (signal == SIGKILL)
            QTRY_VERIFY_WITH_TIMEOUT(cookiesOnDiskHold("visit"), 60000);
        QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
        QVERIFY(program.waitForFinished(20000));
        if (signal != SIGKILL) {
            QCOMPARE(program.exitStatus(), QProcess::NormalExit);
            QCOMPARE(program.exitCode(), 0);
        }
    }
    server.clearRequests();
    QProcess program;
    if (signal == SIGKILL)
        QVERIFY(!start(program).isEmpty()); // the page's local storage is written later still
    else
        QCOMPARE(start(program).queryItemValue("storage"), u"1"_s);
    QCOMPARE(server.requestsFor("/").constFirst().headers.value("cookie"),
             "login=kept; visit=session");
    closeWindow(program);
}

// A second start while the program runs makes no second engine on the profile: it hands over
// and ends, and the first keeps the profile with what it stored.
void Program::secondStartHandsOver()
{
    QProcess first;
    QCOMPARE(start(first).queryItemValue("storage"), u"none"_s);
    // Of the start page: the first window's icon may still come later.
    const int requests = int(server.requestsFor("/").size());

    QProcess second;
    second.setProcessEnvironment(environment);
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer handOver;
    handOver.start();
    second.start(TARNWELL_LOCAL_PROGRAM);
    QVERIFY(second.waitForFinished(10000));
    qInfo("The second start handed over in %lld ms", handOver.elapsed());
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    QTest::qWait(1000);
    QCOMPARE(server.requestsFor("/").size(), requests); // the second reached no engine, no page

    closeWindow(first);
    server.clearRequests();
    QProcess third;
    QCOMPARE(start(third).queryItemValue("storage"), u"1"_s);
    closeWindow(third);
}

// A program that died leaves its lock behind; it does not keep the next start out.
void Program::startsAfterTheFirstWasKilled()
{
    {
        QProcess first;
        QCOMPARE(start(first).queryItemValue("storage"), u"none"_s);
        first.kill();
        QVERIFY(first.waitForFinished(10000));
    }
    server.clearRequests();
    QProcess next;
    QVERIFY(!start(next).isEmpty());
    closeWindow(next);
}

// The program on each platform Qt offers it: X11, Wayland (most Linux desktops start Qt
// programs there: Weston, shown on the test's own display), and the offscreen and minimal
// platforms, with or without an X display beside them. It starts, its page goes one page on
// and steps back, and it ends cleanly.
void Program::runsOnEveryPlatform_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("withDisplay");
    QTest::newRow("xcb") << u"xcb"_s << true;
    QTest::newRow("wayland") << u"wayland"_s << false;
    QTest::newRow("offscreen") << u"offscreen"_s << false;
    QTest::newRow("offscreen beside a display") << u"offscreen"_s << true;
    QTest::newRow("minimal") << u"minimal"_s << false;
}

void Program::runsOnEveryPlatform()
{
    QFETCH(QString, platform);
    QFETCH(bool, withDisplay);
    startPage = u":/fixtures/program-steps-back.html"_s;
    QProcessEnvironment environment = this->environment;
    environment.insert("QT_QPA_PLATFORM", platform);
    if (!withDisplay) {
        environment.remove("DISPLAY");
        environment.remove("XAUTHORITY");
    }
    QProcess compositor;
    const auto endCompositor = qScopeGuard([&] {
        compositor.terminate();
        compositor.waitForFinished(5000);
    });
    if (platform == u"wayland"_s) {
        // On the test's own X display, whose keyboard and pointer Weston hands on.
        const QString socket = environment.value("XDG_RUNTIME_DIR") + u"/wayland-test"_s;
        compositor.setProcessEnvironment(this->environment);
        compositor.start(u"weston"_s, {u"--backend=x11-backend.so"_s, u"--socket=wayland-test"_s,
                                       u"--idle-time=0"_s});
        QVERIFY(compositor.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(socket).exists(), 10000);
        environment.insert("WAYLAND_DISPLAY", socket);
    }
    QProcess program;
    const QUrlQuery report = start(program, {}, environment);
    QCOMPARE(report.queryItemValue("steppedBack"), u"1"_s);
    QCOMPARE(server.requestCount("/inbox"), 1);
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// A Wayland compositor without a seat (Weston's headless backend, as a kiosk or a remote session
// may be for a while): a field that takes the focus does not bring the program down.
void Program::waylandWithoutASeat()
{
    startPage = u":/fixtures/program-field.html"_s;
    QProcessEnvironment environment = this->environment;
    environment.insert("QT_QPA_PLATFORM", u"wayland"_s);
    environment.remove("DISPLAY");
    environment.remove("XAUTHORITY");
    environment.remove("QT_IM_MODULE");
    QProcess compositor;
    const auto endCompositor = qScopeGuard([&] {
        compositor.terminate();
        compositor.waitForFinished(5000);
    });
    const QString socket = environment.value("XDG_RUNTIME_DIR") + u"/wayland-headless"_s;
    compositor.setProcessEnvironment(this->environment);
    compositor.start(u"weston"_s, {u"--backend=headless-backend.so"_s,
                                   u"--socket=wayland-headless"_s, u"--idle-time=0"_s});
    QVERIFY(compositor.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(socket).exists(), 10000);
    environment.insert("WAYLAND_DISPLAY", socket);
    QProcess program;
    const QUrlQuery report = start(program, {}, environment);
    QVERIFY2(server.requestCount("/") > 0, "the page was not asked for");
    QVERIFY2(
        program.state() == QProcess::Running,
        qPrintable(
            u"ended with %1, status %2"_s.arg(program.exitCode()).arg(int(program.exitStatus()))));
    QCOMPARE(report.queryItemValue("focused"), u"field"_s);
    QTest::qWait(1000);
    QCOMPARE(program.state(), QProcess::Running);
    QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// A link on the command line, as the desktop passes a tarnwell: link: the window opens there
// instead of the start address, when it is one of the service's. (A table of every rule is
// tst_servicelinks'.)
void Program::linkGivenAtTheStart_data()
{
    const QString elsewhere = u"https://127.0.0.1:%1/inbox?x=1"_s.arg(programPort);
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("opened"); // the target the window loads first
    QTest::newRow("a service link") << QStringList{u"tarnwell://inbox?x=2"_s} << u"/inbox?x=2"_s;
    QTest::newRow("an address of the service")
        << QStringList{u"https://localhost:%1/inbox?x=3"_s.arg(programPort)} << u"/inbox?x=3"_s;
    QTest::newRow("another host") << QStringList{elsewhere} << u"/"_s;
    QTest::newRow("two links") << QStringList{u"tarnwell://inbox"_s, u"tarnwell://inbox"_s}
                               << u"/"_s;
}

void Program::linkGivenAtTheStart()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, opened);
    QProcess program;
    QVERIFY(!start(program, arguments).isEmpty());
    const QList<HttpRequest> pages = server.requestsFor(opened.section(u'?', 0, 0));
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.constFirst().target.toString(), opened);
    QCOMPARE(server.requestCount("/inbox") + server.requestCount("/"), 1);
    closeWindow(program);
}

// A later start with a link hands it over and ends; the running program opens it over the
// page it shows, which is not loaded again. A link that is not the service's only shows the
// window, also when another process of the user's hands it over itself.
void Program::secondStartOpensItsLink()
{
    QProcess first;
    QVERIFY(!start(first).isEmpty());
    const QStringList sockets =
        QDir(environment.value("XDG_RUNTIME_DIR")).entryList({u"tarnwell-*"_s}, QDir::System);
    QCOMPARE(sockets.size(), 1);
    QLocalSocket peer;
    peer.connectToServer(QDir(environment.value("XDG_RUNTIME_DIR")).filePath(sockets.first()));
    QVERIFY(peer.waitForConnected(5000));
    const QString elsewhere = u"https://127.0.0.1:%1/inbox?x=1"_s.arg(programPort);
    peer.write("open " + elsewhere.toUtf8().toPercentEncoding() + "\n");
    QTRY_VERIFY((peer.waitForReadyRead(50), peer.canReadLine()));
    QCOMPARE(peer.readLine(), "shown\n");
    const auto startAgain = [this](const QString &link) {
        QProcess later;
        later.setProcessEnvironment(environment);
        later.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        later.start(TARNWELL_LOCAL_PROGRAM, {link});
        return later.waitForFinished(10000) && later.exitStatus() == QProcess::NormalExit &&
               later.exitCode() == 0;
    };
    QVERIFY(startAgain(elsewhere));
    QVERIFY(startAgain(u"tarnwell://inbox?x=2"_s));
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/report"), 2, 15000);
    const QList<HttpRequest> opened = server.requestsFor("/inbox");
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.constFirst().target.toString(), u"/inbox?x=2"_s);
    QCOMPARE(server.requestCount("/"), 1);
    QCOMPARE(first.state(), QProcess::Running);
    closeWindow(first);
}

// On a desktop with a tray: the icon's menu; with "Keep running in the tray when closed" on, the
// close box hides the window and the program runs on, a click on the icon brings the window
// back, and "Quit" ends the program. The choice is there at the next start. (Without a tray, as
// in the other tests here, the close box ends the program.)
void Program::trayKeepsTheProgramRunning()
{
    TrayHost tray;
    QVERIFY(tray.start());
    const auto itemOf = [&tray] { return tray.nextItem(); };
    const auto quitFromTheTray = [](QProcess &program, const QString &item) {
        QVERIFY(clickTrayMenu(item, u"Quit"_s));
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    };
    const auto windowShows = windowShowsAndIsClosed;
    const auto windowHidden = [&windowShows] { return !windowShows(); };
    const QString keepRunning = u"Keep running in the tray when closed"_s;
    {
        QProcess program;
        QVERIFY(!start(program).isEmpty());
        const QString item = itemOf();
        QVERIFY(!item.isEmpty());
        QList<TrayMenuEntry> menu;
        QTRY_VERIFY((menu = trayMenu(item)).size() == 5);
        QCOMPARE(menu.at(0).label, u"Show Tarnwell"_s);
        QCOMPARE(menu.at(1).label, keepRunning);
        QCOMPARE(menu.at(1).toggleState, 0);
        QCOMPARE(menu.at(4).label, u"Quit"_s);

        QVERIFY(clickTrayMenu(item, keepRunning));
        QTRY_COMPARE(trayMenu(item).value(1).toggleState, 1);
        QVERIFY(windowShows()); // closed with the close box: hidden
        QVERIFY(QTest::qWaitFor(windowHidden, 15000));
        QTest::qWait(1000);
        QCOMPARE(program.state(), QProcess::Running);
        QCOMPARE(server.requestCount("/"), 1);

        QCOMPARE(trayCall(item, u"/StatusNotifierItem"_s, u"org.kde.StatusNotifierItem"_s,
                          u"Activate"_s, {0, 0})
                     .type(),
                 QDBusMessage::ReplyMessage);
        QVERIFY(QTest::qWaitFor(windowShows, 15000)); // shown again, hidden by the close box
        QVERIFY(QTest::qWaitFor(windowHidden, 15000));
        // Shown and closed again at once, again and again: the program runs on.
        for (int round = 0; round < 5; ++round) {
            trayCall(item, u"/StatusNotifierItem"_s, u"org.kde.StatusNotifierItem"_s, u"Activate"_s,
                     {0, 0});
            QVERIFY(QTest::qWaitFor(windowShows, 15000));
            QVERIFY(QTest::qWaitFor(windowHidden, 15000));
        }
        QTest::qWait(500);
        QCOMPARE(program.state(), QProcess::Running);
        QVERIFY(clickTrayMenu(item, u"Show Tarnwell"_s));
        QVERIFY(QTest::qWaitFor(windowShows, 15000));
        QVERIFY(QTest::qWaitFor(windowHidden, 15000));
        QCOMPARE(server.requestCount("/"), 1); // the page stayed as it was
        quitFromTheTray(program, item);
    }
    {
        server.clearRequests();
        QProcess program;
        QVERIFY(!start(program).isEmpty());
        const QString item = itemOf();
        QTRY_COMPARE(trayMenu(item).value(1).toggleState, 1);
        quitFromTheTray(program, item);
    }
    // The tray goes: the choice kept is of no use, and the close box ends the program; a start
    // hidden in the tray shows the window, which nothing could bring back otherwise.
    tray.stop();
    server.clearRequests();
    QProcess program;
    QVERIFY(!start(program, {u"--hidden"_s}).isEmpty());
    closeWindow(program);
}

// The service's unread count reaches the launcher's entry: its own badge (a number, a mark; 0 or
// a clear hands back to the title), else the count in its title, on a change only; a frame of
// another site in it and a page of another site set nothing; the end of the program clears it.
void Program::unreadCountReachesTheLauncher()
{
    LauncherListener launcher;
    // QtDBus connects to a bus's signals only by the slot's signature.
    QVERIFY(QDBusConnection::sessionBus().connect(
        QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s, &launcher,
        SLOT(update(QString, QVariantMap))));
    startPage = u":/fixtures/unread.html"_s;
    QProcess program;
    const QUrlQuery report = start(program);
    QCOMPARE(report.queryItemValue("step"), u"service"_s);
    QCOMPARE(report.queryItemValue("refused"), u"yes"_s);
    QCOMPARE(report.queryItemValue("left"), u"false"_s); // nothing of the bridge on the page
    QTRY_COMPARE_WITH_TIMEOUT(server.requestCount("/report"), 3, 15000);
    QCOMPARE(QUrlQuery(server.requestsFor("/report").constLast().target).queryItemValue("step"),
             u"back"_s);
    closeWindow(program);
    const QString app = u"application://tarnwell.desktop"_s;
    const QStringList expected{
        app + u" count 5 visible true urgent false"_s,  // setAppBadge(5) as the page is read
        app + u" count 0 visible false urgent true"_s,  // setAppBadge()
        app + u" count 6 visible true urgent false"_s,  // setAppBadge(0): the title
        app + u" count 7 visible true urgent false"_s,  // setAppBadge(7)
        app + u" count 6 visible true urgent false"_s,  // clearAppBadge(): the title
        app + u" count 8 visible true urgent false"_s,  // setAppBadge(8)
        app + u" count 0 visible false urgent false"_s, // another site
        app + u" count 3 visible true urgent false"_s,  // back on the service: its title
        app + u" count 0 visible false urgent false"_s, // the end
    };
    QTRY_COMPARE(launcher.updates, expected);
}

void Program::argumentsAndVariablesOpenNoDebuggingPort()
{
    QProcessEnvironment environment = this->environment;
    environment.insert("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:29221");
    environment.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                       "--remote-debugging-port=29222 --disable-web-security");
    // Another engine process would run the pages; this one does not exist, so a program that
    // took it would show nothing.
    environment.insert("QTWEBENGINEPROCESS_PATH", "/nonexistent/QtWebEngineProcess");
    QProcess program;
    const QUrlQuery report =
        start(program,
              {"--remote-debugging-port=29223", "--disable-web-security", "--webEngineArgs",
               "--remote-debugging-port=29224", "--disable-web-security"},
              environment);
    QCOMPARE(report.queryItemValue("sameorigin"), u"blocked"_s);
    QCOMPARE(listeningPorts(program.processId()), QList<int>());
    for (quint16 port : {29221, 29222, 29223, 29224}) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY2(!probe.waitForConnected(2000), qPrintable(u"port %1 listens"_s.arg(port)));
    }
    closeWindow(program);
}

// A page that draws with WebGL and on a 2D canvas, in the scene graph the program chose for this
// machine and in the other one: WebGL draws or is cleanly absent, the canvas draws, nothing
// crashes, and the program says which way it drew. On the software path the engine starts with
// raster tiles of up to 2560x1600, and on the hardware path with its own.
void Program::drawsInEitherSceneGraph_data()
{
    QTest::addColumn<QString>("requestedBackend");
    QTest::addColumn<QString>("expectedMode");
    QTest::addColumn<bool>("wideTiles");
    // The facts of this machine, but for a backend asked from outside: the row sets its own.
    DrawingFacts facts = readDrawingFacts();
    facts.requestedBackend.clear();
    const bool software = chooseSceneGraph(facts) == SceneGraph::Software;
    QTest::newRow("chosen for this machine")
        << "" << (software ? "software scene graph, chosen" : "hardware scene graph, chosen")
        << software;
    QTest::newRow("hardware path requested") << "rhi"
                                             << "hardware scene graph, as requested" << false;
    QTest::newRow("software requested") << "software"
                                        << "software scene graph, as requested" << true;
}

void Program::drawsInEitherSceneGraph()
{
    QFETCH(QString, requestedBackend);
    QFETCH(QString, expectedMode);
    QFETCH(bool, wideTiles);
    startPage = u":/fixtures/webgl.html"_s;
    QProcessEnvironment environment = this->environment;
    environment.remove("QT_QUICK_BACKEND");
    if (!requestedBackend.isEmpty())
        environment.insert("QT_QUICK_BACKEND", requestedBackend);
    // The engine lists the switches it started with.
    environment.insert("QT_LOGGING_RULES", "tarnwell.drawing.info=true;qt.webenginecontext=true");
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TARNWELL_LOCAL_PROGRAM);
    QVERIFY(program.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(server.requestCount("/report") > 0, 30000);
    const QUrlQuery report(server.requestsFor("/report").constLast().target);
    QCOMPARE(report.queryItemValue("frames"), u"30"_s);
    // The last of the frames is red.
    QCOMPARE(report.queryItemValue("flatpixel", QUrl::FullyDecoded), u"255,0,0,255"_s);
    const QString webgl = report.queryItemValue("webgl");
    qInfo("WebGL: %s", qPrintable(webgl));
    QVERIFY2(webgl == u"drew"_s || webgl == u"none"_s, qPrintable(webgl));
    if (webgl == u"drew"_s)
        QCOMPARE(report.queryItemValue("glpixel", QUrl::FullyDecoded), u"0,255,0,255"_s);
    QTest::qWait(1000);
    QCOMPARE(program.state(), QProcess::Running);
    closeWindow(program);
    const QString log = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(log.contains(u"tarnwell.drawing: %1 "_s.arg(expectedMode)), qPrintable(log));
    QVERIFY2(log.contains(u"browser-subprocess-path"_s), qPrintable(log));
    static const QRegularExpression width(u"\\bdefault-tile-width\\W+2560\\b"_s);
    static const QRegularExpression height(u"\\bdefault-tile-height\\W+1600\\b"_s);
    QCOMPARE(log.contains(width), wideTiles);
    QCOMPARE(log.contains(height), wideTiles);
}

void Program::pageGetsTheUsersLanguages_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("languages");
    QTest::addColumn<QString>("dates");

    QTest::newRow("German") << "de_DE.UTF-8"
                            << "" << QByteArray("de-DE,de;q=0.9") << "de-DE,de"
                            << "de";
    QTest::newRow("Hebrew") << "he_IL.UTF-8"
                            << "" << QByteArray("he-IL,he;q=0.9") << "he-IL,he"
                            << "he";
    QTest::newRow("a list of languages")
        << "de_DE.UTF-8"
        << "fr:en_GB" << QByteArray("fr,fr-FR;q=0.9,en-GB;q=0.8,en;q=0.7") << "fr,fr-FR,en-GB,en"
        << "fr";
    QTest::newRow("the C locale") << "C.UTF-8"
                                  << "" << QByteArray("en-US,en;q=0.9") << "en-US,en"
                                  << "en";
}

// The page is told the user's languages and writes its dates in the first (the program's own
// texts stay US English).
void Program::pageGetsTheUsersLanguages()
{
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(QByteArray, header);
    QFETCH(QString, languages);
    QFETCH(QString, dates);
    QProcessEnvironment environment = this->environment;
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(variable);
    environment.insert("LANG", lang);
    if (!language.isEmpty())
        environment.insert("LANGUAGE", language);
    QProcess program;
    const QUrlQuery report = start(program, {}, environment);
    QCOMPARE(server.requestsFor("/").constFirst().headers.value("accept-language"), header);
    QCOMPARE(report.queryItemValue("languages", QUrl::FullyDecoded), languages);
    QCOMPARE(report.queryItemValue("dates", QUrl::FullyDecoded), dates);
    closeWindow(program);
}

void Program::keptZoomAtTheStart_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("zoom");
    QTest::newRow("kept") << QByteArray(R"({"sites":{"localhost":1.25}})") << "1.25";
    QTest::newRow("another site's") << QByteArray(R"({"sites":{"example.com":1.25}})") << "1";
    QTest::newRow("damaged") << QByteArray(R"({"sites":{"localhost":1.2)") << "1";
    QTest::newRow("none") << QByteArray() << "1";
}

// The zoom a site was left at in the last run; a damaged file means 100 per cent, and the
// program starts as ever.
void Program::keptZoomAtTheStart()
{
    QFETCH(QByteArray, kept);
    QFETCH(QString, zoom);
    if (!kept.isEmpty()) {
        const QString dataFolder = home->filePath(".local/share/" + productName());
        QVERIFY(QDir().mkpath(dataFolder));
        QFile file(dataFolder + "/zoom.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    QProcess program;
    const QUrlQuery report = start(program);
    QCOMPARE(report.queryItemValue("zoom"), zoom);
    closeWindow(program);
}

void Program::keptAnswerAtTheStart_data()
{
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("read");
    QTest::newRow("notifications given") << "notifications"
                                         << "true"
                                         << "granted";
    QTest::newRow("notifications refused") << "notifications"
                                           << "false"
                                           << "denied";
    QTest::newRow("camera given") << "camera"
                                  << "true"
                                  << "granted";
    // Qt 6.4 takes only a device's yes from the program; a no leaves the page to ask.
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QTest::newRow("camera refused") << "camera"
                                    << "false"
                                    << "denied";
#else
    QTest::newRow("camera refused") << "camera"
                                    << "false"
                                    << "prompt";
#endif
}

// Notifications or the camera the user allowed or blocked in an earlier run: the start page
// reads the answer as it loads.
void Program::keptAnswerAtTheStart()
{
    QFETCH(QString, permission);
    QFETCH(QString, kept);
    QFETCH(QString, read);
    const QString stateFolder = home->filePath(".local/share/" + productName());
    QVERIFY(QDir().mkpath(stateFolder));
    QFile file(stateFolder + "/permissions.json");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(u"{\"https://localhost:%1\": {\"%2\": %3}}"_s.arg(programPort)
                   .arg(permission, kept)
                   .toUtf8());
    file.close();
    QProcess program;
    const QUrlQuery report = start(program);
    QCOMPARE(report.queryItemValue(permission), read);
    closeWindow(program);
}

bool Program::writePolicies(const QByteArray &json)
{
    QFile file(policyFile());
    return QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(json) == json.size();
}

QString Program::toldPolicies(QString *log)
{
    QProcess told;
    told.setProcessEnvironment(environment);
    told.start(TARNWELL_LOCAL_PROGRAM, {u"--policies"_s});
    if (!told.waitForFinished(30000) || told.exitCode() != 0) {
        told.kill();
        told.waitForFinished();
        return {};
    }
    if (log)
        *log = QString::fromUtf8(told.readAllStandardError());
    return QString::fromUtf8(told.readAllStandardOutput());
}

bool Program::runReadingLog(const QString &loggingRules, int lingerMs, QString *log)
{
    QProcessEnvironment environment = this->environment;
    environment.insert("QT_LOGGING_RULES", loggingRules);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(TARNWELL_LOCAL_PROGRAM);
    if (!program.waitForStarted() ||
        !QTest::qWaitFor([&] { return server.requestCount("/report") > 0; }, 30000))
        return false;
    QTest::qWait(lingerMs);
    closeWindow(program);
    *log = QString::fromUtf8(program.readAllStandardError());
    return program.state() == QProcess::NotRunning;
}

// The administrator's policies file: what tarnwell --policies says is in force, and whether the
// engine starts with the servers that may get the user's own sign-in. A value that does not fit
// is ignored, with a log line naming it.
void Program::policiesReachTheEngine_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<bool>("allowlisted");
    QTest::newRow("no file") << QByteArray() << "No policy is in force."
                             << "" << false;
    QTest::newRow("servers allowed")
        << QByteArray(R"({"AuthServerAllowlist": "*.corp.example,sso.example"})")
        << "AuthServerAllowlist = *.corp.example,sso.example ("
        << "" << true;
    QTest::newRow("a switch smuggled in: ignored")
        << QByteArray(R"({"AuthServerAllowlist": "a.example --remote-debugging-port=29225"})")
        << "No policy is in force."
        << "Policy AuthServerAllowlist" << false;
    QTest::newRow("not JSON: none in force")
        << QByteArray("AuthServerAllowlist=sso.example") << "No policy is in force."
        << "are not a JSON object" << false;
}

void Program::policiesReachTheEngine()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QString, logged);
    QFETCH(bool, allowlisted);
    QVERIFY(file.isNull() || writePolicies(file));

    QString toldLog;
    const QString output = toldPolicies(&toldLog);
    QVERIFY2(output.contains(shown), qPrintable(output));
    QVERIFY2(output.contains(policyFile()), qPrintable(output));
    QVERIFY2(logged.isEmpty() ? toldLog.isEmpty() : toldLog.contains(logged), qPrintable(toldLog));

    QString log;
    QVERIFY(runReadingLog(u"qt.webenginecontext=true"_s, 0, &log));
    QVERIFY2(log.contains(u"browser-subprocess-path"_s), qPrintable(log)); // the switches listed
    QCOMPARE(log.contains(u"auth-server-allowlist"_s), allowlisted);
    if (allowlisted)
        QVERIFY2(log.contains(u"*.corp.example,sso.example"_s), qPrintable(log));
    QVERIFY(!log.contains(u"29225"_s));
}

// AuthServerAllowlist signs the user in where the server asks for Negotiate: with a ticket of
// the user's from the tests' own KDC, the engine asks the KDC for the server's ticket and sends
// it (the server sees "Authorization: Negotiate"), no question; a server not listed gets none.
void Program::singleSignOnSignsIn_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("the server listed")
        << QByteArray(R"({"AuthServerAllowlist": "localhost"})") << true;
    QTest::newRow("the server listed with its port")
        << QByteArray(R"({"AuthServerAllowlist": "intranet.test,localhost:PORT"})") << true;
    QTest::newRow("the server not listed")
        << QByteArray(R"({"AuthServerAllowlist": "sso.example.test"})") << false;
    QTest::newRow("no policy") << QByteArray() << false;
}

void Program::singleSignOnSignsIn()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, signedIn);
    TestKdc kdc;
    QString error;
    QVERIFY2(kdc.start(u"ann"_s, u"localhost"_s, &error), qPrintable(error));
    QVERIFY(file.isNull() ||
            writePolicies(file.replace("PORT", QByteArray::number(server.port()))));
    server.route("/sso", [](const HttpRequest &request) {
        if (request.headers.value("authorization").startsWith("Negotiate "))
            return HttpResponse{200, "text/plain", {}, "signed in"};
        return HttpResponse{401, "text/plain", {{"WWW-Authenticate", "Negotiate"}}, "who?"};
    });
    startPage = u":/fixtures/sso.html"_s;
    QProcess program;
    const QUrlQuery report = start(program, {}, kdc.environment(environment));
    QCOMPARE(report.queryItemValue(u"sso"_s), signedIn ? u"200"_s : u"401"_s);
    bool negotiated = false;
    for (const HttpRequest &request : server.requestsFor(u"/sso"_s))
        negotiated |= request.headers.value("authorization").startsWith("Negotiate YII");
    QCOMPARE(negotiated, signedIn);
    // The ticket came from the KDC, for the server's own principal.
    QCOMPARE(kdc.log().contains(u"HTTP/localhost@"_s), signedIn);
    QCOMPARE(kdc.tickets().contains(u"HTTP/localhost@"_s), signedIn);
    closeWindow(program);
}

// tarnwell --policies tells what the run does: a policy set but not applied says why, and the
// run then does as without it (its page loads, the log gives the same reason).
void Program::policiesToldAsTheRunDoes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("told");
    QStringList manyServers;
    for (int server = 0; server < 10000; ++server)
        manyServers << u"host%1.corp.example"_s.arg(server);
    QTest::newRow("a server mode without its server")
        << QByteArray(R"({"ProxyMode": "fixed_servers"})")
        << "ProxyMode = fixed_servers (%1): not applied, as ProxyServer is not set";
    QTest::newRow("a script mode without its script")
        << QByteArray(R"({"ProxyMode": "pac_script"})")
        << "ProxyMode = pac_script (%1): not applied, as ProxyPacUrl is not set";
    QTest::newRow("a script on disk that is /dev/zero")
        << QByteArray(R"({"ProxyMode": "pac_script", "ProxyPacUrl": "file:///dev/zero"})")
        << "ProxyMode = pac_script (%1): not applied, as the configuration script "
           "\"file:///dev/zero\" is not a regular file";
    QTest::newRow("a script on disk that is a FIFO")
        << QByteArray(R"({"ProxyMode": "pac_script", "ProxyPacUrl": "file://FIFO"})")
        << "is not a regular file";
    QTest::newRow("a dictionary the program lacks")
        << QByteArray(R"({"SpellingLanguages": "de-DE,nl-NL"})")
        << "SpellingLanguages = de-DE,nl-NL (%1): not applied, as the program has no "
           "dictionary of nl-NL";
    QTest::newRow("a folder that cannot be made")
        << QByteArray(R"({"DownloadDirectory": "/proc/tarnwell-downloads"})")
        << "DownloadDirectory = /proc/tarnwell-downloads (%1): not applied, as "
           "/proc/tarnwell-downloads cannot be made";
    QTest::newRow("10,000 servers for single sign-on")
        << QByteArray(R"({"AuthServerAllowlist": ")" + manyServers.join(u',').toUtf8() + "\"}")
        << "(%1): not applied, as its 10000 servers pass the 8 KiB the engine can be given";
}

void Program::policiesToldAsTheRunDoes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, told);
    const QString fifo = home->filePath(u"script.pac"_s);
    QVERIFY(QProcess::execute(u"mkfifo"_s, {fifo}) == 0);
    QVERIFY(writePolicies(file.replace("file://FIFO", "file://" + fifo.toUtf8())));
    const QString expected = told.contains(u"%1"_s) ? told.arg(policyFile()) : told;
    QString toldLog;
    const QString output = toldPolicies(&toldLog);
    QVERIFY2(output.contains(expected), qPrintable(output.left(2000)));
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.warning=true"_s, 0, &log));
    QVERIFY2(log.contains(expected), qPrintable(log.left(2000)));
    QVERIFY2(!log.contains(u"execvp"_s), qPrintable(log.left(2000)));
}

// A policy file that is no regular file of a sound size is not read, and one that others may
// change is not believed: no policy is in force, --policies ends at once, the program starts.
void Program::policyFileNotBelieved_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("logged");
    QTest::newRow("a link to /dev/zero") << "zero"
                                         << "is not a regular file";
    QTest::newRow("a FIFO") << "fifo"
                            << "is not a regular file";
    QTest::newRow("larger than 1 MiB") << "large"
                                       << "is larger than 1024 KiB";
    QTest::newRow("a file anyone may write") << "writable"
                                             << "may be changed by other users";
    QTest::newRow("another user's file") << "foreign"
                                         << "belongs to another user";
    QTest::newRow("in a folder anyone may write") << "writable folder"
                                                  << "is in a folder other users may change";
}

void Program::policyFileNotBelieved()
{
    QFETCH(QString, kind);
    QFETCH(QString, logged);
    const QByteArray policies = R"({"KeepRunningInTray": false, "StartAtLogin": true})";
    const QString folder = QFileInfo(policyFile()).path();
    const auto restoreFolder = qScopeGuard([&] {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    });
    QFile::remove(policyFile());
    if (kind == u"zero") {
        QVERIFY(QFile::link(u"/dev/zero"_s, policyFile()));
    } else if (kind == u"fifo") {
        QVERIFY(QProcess::execute(u"mkfifo"_s, {policyFile()}) == 0);
    } else if (kind == u"large") {
        QVERIFY(writePolicies(policies.chopped(1) + ", \"x\": \"" + QByteArray(1024 * 1024, 'x') +
                              "\"}"));
    } else {
        QVERIFY(writePolicies(policies));
        if (kind == u"writable")
            QVERIFY(QFile::setPermissions(policyFile(), QFile::ReadOwner | QFile::WriteOwner |
                                                            QFile::ReadOther | QFile::WriteOther));
        if (kind == u"foreign") // nobody's
            QCOMPARE(QProcess::execute(u"chown"_s, {u"65534"_s, policyFile()}), 0);
        if (kind == u"writable folder")
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ExeOwner | QFile::ReadOther |
                                                      QFile::WriteOther | QFile::ExeOther));
    }
    QElapsedTimer clock;
    clock.start();
    QString toldLog;
    const QString output = toldPolicies(&toldLog);
    QVERIFY2(output.contains(u"No policy is in force."_s), qPrintable(output));
    QVERIFY2(toldLog.contains(logged), qPrintable(toldLog));
    QVERIFY2(clock.elapsed() < 20000, "--policies waited on the file");
    // The program starts as without the file: the autostart entry is not made.
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.warning=true"_s, 0, &log));
    QVERIFY2(log.contains(logged), qPrintable(log));
    QVERIFY(!QFile::exists(autostartEntry()));
}

// The program's update feed is looked at a few seconds after the first page, unless the
// administrator turned the check off.
void Program::updateCheckCanBeTurnedOff_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("read");
    QTest::newRow("no policy: read") << QByteArray() << true;
    QTest::newRow("UpdateCheck on: read") << QByteArray(R"({"UpdateCheck": true})") << true;
    QTest::newRow("UpdateCheck off: never read")
        << QByteArray(R"({"UpdateCheck": false})") << false;
}

void Program::updateCheckCanBeTurnedOff()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, read);
    QVERIFY(file.isNull() || writePolicies(file));
    // The program's HTTPS client does not trust the tests' CA, so the check fails and says so.
    // The first check comes five seconds after the first page; twice that is waited.
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.info=true"_s, 10000, &log));
    QVERIFY2(log.contains(u"Update feed: "_s) == read, qPrintable(log));
}

// The user's proxy as the desktop keeps it reaches the pages: GNOME's settings (which the
// program hands to the engine), KDE's and the environment's (which the engine reads itself). The
// start page asks for two hosts only the proxy knows; PROXY stands for the proxy's port.
void Program::pagesGoThroughTheDesktopsProxy_data()
{
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QByteArray>("gnomeSettings"); // GSettings' keyfile
    QTest::addColumn<QByteArray>("kdeSettings");   // kioslaverc
    QTest::addColumn<QString>("httpsProxy");       // https_proxy, with no_proxy=direct.test
    QTest::addColumn<QByteArray>("policies");      // the administrator's
    QTest::addColumn<bool>("proxied");             // intranet.test went through the proxy

    const QByteArray gnomeScript = "[system/proxy]\nmode='auto'\n"
                                   "autoconfig-url='https://localhost:" +
                                   QByteArray::number(programPort) + "/proxy.pac'\n";
    QTest::newRow("GNOME's configuration script")
        << "ubuntu:GNOME" << gnomeScript << QByteArray() << "" << QByteArray() << true;
    QTest::newRow("GNOME's own proxy, a host past it")
        << "GNOME"
        << QByteArray("[system/proxy]\nmode='manual'\nignore-hosts=['localhost', 'direct.test']\n"
                      "[system/proxy/https]\nhost='127.0.0.1'\nport=PROXY\n")
        << QByteArray() << "" << QByteArray() << true;
    QTest::newRow("GNOME's settings off: the environment's")
        << "GNOME" << QByteArray("[system/proxy]\nmode='none'\n") << QByteArray()
        << "http://127.0.0.1:PROXY" << QByteArray() << true;
    QTest::newRow("KDE's configuration script")
        << "KDE" << QByteArray()
        << QByteArray("[Proxy Settings]\nProxyType=2\n"
                      "Proxy Config Script=https://localhost:" +
                      QByteArray::number(programPort) + "/proxy.pac\n")
        << "" << QByteArray() << true;
    QTest::newRow("GNOME's settings on another desktop: not read")
        << "XFCE" << gnomeScript << QByteArray() << "" << QByteArray() << false;
    QTest::newRow("the administrator's proxy, the desktop's off")
        << "GNOME" << QByteArray("[system/proxy]\nmode='none'\n") << QByteArray() << ""
        << QByteArray(R"({"ProxyMode": "fixed_servers", "ProxyServer": "127.0.0.1:PROXY",)"
                      R"( "ProxyBypassList": "direct.test"})")
        << true;
    QTest::newRow("the administrator's none, the desktop's script")
        << "GNOME" << gnomeScript << QByteArray() << "" << QByteArray(R"({"ProxyMode": "direct"})")
        << false;
}

void Program::pagesGoThroughTheDesktopsProxy()
{
    QFETCH(QString, desktop);
    QFETCH(QByteArray, gnomeSettings);
    QFETCH(QByteArray, kdeSettings);
    QFETCH(QString, httpsProxy);
    QFETCH(QByteArray, policies);
    QFETCH(bool, proxied);

    TestProxy proxy(server.port());
    QVERIFY(proxy.listen());
    const QByteArray proxyPort = QByteArray::number(proxy.port());
    server.route("/proxy.pac", HttpResponse{200,
                                            "application/x-ns-proxy-autoconfig",
                                            {},
                                            "function FindProxyForURL(url, host) {\n"
                                            "  return host == 'intranet.test' ? 'PROXY 127.0.0.1:" +
                                                proxyPort + "' : 'DIRECT';\n}\n"});
    server.route("/pixel", HttpResponse{200, "text/plain", {}, "pixel"});
    const auto write = [&](const QString &path, QByteArray contents) {
        QFile file(home->filePath(path));
        return QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly) &&
               file.write(contents.replace("PROXY", proxyPort)) == contents.size();
    };
    QVERIFY(write(u".config/glib-2.0/settings/keyfile"_s, gnomeSettings));
    if (!kdeSettings.isEmpty())
        QVERIFY(write(u".config/kioslaverc"_s, kdeSettings));
    QVERIFY(policies.isEmpty() || writePolicies(policies.replace("PROXY", proxyPort)));
    QProcessEnvironment environment = this->environment;
    environment.insert("XDG_CURRENT_DESKTOP", desktop);
    environment.insert("GSETTINGS_BACKEND", "keyfile");
    environment.insert("KDE_SESSION_VERSION", "5"); // where KDE 5 and 6 keep kioslaverc
    for (const char *name : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy"})
        environment.remove(name);
    if (!httpsProxy.isEmpty()) {
        environment.insert("https_proxy", QString(httpsProxy).replace("PROXY", proxyPort));
        environment.insert("no_proxy", "direct.test");
    }
    startPage = u":/fixtures/proxied.html"_s;

    QProcess program;
    const QUrlQuery report = start(program, {}, environment);
    QCOMPARE(report.queryItemValue("intranet.test"), proxied ? "loaded" : "failed");
    QCOMPARE(report.queryItemValue("direct.test"), "failed");
    QCOMPARE(proxy.tunnelsAsked,
             proxied ? QStringList{u"intranet.test:%1"_s.arg(server.port())} : QStringList{});
    closeWindow(program);
}

QStringList Program::autostartLines() const
{
    QFile entry(autostartEntry());
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(entry.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The tray's menu starts the program at the user's sign-in: the desktop's autostart entry is
// made, starts the program hidden where asked, and goes; the menu shows what the entry says,
// also after the user changed it in the desktop's settings. A start hidden in the tray loads the
// pages with no window on screen until the tray brings it.
void Program::startsAtSignIn()
{
    TrayHost tray;
    QVERIFY(tray.start());
    const QString startAtSignIn = u"Start Tarnwell when I sign in"_s;
    const QString startHidden = u"Start hidden in the tray"_s;
    const auto entryOf = [](const QList<TrayMenuEntry> &menu, const QString &label) {
        for (const TrayMenuEntry &entry : menu)
            if (entry.label == label)
                return entry;
        return TrayMenuEntry{};
    };
    const QString exec = u"Exec="_s + TARNWELL_LOCAL_PROGRAM;
    QString shownWidth;
    {
        QProcess program;
        shownWidth = start(program).queryItemValue(u"width"_s);
        QVERIFY(!shownWidth.isEmpty());
        const QString item = tray.nextItem();
        QTRY_COMPARE(entryOf(trayMenu(item, true), startAtSignIn).toggleState, 0);
        QVERIFY(!entryOf(trayMenu(item), startHidden).enabled); // a kind of start at sign-in
        QVERIFY(!QFile::exists(autostartEntry()));

        QVERIFY(clickTrayMenu(item, startAtSignIn));
        QTRY_VERIFY(autostartLines().contains(exec));
        QVERIFY(autostartLines().contains(u"TryExec="_s + TARNWELL_LOCAL_PROGRAM));
        QCOMPARE(entryOf(trayMenu(item, true), startAtSignIn).toggleState, 1);
        QVERIFY(entryOf(trayMenu(item), startHidden).enabled);
        QCOMPARE(entryOf(trayMenu(item), startHidden).toggleState, 0);

        QVERIFY(clickTrayMenu(item, startHidden));
        QTRY_VERIFY(autostartLines().contains(exec + u" --hidden"_s));
        QCOMPARE(entryOf(trayMenu(item, true), startHidden).toggleState, 1);

        // Turned off in the desktop's own settings: the menu says so as it opens.
        QVERIFY(QFile::remove(autostartEntry()));
        QCOMPARE(entryOf(trayMenu(item, true), startAtSignIn).toggleState, 0);
        QVERIFY(clickTrayMenu(item, startAtSignIn));
        QTRY_VERIFY(autostartLines().contains(exec));
        QVERIFY(clickTrayMenu(item, startHidden));
        QTRY_VERIFY(autostartLines().contains(exec + u" --hidden"_s));
        QVERIFY(clickTrayMenu(item, u"Quit"_s));
        QVERIFY(program.waitForFinished(15000));
    }
    // As the desktop starts it at sign-in: the page loads, the window stays off screen, the
    // icon is there. A second such start leaves it so; the tray's click brings the window.
    server.clearRequests();
    QProcess program;
    // The page reads the size it has when shown.
    QCOMPARE(start(program, {u"--hidden"_s}).queryItemValue(u"width"_s), shownWidth);
    const QString item = tray.nextItem();
    QVERIFY(!item.isEmpty());
    // The page is told it is not seen.
    QTRY_COMPARE(server.requestsFor(u"/visibility"_s).value(0).target.query(), u"hidden"_s);
    QVERIFY(!windowShowsAndIsClosed());
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(TARNWELL_LOCAL_PROGRAM, {u"--hidden"_s});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitCode(), 0);
    QTest::qWait(1000);
    QVERIFY(!windowShowsAndIsClosed());
    QCOMPARE(program.state(), QProcess::Running);
    // Turned off from the tray: the entry goes.
    QVERIFY(clickTrayMenu(item, startAtSignIn));
    QTRY_VERIFY(!QFile::exists(autostartEntry()));
    QVERIFY(clickTrayMenu(item, u"Show Tarnwell"_s));
    QVERIFY(QTest::qWaitFor(windowShowsAndIsClosed, 15000));
    QVERIFY(program.waitForFinished(15000));
}

// What the administrator sets of the tray's choices holds: the start at sign-in made or taken
// away at the start, the close box as set; the menu shows each as the organisation's, checked
// or not, and not to be changed.
void Program::trayChoicesSetByPolicy_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("entryBefore");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("entryAfter");
    QTest::addColumn<bool>("closeBoxEnds");
    QTest::newRow("started at sign-in")
        << QByteArray(R"({"StartAtLogin": true})") << false
        << "Start Tarnwell when I sign in (set by your organisation)" << true << true << true;
    QTest::newRow("not started at sign-in, whatever the user had")
        << QByteArray(R"({"StartAtLogin": false})") << true
        << "Start Tarnwell when I sign in (set by your organisation)" << false << false << true;
    QTest::newRow("kept running in the tray")
        << QByteArray(R"({"KeepRunningInTray": true})") << false
        << "Keep running in the tray when closed (set by your organisation)" << true << false
        << false;
}

void Program::trayChoicesSetByPolicy()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, entryBefore);
    QFETCH(QString, label);
    QFETCH(bool, checked);
    QFETCH(bool, entryAfter);
    QFETCH(bool, closeBoxEnds);
    QVERIFY(writePolicies(file));
    if (entryBefore) {
        QVERIFY(QDir().mkpath(QFileInfo(autostartEntry()).path()));
        QFile entry(autostartEntry());
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nExec=" TARNWELL_LOCAL_PROGRAM "\n");
    }
    TrayHost tray;
    QVERIFY(tray.start());
    QProcess program;
    QVERIFY(!start(program).isEmpty());
    const QString item = tray.nextItem();
    QList<TrayMenuEntry> menu;
    QTRY_VERIFY((menu = trayMenu(item, true)).size() == 5);
    const auto shown = std::find_if(menu.cbegin(), menu.cend(), [&](const TrayMenuEntry &entry) {
        return entry.label == label;
    });
    QVERIFY2(shown != menu.cend(), qPrintable(menu.constFirst().label));
    QCOMPARE(shown->toggleState, checked ? 1 : 0);
    QVERIFY(!shown->enabled);
    QCOMPARE(QFile::exists(autostartEntry()), entryAfter);
    QVERIFY(clickTrayMenu(item, label)); // not to be changed: nothing happens
    QTest::qWait(500);
    QCOMPARE(QFile::exists(autostartEntry()), entryAfter);

    QVERIFY(QTest::qWaitFor(windowShowsAndIsClosed, 15000));
    if (closeBoxEnds) {
        QVERIFY(program.waitForFinished(15000));
        return;
    }
    QTest::qWait(1000);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY(clickTrayMenu(item, u"Quit"_s));
    QVERIFY(program.waitForFinished(15000));
}

// The start at sign-in shows what starts this program and writes only its own regular file: an
// entry removed under StartAtLogin is made again as the menu opens, one left by an earlier copy
// elsewhere reads as off (and is made right under the policy), a link or a folder in its place
// is left as it is, with the menu off.
void Program::autostartEntryInItsPlace_data()
{
    QTest::addColumn<QString>("place");   // what stands at the entry's place at the start
    QTest::addColumn<QByteArray>("file"); // the policies
    QTest::addColumn<int>("checkedAtStart");
    QTest::addColumn<bool>("clicked");       // the user clicks the entry once
    QTest::addColumn<bool>("startsProgram"); // the entry starts this program in the end
    const QByteArray policy = R"({"StartAtLogin": true})";
    QTest::newRow("removed under the policy: made again")
        << "removed later" << policy << 1 << false << true;
    QTest::newRow("an earlier copy's entry: off") << "stale" << QByteArray() << 0 << false << false;
    QTest::newRow("an earlier copy's entry under the policy: made right")
        << "stale" << policy << 1 << false << true;
    QTest::newRow("a link to the user's file: left as it is")
        << "link" << QByteArray() << 0 << true << false;
    QTest::newRow("a folder: left as it is") << "folder" << QByteArray() << 0 << true << false;
}

void Program::autostartEntryInItsPlace()
{
    QFETCH(QString, place);
    QFETCH(QByteArray, file);
    QFETCH(int, checkedAtStart);
    QFETCH(bool, clicked);
    QFETCH(bool, startsProgram);
    QVERIFY(file.isEmpty() || writePolicies(file));
    const QString label = file.isEmpty()
                              ? u"Start Tarnwell when I sign in"_s
                              : u"Start Tarnwell when I sign in (set by your organisation)"_s;
    QVERIFY(QDir().mkpath(QFileInfo(autostartEntry()).path()));
    const QString usersFile = home->filePath(u"my-entry.desktop"_s);
    const QByteArray usersText = "[Desktop Entry]\nType=Application\nExec=/usr/bin/true\n";
    if (place == u"stale" || place == u"link") {
        QFile entry(place == u"stale" ? autostartEntry() : usersFile);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(place == u"stale" ? "[Desktop Entry]\nType=Application\nExec=/opt/old/"
                                        "tarnwell\nTryExec=/opt/old/tarnwell\n"
                                      : usersText);
    }
    if (place == u"link")
        QVERIFY(QFile::link(usersFile, autostartEntry()));
    if (place == u"folder")
        QVERIFY(QDir().mkpath(autostartEntry()));

    TrayHost tray;
    QVERIFY(tray.start());
    QProcess program;
    QVERIFY(!start(program).isEmpty());
    const QString item = tray.nextItem();
    const auto shown = [&] {
        for (const TrayMenuEntry &entry : trayMenu(item, true))
            if (entry.label == label)
                return entry.toggleState;
        return -1;
    };
    QTRY_COMPARE(shown(), checkedAtStart);
    if (place == u"removed later") {
        QVERIFY(autostartLines().contains(u"Exec="_s + TARNWELL_LOCAL_PROGRAM));
        QVERIFY(QFile::remove(autostartEntry()));
        QCOMPARE(shown(), 1);
    }
    if (clicked) {
        QVERIFY(clickTrayMenu(item, label));
        QTest::qWait(500);
        QCOMPARE(shown(), 0);
    }
    QCOMPARE(autostartLines().contains(u"Exec="_s + TARNWELL_LOCAL_PROGRAM), startsProgram);
    if (place == u"link") {
        QVERIFY(QFileInfo(autostartEntry()).isSymLink());
        QFile users(usersFile);
        QVERIFY(users.open(QIODevice::ReadOnly));
        QCOMPARE(users.readAll(), usersText);
    }
    if (place == u"folder")
        QVERIFY(QFileInfo(autostartEntry()).isDir());
    QVERIFY(clickTrayMenu(item, u"Quit"_s));
    QVERIFY(program.waitForFinished(15000));
}

// DownloadDirectory: a page's download goes to the administrator's folder, made where it is not
// there yet; one that cannot be made leaves the user's Downloads, with a log line.
void Program::downloadsGoWhereThePolicySays_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("folder"); // in the test's HOME
    QTest::addColumn<QString>("logged");
    QTest::newRow("none: the user's Downloads") << QByteArray() << "Downloads"
                                                << "";
    QTest::newRow("a folder in the user's home")
        << QByteArray(R"({"DownloadDirectory": "~/Company downloads"})") << "Company downloads"
        << "";
    QTest::newRow("a folder that cannot be made: the user's Downloads")
        << QByteArray(R"({"DownloadDirectory": "/proc/tarnwell-downloads"})") << "Downloads"
        << "/proc/tarnwell-downloads cannot be made";
    QTest::newRow("a folder another user made first: the user's Downloads")
        << QByteArray(R"({"DownloadDirectory": "SHARED/downloads"})") << "Downloads"
        << "SHARED/downloads belongs to another user";
}

void Program::downloadsGoWhereThePolicySays()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, folder);
    QFETCH(QString, logged);
    // A folder all users share, where another (nobody) made the folder first.
    const QString shared = home->filePath(u"shared"_s);
    QVERIFY(QDir().mkpath(shared + u"/downloads"_s));
    QCOMPARE(QProcess::execute(u"chown"_s, {u"65534"_s, shared + u"/downloads"_s}), 0);
    QVERIFY(file.isNull() || writePolicies(file.replace("SHARED", shared.toUtf8())));
    logged.replace(u"SHARED"_s, shared);
    server.route("/attachment", &TestHttpsServer::attachment);
    startPage = u":/fixtures/download-at-start.html"_s;
    const QString saved = home->filePath(folder + u"/report.txt"_s);
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.warning=true"_s, 5000, &log));
    QVERIFY2(QFile::exists(saved), qPrintable(log));
    QVERIFY2(logged.isEmpty() ? !log.contains(u"DownloadDirectory"_s) : log.contains(logged),
             qPrintable(log));
}

// SpellingLanguages: the spelling is checked in the administrator's dictionaries; one the
// program does not have leaves the user's languages, with a log line naming it.
void Program::spellingInThePolicysDictionaries_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("checkedIn");
    QTest::addColumn<QString>("logged");
    QTest::newRow("none: the user's") << QByteArray() << "en-US"
                                      << "";
    QTest::newRow("the administrator's")
        << QByteArray(R"({"SpellingLanguages": "de-DE,fr-FR"})") << "de-DE, fr-FR"
        << "";
    QTest::newRow("one the program lacks: the user's")
        << QByteArray(R"({"SpellingLanguages": "de-DE,nl-NL"})") << "en-US"
        << "the program has no dictionary of nl-NL";
}

void Program::spellingInThePolicysDictionaries()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, checkedIn);
    QFETCH(QString, logged);
    QVERIFY(file.isNull() || writePolicies(file));
    QString log;
    QVERIFY(runReadingLog(u"tarnwell.debug=true"_s, 0, &log));
    QVERIFY2(log.contains(u"Spelling checked in "_s + checkedIn + u'\n'), qPrintable(log));
    QVERIFY2(logged.isEmpty() ? !log.contains(u"SpellingLanguages"_s) : log.contains(logged),
             qPrintable(log));
}

ENGINE_TEST_MAIN(Program)
#include "tst_program.moc"
