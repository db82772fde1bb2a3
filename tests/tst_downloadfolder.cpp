// The names that stand in the Downloads folder, as the saver reads them before it names a file.
#include "policy/downloads/DownloadFileNames.h"
#include "webengine/parts/DownloadFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DownloadFolderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void anyEntryTakesAName_data();
    void anyEntryTakesAName();
};

// Whatever stands in the folder under a name takes it: a hidden file, a folder, a link that
// leads nowhere (writing through it would land where it points).
void DownloadFolderTest::anyEntryTakesAName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // A leading dot begins no extension.
    QTest::newRow("hidden file") << "file"
                                 << ".report"
                                 << ".report (1)";
    QTest::newRow("hidden file with an extension") << "file"
                                                   << ".config.json"
                                                   << ".config (1).json";
    QTest::newRow("hidden file with two extensions") << "file"
                                                     << ".tar.gz"
                                                     << ".tar (1).gz";
    QTest::newRow("folder") << "folder"
                            << "report.pdf"
                            << "report (1).pdf";
    QTest::newRow("broken link") << "link"
                                 << "report.pdf"
                                 << "report (1).pdf";
}

void DownloadFolderTest::anyEntryTakesAName()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(name);
    if (kind == "file")
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    else
        QVERIFY(QFile::link(QDir(folder.path()).filePath("nowhere/file"), path));
    QCOMPARE(freeDownloadFileName(name, namesInFolder(folder.path())),
             std::optional<QString>(expected));
}

QTEST_GUILESS_MAIN(DownloadFolderTest)
#include "tst_downloadfolder.moc"
