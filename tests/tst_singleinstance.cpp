// The single-instance channel as another local program meets it: idle clients, a flood that
// uses up the descriptors, a socket file removed, a folder that is not the user's. The engine is
// not started.
#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <memory>
#include <vector>

#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// A later start's hand-over of `link`, on a thread of its own while the first program's event
// loop runs here.
std::future<bool> handOverFromAnotherStart(const QString &folder, const QString &link,
                                           int timeoutMs = 5000)
{
    return std::async(std::launch::async, [=] {
        SingleInstance later(folder);
        return !later.isFirst() && later.handOver(link, timeoutMs);
    });
}

bool waitFor(std::future<bool> &handOver)
{
    return QTest::qWaitFor(
               [&] {
                   return handOver.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
               },
               10000) &&
           handOver.get();
}

} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void idleClientsAreLetGo();
    void channelOutlastsAFloodOfClients();
    void removedSocketIsMadeAgain();
    void socketIsInAFolderOfTheUsersOwn_data();
    void socketIsInAFolderOfTheUsersOwn();
    void noLinkToAFolderOfAnotherUser();
    void noLinkToASocketOfAnotherUser();

private:
    std::unique_ptr<QTemporaryDir> scratch;
    QString runtime; // the user's runtime folder
    QString profile; // the profile's folder
};

void SingleInstanceTest::init()
{
    scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(scratch->isValid());
    runtime = scratch->filePath(u"runtime"_s);
    profile = scratch->filePath(u"profile"_s);
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
}

void SingleInstanceTest::idleClientsAreLetGo()
{
    SingleInstance first(profile);
    QVERIFY(first.isFirst());
    QSignalSpy links(&first, &SingleInstance::linkRequested);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int client = 0; client < 300; ++client) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(first.channel());
        QCoreApplication::processEvents();
    }
    const auto connected = [&] {
        return std::count_if(idle.cbegin(), idle.cend(), [](const auto &socket) {
            return socket->state() == QLocalSocket::ConnectedState;
        });
    };
    QTRY_COMPARE_WITH_TIMEOUT(connected(), 0,
                              int(2 * SingleInstance::longestRequestTime.count() + 2000));

    std::future<bool> handOver = handOverFromAnotherStart(profile, u"tarnwell://inbox"_s);
    QVERIFY(waitFor(handOver));
    QCOMPARE(links.size(), 1);
}

// Clients that use up the program's descriptors make Qt close the server; once they are gone it
// listens again, and a later start's link arrives.
void SingleInstanceTest::channelOutlastsAFloodOfClients()
{
    SingleInstance first(profile);
    QVERIFY(first.isFirst());
    QSignalSpy links(&first, &SingleInstance::linkRequested);
    rlimit limits;
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &limits), 0);
    const rlimit before = limits;
    limits.rlim_cur = 256;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &limits), 0);
    {
        // All at once: the server has no descriptor left to take them with.
        std::vector<std::unique_ptr<QLocalSocket>> flood;
        for (int client = 0; client < 400; ++client) {
            flood.push_back(std::make_unique<QLocalSocket>());
            flood.back()->connectToServer(first.channel());
        }
        QTest::qWait(500);
    }
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &before), 0);

    std::future<bool> handOver = handOverFromAnotherStart(profile, u"tarnwell://inbox"_s);
    QVERIFY(waitFor(handOver));
    QCOMPARE(links.size(), 1);
}

void SingleInstanceTest::removedSocketIsMadeAgain()
{
    SingleInstance first(profile);
    QSignalSpy links(&first, &SingleInstance::linkRequested);
    QVERIFY(QFile::remove(first.channel()));
    std::future<bool> handOver = handOverFromAnotherStart(profile, u"tarnwell://inbox"_s);
    QVERIFY(waitFor(handOver));
    QCOMPARE(links.size(), 1);
}

// Not the shared temporary folder, where another user could take the name first, nor a folder
// that is not the user's.
void SingleInstanceTest::socketIsInAFolderOfTheUsersOwn_data()
{
    QTest::addColumn<QString>("runtimeFolder"); // "own", "none" or "another user's"
    QTest::newRow("the runtime folder") << u"own"_s;
    QTest::newRow("no runtime folder") << u"none"_s;
    QTest::newRow("a runtime folder of another user") << u"another user's"_s;
    QTest::newRow("that, and a profile folder others may write into")
        << u"another user's, profile shared"_s;
}

void SingleInstanceTest::socketIsInAFolderOfTheUsersOwn()
{
    QFETCH(QString, runtimeFolder);
    if (runtimeFolder == u"none"_s)
        qunsetenv("XDG_RUNTIME_DIR");
    if (runtimeFolder.startsWith(u"another user's"_s)) {
        if (geteuid() != 0)
            QSKIP("Needs root, to give the folder to another user");
        QCOMPARE(chown(QFile::encodeName(runtime).constData(), 65534, 65534), 0);
        // Qt's own fallback in the temporary folder is another user's as well.
        const QString temporary = scratch->filePath(u"tmp"_s);
        const QString fallback = QDir(temporary).filePath(
            u"runtime-%1"_s.arg(QString::fromLocal8Bit(getpwuid(geteuid())->pw_name)));
        QVERIFY(QDir().mkpath(fallback));
        QCOMPARE(chown(QFile::encodeName(fallback).constData(), 65534, 65534), 0);
        qputenv("TMPDIR", QFile::encodeName(temporary));
    }
    const auto sharedTemporary = qScopeGuard([] { qunsetenv("TMPDIR"); });
    if (runtimeFolder.endsWith(u"profile shared"_s)) {
        QVERIFY(QDir().mkpath(profile));
        QVERIFY(QFile::setPermissions(profile, QFile::permissions(profile) | QFile::WriteGroup));
    }
    SingleInstance first(profile);
    QVERIFY(!first.channel().startsWith(profile) || !runtimeFolder.endsWith(u"shared"_s));
    const QFileInfo socketFolder(QFileInfo(first.channel()).absolutePath());
    QCOMPARE(socketFolder.canonicalFilePath() == QFileInfo(runtime).canonicalFilePath(),
             runtimeFolder == u"own"_s);
    QCOMPARE(socketFolder.ownerId(), uint(geteuid()));
    QVERIFY(!(socketFolder.permissions() & (QFile::WriteGroup | QFile::WriteOther)));
    std::future<bool> handOver = handOverFromAnotherStart(profile, u"tarnwell://inbox"_s);
    QVERIFY(waitFor(handOver));
}

// A socket of another user's where the running program's would be: it is given nothing.
void SingleInstanceTest::noLinkToASocketOfAnotherUser()
{
    if (geteuid() != 0)
        QSKIP("Needs root, to give the socket to another user");
    QVERIFY(QDir().mkpath(profile));
    QLockFile held(QDir(profile).filePath(u"instance.lock"_s));
    QVERIFY(held.tryLock(0));
    const QString channel = SingleInstance(profile).channel();
    QLocalServer impostor;
    QVERIFY(impostor.listen(channel));
    QCOMPARE(chown(QFile::encodeName(channel).constData(), 65534, 65534), 0);
    std::future<bool> handOver = handOverFromAnotherStart(profile, u"tarnwell://inbox"_s, 1500);
    QVERIFY(!waitFor(handOver));
    QVERIFY(!impostor.hasPendingConnections());
}

// The folder of the socket turns out to be another user's: a later start hands nothing to it.
void SingleInstanceTest::noLinkToAFolderOfAnotherUser()
{
    if (geteuid() != 0)
        QSKIP("Needs root, to give the folder to another user");
    SingleInstance first(profile);
    QSignalSpy links(&first, &SingleInstance::linkRequested);
    QVERIFY(first.channel().startsWith(runtime));
    QCOMPARE(chown(QFile::encodeName(runtime).constData(), 65534, 65534), 0);
    std::future<bool> handOver = handOverFromAnotherStart(profile, u"tarnwell://inbox"_s, 1500);
    QVERIFY(!waitFor(handOver));
    QCOMPARE(links.size(), 0);
}

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
