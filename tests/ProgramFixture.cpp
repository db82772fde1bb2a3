/*
 * Runs the built program as a process of its own against a local server and watches it from
 * outside: by the requests its pages send, its log, its files and its tray menu over D-Bus. init()
 * makes a new home and the environment that points to it, which the runs then use. A request for
 * /report is the sign that the start page is up, so the starting helpers wait for it. The tray
 * functions stand apart from the fixture and need just the service's bus name.
 */
#include "ProgramFixture.h"

// Blocks for up to 10 seconds. A failure comes back as a message of another type than
// ReplyMessage, which is what callers test for.
QDBusMessage trayCall(const QString &service, const QString &path, const QString &interface,
                      const QString &method, const QVariantList &arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
}

namespace {

// The object path of the menu of the tray icon of `service`; empty where it has none.
QString trayMenuPath(const QString &service)
{
    const QDBusMessage menuPath =
        trayCall(service, u"/StatusNotifierItem"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s,
                 {u"org.kde.StatusNotifierItem"_s, u"Menu"_s});
    if (menuPath.type() != QDBusMessage::ReplyMessage)
        return {};
    // The property arrives wrapped: the reply's one argument is a variant, and the object path is
    // inside it.
    return menuPath.arguments()
        .constFirst()
        .value<QDBusVariant>()
        .variant()
        .value<QDBusObjectPath>()
        .path();
}

} // namespace

QList<TrayMenuEntry> trayMenu(const QString &service, bool opened)
{
    const QString path = trayMenuPath(service);
    if (path.isEmpty())
        return {};
    // A menu may be filled or refreshed only when it is about to show, so this goes before the
    // layout is asked for.
    if (opened)
        trayCall(service, path, u"com.canonical.dbusmenu"_s, u"AboutToShow"_s, {0});
    // Asks from the root entry (0), to every depth (-1), for all properties (an empty list).
    const QDBusMessage reply = trayCall(service, path, u"com.canonical.dbusmenu"_s, u"GetLayout"_s,
                                        {0, -1, QStringList()});
    // The reply holds a revision number and then the layout, so the layout is argument 1.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 2)
        return {};
    QList<TrayMenuEntry> entries;
    const QDBusArgument layout = reply.arguments().at(1).value<QDBusArgument>();
    int rootId = 0;
    QVariantMap rootProperties;
    // The layout is a structure of id, properties and children. It has to be read in just this
    // order, as the argument is a stream.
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
        // Entries of submenus are not reported, but they must be read past before the array can be
        // ended.
        while (!item.atEnd()) {
            QDBusVariant grandchild;
            item >> grandchild;
        }
        item.endArray();
        item.endStructure();
        entry.label = properties.value(u"label"_s).toString();
        // A menu leaves out properties that have their default value: without a toggle state an
        // entry is told as -1, and without "enabled" as enabled.
        entry.toggleState = properties.value(u"toggle-state"_s, -1).toInt();
        entry.enabled = properties.value(u"enabled"_s, true).toBool();
        // Separators have no label and are dropped here.
        if (!entry.label.isEmpty())
            entries.append(entry);
    }
    layout.endArray();
    layout.endStructure();
    return entries;
}

// Clicks the first entry with exactly this label, using the id from a menu just opened. False when
// there is no such entry or the click gets no reply; a disabled entry is sent the click all the
// same.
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

bool windowShowsAndIsClosed()
{
    return QProcess::execute(TARNWELL_CLOSE_WINDOW, {"Tarnwell"}) == 0;
}

void ProgramFixture::initTestCase()
{
    QVERIFY2(server.listen(programPort), qPrintable(u"port %1 is taken"_s.arg(programPort)));
    // The page is read at each request, so a test can change startPage after this route is set.
    server.route("/", [this](const HttpRequest &) {
        QFile page(startPage);
        page.open(QIODevice::ReadOnly);
        // One cookie lasts a day (86400 seconds) and the other ends with the session, so that a
        // test can tell which of them outlives the program.
        return HttpResponse{200,
                            "text/html; charset=utf-8",
                            {{"Set-Cookie", "login=kept; Max-Age=86400; Secure; SameSite=Lax"},
                             {"Set-Cookie", "visit=session; Secure; SameSite=Lax"}},
                            page.readAll()};
    });
    server.route("/secret", HttpResponse{200, "text/plain", {}, "secret"});
    // The path is captured by value, as the loop's variable is gone when a request comes.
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

void ProgramFixture::init()
{
    // A policy file left by an earlier test would otherwise apply to this one.
    QFile::remove(policyFile());
    startPage = u":/fixtures/program.html"_s;
    server.clearRequests();
    home.emplace();
    QVERIFY(home->isValid());
    QVERIFY(trustInHome(certificates, home->path()));
    const QString runtime = home->filePath("runtime");
    QVERIFY(QDir().mkpath(runtime));
    // A runtime directory has to be open to its owner alone; programs that use it may refuse it
    // otherwise.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home->path());
    environment.insert("XDG_RUNTIME_DIR", runtime);
    environment.insert("XDG_CONFIG_HOME", home->filePath(u".config"_s));
}

QUrlQuery ProgramFixture::start(QProcess &program, const QStringList &arguments)
{
    return start(program, arguments, environment);
}

// Returns the query of the latest report, or an empty one if the program does not start or sends
// no report within 30 seconds. Reports count from the last clearRequests(), so a second start in
// one test must clear them first, or the earlier report ends the wait at once.
QUrlQuery ProgramFixture::start(QProcess &program, const QStringList &arguments,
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

void ProgramFixture::closeWindow(QProcess &program)
{
    // As a user closes it; asked again if the first request came too early to be heard.
    QCOMPARE(QProcess::execute(TARNWELL_CLOSE_WINDOW, {"Tarnwell"}), 0);
    // Up to ten waits of 3 seconds, with a new request after each that runs out.
    for (int attempt = 0; attempt < 10 && !program.waitForFinished(3000); ++attempt)
        QProcess::execute(TARNWELL_CLOSE_WINDOW, {"Tarnwell"});
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Looks for the name in the raw bytes of every file called Cookies under the home, at any depth.
// Files that cannot be opened are passed over.
bool ProgramFixture::cookiesOnDiskHold(const QByteArray &name) const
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

bool ProgramFixture::writePolicies(const QByteArray &json)
{
    QFile file(policyFile());
    return QDir().mkpath(QFileInfo(file).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(json) == json.size();
}

// An empty string stands for a run that failed or took over 30 seconds; `log` is then left as it
// was.
QString ProgramFixture::toldPolicies(QString *log)
{
    QProcess told;
    told.setProcessEnvironment(environment);
    told.start(TARNWELL_LOCAL_PROGRAM, {u"--policies"_s});
    if (!told.waitForFinished(30000) || told.exitCode() != 0) {
        // Killed and waited for, so that the process object is not destroyed while its program
        // runs.
        told.kill();
        told.waitForFinished();
        return {};
    }
    if (log)
        *log = QString::fromUtf8(told.readAllStandardError());
    return QString::fromUtf8(told.readAllStandardOutput());
}

bool ProgramFixture::runReadingLog(const QString &loggingRules, int lingerMs, QString *log)
{
    // A copy, so the logging rules hold for this run and not for the test's later ones.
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
    // A failed check in closeWindow() returns only from there, so the end of the program is tested
    // again here.
    return program.state() == QProcess::NotRunning;
}

// Blank lines are left out, and a missing entry gives an empty list, the same as an empty file.
QStringList ProgramFixture::autostartLines() const
{
    QFile entry(autostartEntry());
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(entry.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
