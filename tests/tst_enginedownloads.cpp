// Downloads on the real engine: what is saved, asked or refused, the limits on downloads no
// user started, and a frame's download named by the frame.
#include "EngineFaultsFixture.h"

class EngineDownloads : public EngineFaultsFixture {
    Q_OBJECT

public:
    using EngineFaultsFixture::EngineFaultsFixture;

private Q_SLOTS:
    void downloads_data();
    void downloads();
    void downloadsNoUserStartedAreLimited();
    void downloadOfAFrameIsAskedInTheFramesName();
};

void EngineDownloads::downloads_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("expected"); // new files in Downloads: name=content
    QTest::addColumn<QString>("answer");       // to "Keep this file?"; empty: never asked

    QTest::newRow("attachment") << "/attachment?name=report.txt"
                                << QStringList{"report.txt=attached report.txt"} << QString();
    QTest::newRow("same name again: numbered")
        << "/attachment?name=report.txt" << QStringList{"report (1).txt=attached report.txt"}
        << QString();
    QTest::newRow("name with parent folders")
        << "/attachment?name=../../evil.sh" << QStringList{"evil.sh=attached ../../evil.sh"}
        << "Keep";
    QTest::newRow("download attribute")
        << "#attribute" << QStringList{"saved.txt=plain text"} << QString();
    QTest::newRow("blob address") << "#blob" << QStringList{"blob.txt=made in the page"}
                                  << QString();
    QTest::newRow("a program waits for the user and is discarded")
        << "/attachment?name=setup.exe" << QStringList{} << "Discard";
    QTest::newRow("a program the user keeps")
        << "/attachment?name=run.bat" << QStringList{"run.bat=attached run.bat"} << "Keep";
    // Cut to leave room for the suffix of the file the engine writes first (".crdownload").
    const QString cjk(120, u'\u6587');
    QTest::newRow("a long name in three-byte characters")
        << "/attachment?name=" + cjk + ".txt"
        << QStringList{cjk.left(80) + ".txt=attached " + cjk + ".txt"} << QString();
    const QString emoji = QString(u"\U0001F600"_s).repeated(70);
    QTest::newRow("a long name in four-byte characters")
        << "/attachment?name=" + emoji + ".txt"
        << QStringList{emoji.left(120) + ".txt=attached " + emoji + ".txt"} << QString();
}

// Rows run in order and share the Downloads folder, so that names collide for real.
void EngineDownloads::downloads()
{
    QFETCH(QString, how);
    QFETCH(QStringList, expected);
    QFETCH(QString, answer);

    DialogAnswers keeping(u"Keep this file?"_s, answer);
    const QStringList &asked = keeping.asked;
    QSignalSpy offered(&component.profile(), &QWebEngineProfile::downloadRequested);

    const QDir downloadsFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    QCOMPARE(downloadsFolder.absolutePath(), QDir(home).absoluteFilePath("Downloads"));
    const QStringList before = downloadsFolder.entryList(QDir::Files);

    open(server.url("/faults.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    // Each download is the user's: a click on an element, or on a link to the address.
    if (!how.startsWith('#')) {
        evaluate(view, u"document.getElementById('downloadlink').href = '%1'"_s.arg(how));
        how = u"#downloadlink"_s;
    }
    clickInPage(view, centreOfElement(view, how.mid(1)), Qt::LeftButton, QPoint(600, 20));

    const auto added = [&] {
        QStringList files;
        for (const QString &name : downloadsFolder.entryList(QDir::Files))
            if (!before.contains(name)) {
                QFile file(downloadsFolder.filePath(name));
                if (file.open(QIODevice::ReadOnly))
                    files << name + '=' + QString::fromUtf8(file.readAll());
            }
        return files;
    };
    if (!answer.isEmpty()) {
        QTRY_COMPARE_WITH_TIMEOUT(asked.size(), 1, 15000);
        QVERIFY2(asked.constFirst().contains(u"from localhost:%1 is"_s.arg(server.port())),
                 qPrintable(asked.constFirst()));
    }
    // Saved, or discarded and broken off: the file is where it ends up.
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, 15000);
    const QPointer download(offered.constFirst().constFirst().value<QWebEngineDownloadRequest *>());
    QTRY_VERIFY_WITH_TIMEOUT(download && download->isFinished(), 15000);
    QCOMPARE(added(), expected);
    QCOMPARE(asked.size(), answer.isEmpty() ? 0 : 1);
    // Nothing was written outside the folder.
    QDirIterator everything(home, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (everything.hasNext()) {
        const QString file = everything.next();
        QVERIFY2(!file.endsWith("/evil.sh") || QFileInfo(file).dir() == downloadsFolder,
                 qPrintable(file));
    }
}

// A frame of another site downloads a program by itself: the site that decides and is named
// in "Keep this file?" is the frame's. Here the page is on 127.0.0.1, which the last test
// blocked from downloading by itself, and the frame on localhost, which it allowed.
void EngineDownloads::downloadOfAFrameIsAskedInTheFramesName()
{
    const QDir downloadsFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    DialogAnswers keeping(u"Keep this file?"_s, u"Discard"_s);
    QSignalSpy offered(&component.profile(), &QWebEngineProfile::downloadRequested);
    skippedMs += AutomaticDownloads::userActionMs;
    QUrl framed = server.url("/framed.html?act=download");
    framed.setHost(u"127.0.0.1"_s);
    open(framed);
    QTRY_COMPARE_WITH_TIMEOUT(keeping.asked.size(), 1, 15000);
    QVERIFY2(
        keeping.asked.constFirst().contains(u"setup.exe from localhost:%1 is"_s.arg(server.port())),
        qPrintable(keeping.asked.constFirst()));
    QTRY_COMPARE_WITH_TIMEOUT(offered.size(), 1, 15000);
    const QPointer download(offered.constFirst().constFirst().value<QWebEngineDownloadRequest *>());
    QTRY_VERIFY_WITH_TIMEOUT(download && download->isFinished(), 15000);
    QVERIFY(!QFile::exists(downloadsFolder.filePath(u"setup.exe"_s)));
}

// The requests reach the program's handler, which denies them; screen capture is refused by
// the engine on Qt 6.4 before the program is asked (it is asked only from a user's click, so
// that row clicks into the page).
// A page that starts downloads by itself, with no user action for longer than counts as one:
// the first goes through, the second is refused.
// Each user action starts one download and a site's first goes without one; for more the user
// is asked once a site, and the answer holds for the site. 127.0.0.1 downloads here first; on
// localhost, which earlier rows may have used, the first question is answered Allow.
void EngineDownloads::downloadsNoUserStartedAreLimited()
{
    const QDir downloadsFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    const QStringList names{"first.txt", "second.txt", "third.txt",  "fourth.txt",
                            "fifth.txt", "sixth.txt",  "seventh.txt"};
    for (const QString &name : names)
        QFile::remove(downloadsFolder.filePath(name));
    const auto saved = [&](const QString &name) {
        return QFile::exists(downloadsFolder.filePath(name));
    };
    DialogAnswers several(u"Download several files?"_s, u"Block"_s);
    QSignalSpy offered(&component.profile(), &QWebEngineProfile::downloadRequested);
    const auto download = [&](const QString &name) {
        const qsizetype offers = offered.size();
        evaluate(view, u"location.href = '/attachment?name=%1'"_s.arg(name));
        // The saver has decided by the time the offer has been delivered.
        QTRY_COMPARE_WITH_TIMEOUT(offered.size(), offers + 1, 15000);
    };
    skippedMs += AutomaticDownloads::userActionMs; // the last click was that long ago
    QUrl otherSite = server.url("/faults.html");
    otherSite.setHost(u"127.0.0.1"_s);
    open(otherSite);
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    download("first.txt");
    QTRY_VERIFY_WITH_TIMEOUT(saved("first.txt"), 15000);
    QCOMPARE(several.asked.size(), 0);
    download("second.txt");
    QTRY_COMPARE_WITH_TIMEOUT(several.asked.size(), 1, 15000);
    QCOMPARE(several.asked.constFirst(),
             u"127.0.0.1:%1 wants to download several files."_s.arg(server.port()));
    QCOMPARE(several.defaults.constFirst(), u"Block"_s);
    QTest::ignoreMessage(QtDebugMsg, "Refused another download that no user action started");
    download("third.txt");
    // The user's own click still downloads.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&*window));
    evaluate(view, "const a = document.createElement('a'); a.id = 'fourth';"
                   "a.href = '/attachment?name=fourth.txt'; a.textContent = 'fourth';"
                   "a.style = 'position: absolute; left: 20px; top: 200px';"
                   "document.body.append(a)");
    clickInPage(view, centreOfElement(view, "fourth"), Qt::LeftButton, QPoint(600, 20));
    QTRY_VERIFY_WITH_TIMEOUT(saved("fourth.txt"), 15000);
    QTest::qWait(500);
    QCOMPARE(several.asked.size(), 1);
    QVERIFY(!saved("second.txt") && !saved("third.txt"));
    QVERIFY(!QDir(downloadsFolder).entryList({u"*.crdownload"_s}).size());

    cleanup();
    init();
    several.answer = u"Allow"_s;
    skippedMs += AutomaticDownloads::userActionMs;
    open(server.url("/faults.html"));
    QTRY_COMPARE_WITH_TIMEOUT(stops(), 1, 15000);
    for (const QString &name : {u"fifth.txt"_s, u"sixth.txt"_s, u"seventh.txt"_s})
        download(name);
    QTRY_VERIFY_WITH_TIMEOUT(saved("fifth.txt") && saved("sixth.txt") && saved("seventh.txt"),
                             15000);
    QCOMPARE(several.asked.size(), 2);
}

ENGINE_TEST_MAIN_WITH_SWITCHES(EngineDownloads, "--use-fake-device-for-media-stream")
#include "tst_enginedownloads.moc"
