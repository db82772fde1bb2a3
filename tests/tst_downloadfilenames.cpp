// Where a download lands: the name a site suggests, made safe and free in the folder.
#include "webengine/DownloadFileNames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DownloadFileNamesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileName_data();
    void fileName();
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
    const QString name = freeDownloadFileName(folder.path(), safeDownloadFileName(suggested));
    QCOMPARE(name, expected);
    // Whatever the site said, the file stays directly inside the folder.
    QCOMPARE(QFileInfo(QDir(folder.path()).filePath(name)).absolutePath(),
             QFileInfo(folder.path()).absoluteFilePath());
}

QTEST_GUILESS_MAIN(DownloadFileNamesTest)
#include "tst_downloadfilenames.moc"
