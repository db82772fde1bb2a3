// The real program started as a user starts it: the login kept across starts and ends, a
// second start, the platforms and scene graphs it draws in, links given to it, and what its
// arguments and variables cannot open.
#include "ProgramFixture.h"

class ProgramStarts : public ProgramFixture {
    Q_OBJECT

public:
    using ProgramFixture::ProgramFixture;

private Q_SLOTS:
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
    void argumentsAndVariablesOpenNoDebuggingPort();
    void drawsInEitherSceneGraph_data();
    void drawsInEitherSceneGraph();
};

// Two runs with the same HOME, the window closed in between as a user closes it.
void ProgramStarts::loginSurvivesARestart()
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
void ProgramStarts::endedFromOutsideKeepsTheLogin_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("a crash, once the engine has written them") << int(SIGKILL);
}

void ProgramStarts::endedFromOutsideKeepsTheLogin()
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
void ProgramStarts::secondStartHandsOver()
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
void ProgramStarts::startsAfterTheFirstWasKilled()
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
void ProgramStarts::runsOnEveryPlatform_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("withDisplay");
    QTest::newRow("xcb") << u"xcb"_s << true;
    QTest::newRow("wayland") << u"wayland"_s << false;
    QTest::newRow("offscreen") << u"offscreen"_s << false;
    QTest::newRow("offscreen beside a display") << u"offscreen"_s << true;
    QTest::newRow("minimal") << u"minimal"_s << false;
}

void ProgramStarts::runsOnEveryPlatform()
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
void ProgramStarts::waylandWithoutASeat()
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
void ProgramStarts::linkGivenAtTheStart_data()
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

void ProgramStarts::linkGivenAtTheStart()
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
void ProgramStarts::secondStartOpensItsLink()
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

void ProgramStarts::argumentsAndVariablesOpenNoDebuggingPort()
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
void ProgramStarts::drawsInEitherSceneGraph_data()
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

void ProgramStarts::drawsInEitherSceneGraph()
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

ENGINE_TEST_MAIN(ProgramStarts)
#include "tst_programstart.moc"
