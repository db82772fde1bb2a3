// The installer of a newer version fetched from the tests' HTTPS server: kept only as the file
// the feed names, and run only then (here a stand-in that records that it ran).
#include "app/UpdateDownload.h"
#include "app/UpdateInstall.h"
#include "support/TestCertificates.h"
#include "support/TestHttpsServer.h"
#include "support/TestProxy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

class UpdateDownloadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void keptOnlyAsNamed_data();
    void keptOnlyAsNamed();
    void stalledDownloadEnds_data();
    void stalledDownloadEnds();
    void goesThroughTheAdministratorsProxy();
    void slowDownloadGoesOn();
    void anotherTryAfterAFailure();
    void cacheThatCannotBeWritten();
    void keptInstallerAtTheStart_data();
    void keptInstallerAtTheStart();

private:
    QTemporaryDir folder;
    TestCertificates certificates;
    std::optional<TestHttpsServer> server;
};

namespace {

// The stand-in installer: a program that writes where the test tells it that it ran.
QByteArray standInInstaller(const QString &marker)
{
    return "#!/bin/sh\necho ran > '" + marker.toUtf8() + "'\n";
}

} // namespace

void UpdateDownloadTest::initTestCase()
{
    QVERIFY(folder.isValid());
    certificates = makeTestCertificates(folder.path());
    QVERIFY(!certificates.caCertificate.isNull());
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    trusting.addCaCertificates({certificates.caCertificate});
    QSslConfiguration::setDefaultConfiguration(trusting);
    server.emplace(certificates.serverCertificate, certificates.serverKey);
    QVERIFY(server->listen());
}

// What the server sends against what the feed names: kept and run only where both agree;
// otherwise nothing is left in the cache, and the reason is told.
void UpdateDownloadTest::keptOnlyAsNamed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("sizeChange");  // the size the feed names, against the file's
    QTest::addColumn<bool>("otherHash");  // the feed names another SHA-256
    QTest::addColumn<bool>("dropped");    // the server ends the connection half way
    QTest::addColumn<QString>("failure"); // part of the reason; empty: kept
    QTest::newRow("as named") << 200 << 0 << false << false << "";
    QTest::newRow("another file") << 200 << 0 << true << false << "not the file the feed names";
    QTest::newRow("larger than named") << 200 << -1 << false << false << "larger";
    QTest::newRow("smaller than named") << 200 << 1 << false << false << "smaller";
    QTest::newRow("interrupted") << 200 << 0 << false << true << "interrupted";
    QTest::newRow("an error page") << 404 << 0 << false << false << "404";
}

void UpdateDownloadTest::keptOnlyAsNamed()
{
    QFETCH(int, status);
    QFETCH(int, sizeChange);
    QFETCH(bool, otherHash);
    QFETCH(bool, dropped);
    QFETCH(QString, failure);
    const QString cache = folder.filePath(QString::fromUtf8(QTest::currentDataTag()));
    const QString marker = folder.filePath(u"ran-"_s + QString::fromUtf8(QTest::currentDataTag()));
    // Large enough to come in several reads.
    const QByteArray installer = standInInstaller(marker) + "#" + QByteArray(200000, 'x') + "\n";
    HttpResponse response{status, "application/octet-stream", {}, installer};
    response.dropAfterHalf = dropped;
    server->route("/setup.exe", response);

    UpdateInstaller named{server->url("/setup.exe"), installer.size() + sizeChange,
                          QCryptographicHash::hash(installer, QCryptographicHash::Sha256)};
    if (otherHash)
        named.sha256[0] = char(named.sha256[0] ^ 1);
    // An installer of an earlier update left in the cache is replaced by a good one.
    if (failure.isEmpty()) {
        QVERIFY(QDir().mkpath(cache));
        QFile stale(UpdateDownload::installerFile(cache));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("an older installer");
    }
    UpdateDownload download(cache);
    // Shorter than the program's, so that a row ended by it is seen within the wait.
    download.transferTimeout = std::chrono::seconds(3);
    QSignalSpy ready(&download, &UpdateDownload::ready);
    QSignalSpy failed(&download, &UpdateDownload::failed);
    QSignalSpy progress(&download, &UpdateDownload::progress);
    download.start(named);
    QTRY_VERIFY_WITH_TIMEOUT(!ready.isEmpty() || !failed.isEmpty(), 15000);
    QVERIFY(!download.isRunning());
    if (!failure.isEmpty()) {
        QVERIFY(ready.isEmpty());
        QVERIFY2(failed.constFirst().constFirst().toString().contains(failure),
                 qPrintable(failed.constFirst().constFirst().toString()));
        QCOMPARE(QDir(cache).entryList(QDir::Files), QStringList());
        return;
    }
    QVERIFY(failed.isEmpty());
    const QString file = ready.constFirst().constFirst().toString();
    QCOMPARE(QDir(cache).entryList(QDir::Files), QStringList{QFileInfo(file).fileName()});
    QVERIFY(file.endsWith(u".exe"_s));
    QFile kept(file);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), installer);
    QCOMPARE(progress.constFirst().constFirst().toInt(), 0);
    QCOMPARE(progress.constLast().constFirst().toInt(), 100);

    QVERIFY(startInstaller(file));
    QTRY_VERIFY(QFile::exists(marker));
}

// A server that stops sending, or never answers, ends the download once the transfer timeout
// has passed.
void UpdateDownloadTest::stalledDownloadEnds_data()
{
    QTest::addColumn<bool>("answers");
    QTest::newRow("half, then nothing") << true;
    QTest::newRow("no answer at all") << false;
}

void UpdateDownloadTest::stalledDownloadEnds()
{
    QFETCH(bool, answers);
    const QString cache = folder.filePath(u"stalled"_s);
    const QByteArray installer(4096, 'x');
    HttpResponse response{200, "application/octet-stream", {}, installer};
    response.stallAfterHalf = answers;
    response.delayMs = answers ? 0 : 20000;
    server->route("/stalled.exe", response);
    UpdateDownload download(cache);
    download.transferTimeout = std::chrono::milliseconds(500);
    QSignalSpy failed(&download, &UpdateDownload::failed);
    download.start({server->url("/stalled.exe"), installer.size(),
                    QCryptographicHash::hash(installer, QCryptographicHash::Sha256)});
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    QCOMPARE(QDir(cache).entryList(QDir::Files), QStringList());
}

// The administrator's proxy in place of the system's: asked for a tunnel to the installer's
// host (here it wants a password, and the download says it failed).
void UpdateDownloadTest::goesThroughTheAdministratorsProxy()
{
    TestProxy proxy(server->port(), "ann:right");
    QVERIFY(proxy.listen());
    UpdateDownload download(folder.filePath(u"proxied"_s),
                            QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxy.port()));
    QSignalSpy failed(&download, &UpdateDownload::failed);
    download.start({server->url("/setup.exe"), 10, QByteArray(32, 'a')});
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    QCOMPARE(proxy.tunnelsAsked.value(0), u"localhost:%1"_s.arg(server->port()));
}

// A download that comes in slowly, a little at a time, is not taken for a stalled one, and says
// how far it is as it goes.
void UpdateDownloadTest::slowDownloadGoesOn()
{
    const QString cache = folder.filePath(u"slow"_s);
    const QByteArray installer(40, 'x');
    HttpResponse response{200, "application/octet-stream", {}, installer};
    response.trickleEveryMs = 50; // two seconds in all
    server->route("/slow.exe", response);
    UpdateDownload download(cache);
    download.transferTimeout = std::chrono::milliseconds(1000);
    QSignalSpy ready(&download, &UpdateDownload::ready);
    QSignalSpy failed(&download, &UpdateDownload::failed);
    QSignalSpy progress(&download, &UpdateDownload::progress);
    download.start({server->url("/slow.exe"), installer.size(),
                    QCryptographicHash::hash(installer, QCryptographicHash::Sha256)});
    QTRY_VERIFY_WITH_TIMEOUT(!ready.isEmpty() || !failed.isEmpty(), 15000);
    QVERIFY2(failed.isEmpty(), qPrintable(failed.value(0).value(0).toString()));
    QVERIFY(std::any_of(progress.cbegin(), progress.cend(), [](const QList<QVariant> &signal) {
        const int percent = signal.constFirst().toInt();
        return percent > 0 && percent < 100;
    }));
}

// The same download asked again after it failed starts afresh and keeps the file as named.
void UpdateDownloadTest::anotherTryAfterAFailure()
{
    const QString cache = folder.filePath(u"again"_s);
    const QByteArray installer = "the installer";
    HttpResponse broken{200, "application/octet-stream", {}, installer};
    broken.dropAfterHalf = true;
    server->route("/again.exe", broken);
    const UpdateInstaller named{server->url("/again.exe"), installer.size(),
                                QCryptographicHash::hash(installer, QCryptographicHash::Sha256)};
    UpdateDownload download(cache);
    download.transferTimeout = std::chrono::seconds(3);
    QSignalSpy ready(&download, &UpdateDownload::ready);
    QSignalSpy failed(&download, &UpdateDownload::failed);
    download.start(named);
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    server->route("/again.exe", HttpResponse{200, "application/octet-stream", {}, installer});
    download.start(named);
    QTRY_VERIFY_WITH_TIMEOUT(!ready.isEmpty() || failed.size() > 1, 10000);
    QCOMPARE(failed.size(), 1);
}

// A cache the installer cannot be written to says so, and nothing is fetched.
void UpdateDownloadTest::cacheThatCannotBeWritten()
{
    QFile inTheWay(folder.filePath(u"a-file"_s));
    QVERIFY(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    server->clearRequests();
    UpdateDownload download(inTheWay.fileName() + u"/cache"_s);
    QSignalSpy failed(&download, &UpdateDownload::failed);
    download.start({server->url("/never.exe"), 10, QByteArray(32, 'a')});
    QCOMPARE(failed.size(), 1);
    QVERIFY(failed.constFirst().constFirst().toString().contains(u"cannot be written"_s));
    QVERIFY(!download.isRunning());
    QTest::qWait(200);
    QCOMPARE(server->requestCount("/never.exe"), 0);
}

// A checked installer kept for the next start: run then with AutomaticUpdates, kept for the
// user's click without, and removed with its record once it is installed, older, or changed.
void UpdateDownloadTest::keptInstallerAtTheStart_data()
{
    QTest::addColumn<QString>("version"); // recorded; empty: no record
    QTest::addColumn<bool>("changed");    // the file changed since it was checked
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("runs");
    QTest::addColumn<bool>("kept");
    QTest::newRow("newer, automatic") << "1.4.0" << false << true << true << true;
    QTest::newRow("newer, for the user's click") << "1.4.0" << false << false << false << true;
    QTest::newRow("changed since") << "1.4.0" << true << true << false << false;
    QTest::newRow("installed") << "1.3.2" << false << true << false << false;
    QTest::newRow("a file without its record") << "" << false << true << false << false;
}

void UpdateDownloadTest::keptInstallerAtTheStart()
{
    QFETCH(QString, version);
    QFETCH(bool, changed);
    QFETCH(bool, automatic);
    QFETCH(bool, runs);
    QFETCH(bool, kept);
    const QString cache = folder.filePath(u"kept-"_s + QString::fromUtf8(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(cache));
    const QString file = UpdateDownload::installerFile(cache);
    const QString state = cache + u"/update-installer.json"_s;
    const QByteArray installer = "installer 1.4.0";
    QFile written(file);
    QVERIFY(written.open(QIODevice::WriteOnly));
    written.write(changed ? "installer 6.6.6" : installer);
    written.close();
    if (!version.isEmpty())
        QVERIFY(
            keepCheckedInstaller(state, QVersionNumber::fromString(version),
                                 QCryptographicHash::hash(installer, QCryptographicHash::Sha256)));

    QCOMPARE(runsKeptInstaller(state, file, QVersionNumber(1, 3, 2), automatic), runs);
    QCOMPARE(QFile::exists(file), kept);
    QFile record(state);
    QCOMPARE(record.open(QIODevice::ReadOnly) && record.readAll().contains("1.4.0"),
             kept && !version.isEmpty());
}

QTEST_GUILESS_MAIN(UpdateDownloadTest)
#include "tst_updatedownload.moc"
