// The words a failed download gets.
#include "policy/downloads/DownloadFailures.h"

#include <QTest>

// Checks which reason numbers of a failed download get words from the program and which are left
// to the engine. Each row's number goes through one lookup, whose result is compared as text.
class DownloadFailuresTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failureReasons_data();
    void failureReasons();
};

// The reasons Qt 6.4 has no words for get the program's; the others keep the engine's.
void DownloadFailuresTest::failureReasons_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<QString>("words");
    QTest::newRow("server unreachable") << 37 << "the server could not be reached";
    QTest::newRow("content length mismatch")
        << 38 << "the download broke off before the file was complete";
    QTest::newRow("cross-origin redirect") << 39 << "the server sent the download elsewhere";
    QTest::newRow("no reason") << 0 << QString();
    QTest::newRow("file failed: the engine's words") << 1 << QString();
    QTest::newRow("server failed: the engine's words") << 30 << QString();
    QTest::newRow("user cancelled: the engine's words") << 40 << QString();
}

void DownloadFailuresTest::failureReasons()
{
    QFETCH(int, reason);
    QFETCH(QString, words);
    // The lookup returns an optional. No value becomes an empty string here, which is what the
    // rows with QString() expect.
    QCOMPARE(downloadFailureReason(reason).value_or(QString()), words);
}

QTEST_APPLESS_MAIN(DownloadFailuresTest)
#include "tst_downloadfailures.moc"
