// Where a download lands: the name a site suggests, made safe and free in the folder.
#include "webengine/DownloadFileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class DownloadFileNamesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileName_data();
    void fileName();
    void numberingHasAnEnd();
    void executables_data();
    void executables();
    void automaticDownloads_data();
    void automaticDownloads();
    void downloadsInProgressCountAsTaken();
};

void DownloadFileNamesTest::fileName_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "report.pdf" << QStringList{} << "report.pdf";
    QTest::newRow("taken") << "report.pdf" << QStringList{"report.pdf"} << "report (1).pdf";
    QTest::newRow("taken twice") << "report.pdf" << QStringList{"report.pdf", "report (1).pdf"}
                                 << "report (2).pdf";
    QTest::newRow("two extensions")
        << "data.tar.gz" << QStringList{"data.tar.gz"} << "data (1).tar.gz";
    QTest::newRow("no extension") << "README" << QStringList{"README"} << "README (1)";
    QTest::newRow("parent folders") << "../../evil.sh" << QStringList{} << "evil.sh";
    QTest::newRow("absolute path") << "/etc/passwd" << QStringList{} << "passwd";
    QTest::newRow("Windows path") << "..\\..\\Startup\\run.bat" << QStringList{} << "run.bat";
    QTest::newRow("hidden file") << ".bashrc" << QStringList{} << "bashrc";
    QTest::newRow("only dots") << ".." << QStringList{} << "download";
    QTest::newRow("empty") << "" << QStringList{} << "download";
    QTest::newRow("forbidden characters")
        << "a<b>c:d\"e|f?g*h.txt" << QStringList{} << "abcdefgh.txt";
    QTest::newRow("control characters")
        << QString("line\nbreak\t.txt") << QStringList{} << "linebreak.txt";
    QTest::newRow("trailing dots and spaces") << "notes.txt. . " << QStringList{} << "notes.txt";
    QTest::newRow("device name") << "CON.txt" << QStringList{} << "_CON.txt";
    QTest::newRow("device name, lower case") << "lpt1" << QStringList{} << "_lpt1";
    QTest::newRow("not a device") << "console.txt" << QStringList{} << "console.txt";
    QTest::newRow("device name with a space") << "CON .txt" << QStringList{} << "_CON .txt";
    QTest::newRow("device name, two extensions") << "con.tar.gz" << QStringList{} << "_con.tar.gz";
    QTest::newRow("device name COM0") << "COM0" << QStringList{} << "_COM0";
    QTest::newRow("device name, superscript digit")
        << u"LPT\u00B9.txt"_s << QStringList{} << u"_LPT\u00B9.txt"_s;
    QTest::newRow("console input") << "CONIN$" << QStringList{} << "_CONIN$";
    QTest::newRow("console output") << "conout$.log" << QStringList{} << "_conout$.log";
    QTest::newRow("right-to-left override")
        << u"invoice\u202Egpj.exe"_s << QStringList{} << "invoicegpj.exe";
    QTest::newRow("other bidi controls")
        << u"a\u200Eb\u200Fc\u202Ad\u2066e\u2069.txt"_s << QStringList{} << "abcde.txt";
    QTest::newRow("zero-width characters")
        << u"re\u200Bpo\u200Drt\uFEFF.pdf"_s << QStringList{} << "report.pdf";
    QTest::newRow("long: cut, the extension kept")
        << QString(250, u'a') + ".pdf" << QStringList{} << QString(196, u'a') + ".pdf";
    QTest::newRow("long: the cut never ends in a dot or space")
        << QString(194, u'a') + " .  " + QString(20, u'b') + ".pdf" << QStringList{}
        << QString(194, u'a') + ".pdf";
    QTest::newRow("long: the cut never splits a surrogate pair")
        << QString(195, u'a') + u"\U0001F600\U0001F600"_s + ".txt" << QStringList{}
        << QString(195, u'a') + ".txt";
    QTest::newRow("long and taken: the number fits")
        << QString(250, u'a') + ".pdf" << QStringList{QString(196, u'a') + ".pdf"}
        << QString(192, u'a') + " (1).pdf";
    QTest::newRow("taken in another case")
        << "report.pdf" << QStringList{"Report.PDF"} << "report (1).pdf";
    QTest::newRow("a dot inside the name")
        << "report.final.pdf" << QStringList{"report.final.pdf"} << "report.final (1).pdf";
}

void DownloadFileNamesTest::fileName()
{
    QFETCH(QString, suggested);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    for (const QString &name : existing) {
        QFile file(QDir(folder.path()).filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString name =
        freeDownloadFileName(folder.path(), safeDownloadFileName(suggested)).value_or("(none)");
    QCOMPARE(name, expected);
    QVERIFY(name.size() <= longestDownloadFileName);
    // Whatever the site said, the file stays directly inside the folder.
    QCOMPARE(QFileInfo(QDir(folder.path()).filePath(name)).absolutePath(),
             QFileInfo(folder.path()).absoluteFilePath());
}

void DownloadFileNamesTest::numberingHasAnEnd()
{
    QTemporaryDir folder;
    QSet<QString> taken{"report.pdf"};
    for (int number = 1; number < mostNumberedDownloadNames; ++number)
        taken.insert(QStringLiteral("report (%1).pdf").arg(number));
    QCOMPARE(
        freeDownloadFileName(folder.path(), "report.pdf", taken),
        std::optional<QString>(QStringLiteral("report (%1).pdf").arg(mostNumberedDownloadNames)));
    taken.insert(QStringLiteral("report (%1).pdf").arg(mostNumberedDownloadNames));
    QCOMPARE(freeDownloadFileName(folder.path(), "report.pdf", taken), std::nullopt);
}

// A download still being written has no file of its final name yet: its name is taken anyway,
// in any case.
void DownloadFileNamesTest::downloadsInProgressCountAsTaken()
{
    QTemporaryDir folder;
    QCOMPARE(freeDownloadFileName(folder.path(), "report.pdf", {"REPORT.pdf"}),
             std::optional<QString>("report (1).pdf"));
}

void DownloadFileNamesTest::executables_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("executable");
    for (const char *name :
         {"setup.exe", "run.bat", "x.desktop", "Tool.AppImage", "SETUP.EXE", "script.ps1",
          "mail.js", "shortcut.lnk", "app.msi", "app.jar", "install.sh", "settings.reg"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    for (const char *name : {"report.pdf", "photo.jpg", "notes.txt", "data.json", "exe",
                             "archive.tar.gz", "setup.exe.txt", "README"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void DownloadFileNamesTest::executables()
{
    QFETCH(QString, name);
    QFETCH(bool, executable);
    QCOMPARE(isExecutableFileName(name), executable);
}

// Steps: "SITE" (no user action) or "SITE+user" (a user action before it); `allowed` says for
// each whether it went through.
void DownloadFileNamesTest::automaticDownloads_data()
{
    QTest::addColumn<QStringList>("downloads");
    QTest::addColumn<QString>("allowed");
    QTest::newRow("the user's downloads all go")
        << QStringList{"a.example+user", "a.example+user", "a.example+user"} << "yes yes yes";
    QTest::newRow("the first automatic one goes, later ones do not")
        << QStringList{"a.example", "a.example", "a.example"} << "yes no no";
    QTest::newRow("each site has its first")
        << QStringList{"a.example", "b.example", "a.example"} << "yes yes no";
    QTest::newRow("a user's download between does not open the door")
        << QStringList{"a.example", "a.example+user", "a.example"} << "yes yes no";
}

void DownloadFileNamesTest::automaticDownloads()
{
    QFETCH(QStringList, downloads);
    QFETCH(QString, allowed);
    AutomaticDownloads automatic;
    QStringList answers;
    for (const QString &download : downloads)
        answers << (automatic.allow(download.section('+', 0, 0), download.endsWith("+user"))
                        ? "yes"
                        : "no");
    QCOMPARE(answers.join(' '), allowed);
}

QTEST_GUILESS_MAIN(DownloadFileNamesTest)
#include "tst_downloadfilenames.moc"
