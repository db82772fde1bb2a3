// The program's own state files: what a missing or damaged file reads as, and what a write keeps.
#include "core/StateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks StateFile against real files, each test in a temporary folder of its own that is deleted
// when the test ends. Damaged contents have to read as an empty object with a warning, written
// objects have to come back equal, and a write that cannot be done has to return false.
class StateFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void damagedReadsAsEmpty_data();
    void damagedReadsAsEmpty();
    void writeThenRead();
    void failedWriteSaysSo();
};

void StateFileTest::damagedReadsAsEmpty_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not JSON") << QByteArray("window=1280x800");
    QTest::newRow("cut short") << QByteArray(R"({"sites":{"example.com":1.2)");
    QTest::newRow("an array") << QByteArray("[1, 2]");
    QTest::newRow("a number") << QByteArray("42");
    // The length is given because the bytes begin with a NUL; read as a C string they would be
    // empty, like the first row.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{}", 5);
    // Well-formed JSON of 2 MiB and 8 bytes, so only its size can be the reason to turn it down.
    QTest::newRow("too large") << QByteArray(R"({"x":")") + QByteArray(2 * 1024 * 1024, 'a') +
                                      QByteArray(R"("})");
}

void StateFileTest::damagedReadsAsEmpty()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir folder;
    const QString path = folder.filePath("state.json");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();
    // Has to come before read(), which logs the warning; if the message never arrives, the test
    // fails.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("state.json is (damaged|too large)"));
    QCOMPARE(StateFile(path).read(), QJsonObject());
}

void StateFileTest::writeThenRead()
{
    QTemporaryDir folder;
    const StateFile state(folder.filePath("not/yet/there/state.json"));
    QCOMPARE(state.read(), QJsonObject()); // missing: no warning either
    const QJsonObject kept{{"maximized", true}, {"sites", QJsonObject{{"example.com", 1.25}}}};
    QVERIFY(state.write(kept));
    QCOMPARE(state.read(), kept);
    // Without "sites", to show that a write replaces the whole file and does not merge into it.
    const QJsonObject next{{"maximized", false}};
    QVERIFY(state.write(next));
    QCOMPARE(state.read(), next);
}

// Where nothing can be written, the write says so (the caller keeps going on what it has).
void StateFileTest::failedWriteSaysSo()
{
    QTemporaryDir folder;
    // A folder already has the file's name; further down, a plain file stands where the folder
    // should be. Neither depends on access rights.
    QVERIFY(QDir(folder.path()).mkdir("state.json"));
    QVERIFY(!StateFile(folder.filePath("state.json")).write(QJsonObject{{"kept", 1}}));
    QFile plain(folder.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    QVERIFY(!StateFile(folder.filePath("plain/state.json")).write(QJsonObject{{"kept", 1}}));
}

QTEST_APPLESS_MAIN(StateFileTest)
#include "tst_statefile.moc"
