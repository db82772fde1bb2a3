// Which downloads run as programs when opened.
#include "policy/downloads/ProgramFiles.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Checks which file names isExecutableFileName() reports as programs, going by the name alone. Qt
// Test runs executables() once for each row that executables_data() builds and pairs the two by
// the _data suffix, so renaming one means renaming both. A wrong answer fails its own row and the
// remaining rows still run.
class ProgramFilesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void executables_data();
    void executables();
};

void ProgramFilesTest::executables_data()
{
    // The column names and types must match the QFETCH lines in executables(), and each row must
    // stream its values in this order.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("executable");
    // Every type that Windows, macOS or a Linux desktop runs or installs when it is opened.
    for (const char *extension : {"exe",
                                  "msi",
                                  "msix",
                                  "msixbundle",
                                  "appx",
                                  "appxbundle",
                                  "msp",
                                  "bat",
                                  "cmd",
                                  "com",
                                  "scr",
                                  "pif",
                                  "ps1",
                                  "psm1",
                                  "psd1",
                                  "ps1xml",
                                  "vbs",
                                  "vbe",
                                  "js",
                                  "jse",
                                  "wsf",
                                  "wsh",
                                  "wsc",
                                  "hta",
                                  "chm",
                                  "lnk",
                                  "url",
                                  "scf",
                                  "reg",
                                  "inf",
                                  "cpl",
                                  "msc",
                                  "xll",
                                  "jar",
                                  "application",
                                  "appref-ms",
                                  "settingcontent-ms",
                                  "library-ms",
                                  "search-ms",
                                  "iso",
                                  "img",
                                  "vhd",
                                  "vhdx",
                                  "desktop",
                                  "sh",
                                  "run",
                                  "appimage",
                                  "deb",
                                  "rpm",
                                  "flatpakref"})
        QTest::addRow("file.%s", extension) << u"file."_s + QLatin1String(extension) << true;
    // These pin the matching rules: case is ignored, the last suffix decides ("archive.tar.sh"
    // counts as "sh"), and a name that is nothing but a dot and a suffix still counts.
    for (const char *name : {"SETUP.EXE", "Tool.AppImage", "archive.tar.sh", ".exe"})
        QTest::newRow(name) << QString::fromLatin1(name) << true;
    // The opposite cases: "exe" has no dot, so it is a bare name and not a suffix, and
    // "setup.exe.txt" ends in "txt", so the inner ".exe" must not count.
    for (const char *name : {"report.pdf", "photo.jpg", "notes.txt", "data.json", "exe",
                             "archive.tar.gz", "setup.exe.txt", "README"})
        QTest::newRow(name) << QString::fromLatin1(name) << false;
}

void ProgramFilesTest::executables()
{
    QFETCH(QString, name);
    QFETCH(bool, executable);
    // Compares in both directions, so a function that answered true for everything would fail the
    // rows above that expect false.
    QCOMPARE(isExecutableFileName(name), executable);
}

// Creates no application object, which is enough here because the test needs no event loop.
QTEST_APPLESS_MAIN(ProgramFilesTest)
#include "tst_programfiles.moc"
