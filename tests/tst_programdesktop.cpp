// The real program on the desktop: its tray icon and menu, the launcher's count, the start at
// sign-in and its entry, and the tray's choices an administrator sets.
#include "ProgramFixture.h"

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

class ProgramOnTheDesktop : public ProgramFixture {
    Q_OBJECT

public:
    using ProgramFixture::ProgramFixture;

private Q_SLOTS:
    void trayKeepsTheProgramRunning();
    void unreadCountReachesTheLauncher();
    void startsAtSignIn();
    void trayChoicesSetByPolicy_data();
    void trayChoicesSetByPolicy();
    void autostartEntryInItsPlace_data();
    void autostartEntryInItsPlace();
};

// On a desktop with a tray: the icon's menu; with "Keep running in the tray when closed" on, the
// close box hides the window and the program runs on, a click on the icon brings the window
// back, and "Quit" ends the program. The choice is there at the next start. (Without a tray, as
// in the other tests here, the close box ends the program.)
void ProgramOnTheDesktop::trayKeepsTheProgramRunning()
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
void ProgramOnTheDesktop::unreadCountReachesTheLauncher()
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

// The tray's menu starts the program at the user's sign-in: the desktop's autostart entry is
// made, starts the program hidden where asked, and goes; the menu shows what the entry says,
// also after the user changed it in the desktop's settings. A start hidden in the tray loads the
// pages with no window on screen until the tray brings it.
void ProgramOnTheDesktop::startsAtSignIn()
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
    // The page is told it is not seen: the engine finds its view unexposed, the page reports,
    // the report's request reaches the server (as long as the program's other waits here).
    QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor(u"/visibility"_s).value(0).target.query(),
                              u"hidden"_s, 15000);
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
void ProgramOnTheDesktop::trayChoicesSetByPolicy_data()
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

void ProgramOnTheDesktop::trayChoicesSetByPolicy()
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
void ProgramOnTheDesktop::autostartEntryInItsPlace_data()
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

void ProgramOnTheDesktop::autostartEntryInItsPlace()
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

ENGINE_TEST_MAIN(ProgramOnTheDesktop)
#include "tst_programdesktop.moc"
