// Whether a fetched update feed is believed, and whether a believed one is shown.
#include "policy/UpdateFeed.h"
#include "support/FeedKey.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace {

// Feeds documents, signatures, keys and earlier publishing times to judgeUpdateFeed() and compares
// the verdict: an update, or a refusal with its reason. Further tables cover the installer a feed
// names, what becomes of one kept from an earlier run, versions the user put away, and the
// decoding of the public key. Each table is filled by the _data slot of the same name, and the
// rows are judged against the version below as the running one. The two signing keys are shared by
// the slots and made late, after the first test has run without them.
const QVersionNumber ownVersion(1, 3, 2);

// A feed signed with openssl (the makers' script), and the key's public half.
const QByteArray opensslFeed = R"({"version": "1.4.0", "published": "2026-12-21T00:00:00Z", )"
                               R"("page": "https://localhost:18443/download.html"})"
                               "\n";
// Signs the exact bytes above, the line end included: a changed space in the feed, or another
// order of its fields, needs a new signature.
const QByteArray opensslSignature = "myPA+7A5POBacek8GODEUckwxr6+/d9ZCaJ8YgqeX47Fbwo2FVcdzKiQQkaE"
                                    "AdW11SJm6JmVHzits6/l3hlrCQ==";
const QByteArray opensslKey = "Ud1LcrrZ8rfj8VpbKu3QwzUqwyQtPe0nQS4S69VVpeU=";

} // namespace

class UpdateFeedTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First, before any key is made: the program starts libsodium itself.
    void believesAFeedSignedWithOpenssl();
    void judges_data();
    void judges();
    void installerOfTheFeed_data();
    void installerOfTheFeed();
    void keptInstallerAtTheStart_data();
    void keptInstallerAtTheStart();
    void putAwayUntilTheNextVersion_data();
    void putAwayUntilTheNextVersion();
    void keyFromBase64_data();
    void keyFromBase64();

private:
    // Optional so that constructing the test object makes no key: the first slot has to run before
    // there is one.
    std::optional<FeedKey> key;
    std::optional<FeedKey> otherKey;
};

void UpdateFeedTest::believesAFeedSignedWithOpenssl()
{
    const QByteArray publicKey = updateKeyFromBase64(opensslKey);
    QCOMPARE(publicKey.size(), 32);
    // The empty last field is a null time: no feed was believed before, so no feed is too old.
    const UpdateFeedVerdict verdict =
        judgeUpdateFeed({opensslFeed, opensslSignature, publicKey, ownVersion, {}});
    // Ends the test when there is no update, so the optional is not read empty on the next line.
    QVERIFY2(verdict.update, qPrintable(verdict.refusal));
    QCOMPARE(verdict.update->page, QUrl("https://localhost:18443/download.html"));

    // A key cut short verifies nothing, nor one a byte too long whose first 32 are right.
    QVERIFY(!judgeUpdateFeed({opensslFeed, opensslSignature, publicKey.left(31), ownVersion, {}})
                 .update);
    QVERIFY(
        !judgeUpdateFeed({opensslFeed, opensslSignature, publicKey + 'x', ownVersion, {}}).update);
}

void UpdateFeedTest::judges_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QDateTime>("lastPublished");
    QTest::addColumn<QString>("believedVersion"); // empty: refused
    // Made here as the rows below are signed with them. The data slot runs once, before the first
    // row, so judges() verifies with the same key.
    key.emplace();
    otherKey.emplace();

    const QDateTime never;
    const QDateTime lastWeek(QDate(2026, 12, 13), QTime(0, 0), QTimeZone::utc());
    // The time updateFeedDocument() gives when none is passed. A feed as old as the last believed
    // passes, as the same feed is fetched again and again; one second later, as below, makes it a
    // replay.
    const QDateTime sameTime(QDate(2026, 12, 20), QTime(0, 0), QTimeZone::utc());
    const QDateTime later(QDate(2026, 12, 20), QTime(0, 0, 1), QTimeZone::utc());

    const QByteArray good = updateFeedDocument("1.4.0");
    QTest::newRow("good") << good << key->sign(good) << never << u"1.4.0"_s;
    QTest::newRow("newer than the last believed")
        << good << key->sign(good) << lastWeek << u"1.4.0"_s;
    QTest::newRow("published as the last believed")
        << good << key->sign(good) << sameTime << u"1.4.0"_s;
    QTest::newRow("replayed: older than the last believed")
        << good << key->sign(good) << later << QString();
    QTest::newRow("signature without its line end")
        << good << key->sign(good).trimmed() << never << u"1.4.0"_s;

    QByteArray changed = good;
    // 9.4.0 would be newer than 1.3.2 and the document stays well formed, so the signature alone
    // can refuse it.
    changed.replace("1.4.0", "9.4.0");
    QTest::newRow("changed after signing") << changed << key->sign(good) << never << QString();
    // JSON allows white space at its end, so the parsed content is the same: the signature has to
    // be checked over the raw bytes.
    QTest::newRow("a byte added after signing")
        << good + ' ' << key->sign(good) << never << QString();
    QTest::newRow("another key") << good << otherKey->sign(good) << never << QString();
    QTest::newRow("no signature") << good << QByteArray() << never << QString();
    QTest::newRow("signature not base64")
        << good << "not base64 at all!\n"_ba << never << QString();
    // 80 is a multiple of four, so the text that is left still decodes as base64; the missing
    // bytes must be noticed.
    QTest::newRow("signature cut short") << good << key->sign(good).left(80) << never << QString();
    QTest::newRow("signature of the other file: the document signed as base64")
        << good << key->sign(good.toBase64()) << never << QString();

    // Signs each document with the right key and sets no earlier time, so that a refusal in these
    // rows comes from what the document says.
    auto signedRow = [this](const char *name, const QByteArray &document, const QString &version) {
        QTest::newRow(name) << document << key->sign(document) << QDateTime() << version;
    };
    signedRow("the same version", updateFeedDocument("1.3.2"), QString());
    signedRow("an older version", updateFeedDocument("1.2.9"), QString());
    // Compared number by number, 10 is above 3, so this is newer than 1.3.2. Compared as text it
    // would be older, as "1" sorts before "3".
    signedRow("older by the numbers, newer as text", updateFeedDocument("1.10.0"), u"1.10.0"_s);
    signedRow("a version of two numbers", updateFeedDocument("2.0"), u"2.0"_s);
    signedRow("the same version with a zero more", updateFeedDocument("1.3.2.0"), QString());
    signedRow("only a trailing number more", updateFeedDocument("1.3.2.1"), u"1.3.2.1"_s);
    // QVersionNumber::fromString() stops at the suffix and returns 1.4.0, so the whole text has to
    // be looked at.
    signedRow("a version with a suffix", updateFeedDocument("1.4.0-beta"), QString());
    signedRow("a version with a space", updateFeedDocument("1.4.0 "), QString());
    signedRow("a version of five numbers", updateFeedDocument("1.4.0.0.1"), QString());
    // The last number is above 2147483647, the most an int holds.
    signedRow("a number too long for an int", updateFeedDocument("1.4.99999999999"), QString());
    signedRow("no version", R"({"published": "2026-12-20T00:00:00Z", "page": "https://t.com/"})",
              QString());
    signedRow("a number for the version",
              R"({"version": 2, "published": "2026-12-20T00:00:00Z", "page": "https://t.com/"})",
              QString());
    // 01:00 at +01:00 is 00:00 UTC on the same day, which is what judges() expects of a believed
    // feed.
    signedRow("an offset from UTC", updateFeedDocument("1.4.0", "2026-12-20T01:00:00+01:00"),
              u"1.4.0"_s);
    signedRow("milliseconds", updateFeedDocument("1.4.0", "2026-12-20T00:00:00.250Z"), u"1.4.0"_s);
    // Qt reads such a time as local, so its order against the last believed one would hang on the
    // machine's time zone.
    signedRow("a time without its offset", updateFeedDocument("1.4.0", "2026-12-20T00:00:00"),
              QString());
    signedRow("no time", updateFeedDocument("1.4.0", ""), QString());
    signedRow("an http page",
              updateFeedDocument("1.4.0", "2026-12-20T00:00:00Z", "http://tarnwell.com/"),
              QString());
    signedRow("a page of another scheme",
              updateFeedDocument("1.4.0", "2026-12-20T00:00:00Z", "javascript:alert(1)"),
              QString());
    // The scheme alone is right here; the host is empty.
    signedRow("a page without a host",
              updateFeedDocument("1.4.0", "2026-12-20T00:00:00Z", "https:///x"), QString());
    signedRow("a relative page", updateFeedDocument("1.4.0", "2026-12-20T00:00:00Z", "/desktop/"),
              QString());
    signedRow("not JSON", "version 1.4.0", QString());
    const QByteArray good140 = updateFeedDocument("1.4.0");
    // Padded with spaces to exactly largestUpdateFeed bytes. They change nothing in the JSON, so
    // between this row and the next, one byte longer, the size alone decides.
    signedRow("the largest", good140 + QByteArray(largestUpdateFeed - good140.size(), ' '),
              u"1.4.0"_s);
    signedRow("too large", good140 + QByteArray(largestUpdateFeed - good140.size() + 1, ' '),
              QString());
    const QByteArray signature = key->sign(good140);
    // The same for the signature file: line ends around the base64 are dropped, so this one still
    // verifies at exactly the limit.
    QTest::newRow("the largest signature file")
        << good140 << signature + QByteArray(largestUpdateFeedSignature - signature.size(), '\n')
        << never << u"1.4.0"_s;
    QTest::newRow("a signature file too large")
        << good140
        << signature + QByteArray(largestUpdateFeedSignature - signature.size() + 1, '\n') << never
        << QString();
}

// A refused row must give a reason too. A believed row must be published between 00:00 and 01:00
// UTC on 20 December 2026, as the checks at the end hold for every such row: a new row with
// another time fails there.
void UpdateFeedTest::judges()
{
    QFETCH(QByteArray, document);
    QFETCH(QByteArray, signature);
    QFETCH(QDateTime, lastPublished);
    QFETCH(QString, believedVersion);

    const UpdateFeedVerdict verdict =
        judgeUpdateFeed({document, signature, key->publicKey, ownVersion, lastPublished});
    if (believedVersion.isEmpty()) {
        QVERIFY(!verdict.update);
        QVERIFY(!verdict.refusal.isEmpty());
        return;
    }
    QVERIFY2(verdict.update, qPrintable(verdict.refusal));
    // The version is kept as the feed writes it: "2.0" comes back as 2.0, not shortened to 2,
    // though zeros at the end are ignored when versions are compared.
    QCOMPARE(verdict.update->version.toString(), believedVersion);
    // Kept in UTC, the time the next feed is compared with.
    QCOMPARE(verdict.update->published.timeSpec(), Qt::UTC);
    QCOMPARE(verdict.update->published.date(), QDate(2026, 12, 20));
    QCOMPARE(verdict.update->published.time().hour(), 0);
    QVERIFY(verdict.update->page.scheme() == u"https");
}

// The Windows installer a believed feed names: offered only as an https address with a size up
// to the limit and a SHA-256; the version is told of either way.
void UpdateFeedTest::installerOfTheFeed_data()
{
    QTest::addColumn<QByteArray>("windows"); // the feed's "windows" value; empty: none
    QTest::addColumn<qint64>("size");        // of the installer offered; 0: none
    QTest::addColumn<QString>("refusal");    // part of why none is offered
    // judges_data() has not run when this test is asked for by name on the command line.
    if (!key)
        key.emplace();
    const QByteArray hash = QByteArray(64, 'a');
    // The size goes in as raw JSON, without quotes, so a row can pass 12.5 or a quoted "12" to try
    // other types.
    const auto installer = [&](const QByteArray &address, const QByteArray &size,
                               const QByteArray &sha256) {
        return R"({"installer": ")" + address + R"(", "size": )" + size + R"(, "sha256": ")" +
               sha256 + R"("})";
    };
    const QByteArray https = "https://tarnwell.com/desktop/Tarnwell-1.4.0-win64.exe";
    QTest::newRow("none") << QByteArray() << qint64(0) << "";
    QTest::newRow("named") << installer(https, "123456789", hash) << qint64(123456789) << "";
    // 1 << 30 is 1073741824, the largest size accepted; the next row is one byte more.
    QTest::newRow("the largest") << installer(https, "1073741824", hash) << (qint64(1) << 30) << "";
    QTest::newRow("too large") << installer(https, "1073741825", hash) << qint64(0) << "size";
    QTest::newRow("one byte") << installer(https, "1", hash) << qint64(1) << "";
    QTest::newRow("empty") << installer(https, "0", hash) << qint64(0) << "size";
    QTest::newRow("a size in parts") << installer(https, "12.5", hash) << qint64(0) << "size";
    QTest::newRow("a size as text") << installer(https, R"("12")", hash) << qint64(0) << "size";
    QTest::newRow("over http") << installer("http://tarnwell.com/setup.exe", "12", hash)
                               << qint64(0) << "https";
    QTest::newRow("a hash too short")
        << installer(https, "12", hash.left(63)) << qint64(0) << "SHA-256";
    // QByteArray::fromHex() skips characters that are no hex digits instead of failing, so they
    // have to be looked for.
    QTest::newRow("a hash that is no hex")
        << installer(https, "12", QByteArray(64, 'g')) << qint64(0) << "SHA-256";
    // A string has no address to read, so the reason given is the one for an address that is not
    // https.
    QTest::newRow("not an object") << QByteArray(R"("setup.exe")") << qint64(0) << "https";
}

void UpdateFeedTest::installerOfTheFeed()
{
    QFETCH(QByteArray, windows);
    QFETCH(qint64, size);
    QFETCH(QString, refusal);
    QByteArray document = updateFeedDocument("1.4.0");
    // Replaces every closing brace, so the plain document may have just one. The value goes in
    // before it, and the document is signed only afterwards.
    if (!windows.isEmpty())
        document.replace("}", R"(, "windows": )" + windows + "}");
    const UpdateFeedVerdict verdict =
        judgeUpdateFeed({document, key->sign(document), key->publicKey, ownVersion, {}});
    QVERIFY2(verdict.update, qPrintable(verdict.refusal));
    // A size of 0 in the table stands for no installer. The update itself is there in each row: a
    // bad installer does not cost the user the news of the version.
    QCOMPARE(verdict.update->installer.has_value(), size > 0);
    QVERIFY2(refusal.isEmpty() ? verdict.installerRefusal.isEmpty()
                               : verdict.installerRefusal.contains(refusal),
             qPrintable(verdict.installerRefusal));
    if (!verdict.update->installer)
        return;
    QCOMPARE(verdict.update->installer->size, size);
    QCOMPARE(verdict.update->installer->address.host(), u"tarnwell.com"_s);
    QCOMPARE(verdict.update->installer->sha256, QByteArray::fromHex(QByteArray(64, 'a')));
}

void UpdateFeedTest::keptInstallerAtTheStart_data()
{
    QTest::addColumn<QVersionNumber>("installerVersion");
    QTest::addColumn<bool>("stillTheCheckedFile");
    QTest::addColumn<bool>("automaticUpdates");
    QTest::addColumn<KeptInstaller>("decision");
    const QVersionNumber newer(1, 4, 0);
    QTest::newRow("newer, automatic: run") << newer << true << true << KeptInstaller::Run;
    QTest::newRow("newer, the user's click: kept") << newer << true << false << KeptInstaller::Keep;
    // A file that changed is removed even where the version is newer and updates are automatic, so
    // Run needs all three.
    QTest::newRow("changed since: removed") << newer << false << true << KeptInstaller::Discard;
    QTest::newRow("installed: removed") << ownVersion << true << true << KeptInstaller::Discard;
    QTest::newRow("installed, written shorter: removed")
        << QVersionNumber({1, 3, 2, 0}) << true << true << KeptInstaller::Discard;
    QTest::newRow("older: removed")
        << QVersionNumber(1, 3, 1) << true << true << KeptInstaller::Discard;
}

void UpdateFeedTest::keptInstallerAtTheStart()
{
    QFETCH(QVersionNumber, installerVersion);
    QFETCH(bool, stillTheCheckedFile);
    QFETCH(bool, automaticUpdates);
    QFETCH(KeptInstaller, decision);
    QCOMPARE(
        decideKeptInstaller(installerVersion, ownVersion, stillTheCheckedFile, automaticUpdates),
        decision);
}

void UpdateFeedTest::putAwayUntilTheNextVersion_data()
{
    QTest::addColumn<QVersionNumber>("skipped");
    QTest::addColumn<bool>("announced");

    // A null version means that nothing was put away.
    QTest::newRow("none put away") << QVersionNumber() << true;
    QTest::newRow("this one put away") << QVersionNumber(1, 4, 0) << false;
    QTest::newRow("an older one put away") << QVersionNumber(1, 3, 9) << true;
    // Putting away 1.5 silences 1.4.0 as well: only a version above the one put away is announced.
    QTest::newRow("a newer one put away") << QVersionNumber(1, 5) << false;
    // QVersionNumber puts 1.4 before 1.4.0, so a plain comparison would announce again what the
    // user put away.
    QTest::newRow("this one put away, written shorter") << QVersionNumber(1, 4) << false;
}

void UpdateFeedTest::putAwayUntilTheNextVersion()
{
    QFETCH(QVersionNumber, skipped);
    QFETCH(bool, announced);

    const AvailableUpdate update{QVersionNumber(1, 4, 0), QDateTime::currentDateTimeUtc(),
                                 QUrl(u"https://tarnwell.com/"_s)};
    QCOMPARE(announcesUpdate(update, skipped), announced);
}

void UpdateFeedTest::keyFromBase64_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("size"); // 0: refused

    const QByteArray key32(32, '\x5a');
    QTest::newRow("32 bytes") << key32.toBase64() << 32;
    QTest::newRow("white space around it") << " " + key32.toBase64() + "\n" << 32;
    QTest::newRow("31 bytes") << key32.left(31).toBase64() << 0;
    QTest::newRow("33 bytes") << (key32 + 'x').toBase64() << 0;
    // One character is swapped, so the length stays right. QByteArray::fromBase64() skips such a
    // character unless told to stop at errors.
    QTest::newRow("not base64") << "*" + key32.toBase64().mid(1) << 0;
    QTest::newRow("empty") << QByteArray() << 0;
}

void UpdateFeedTest::keyFromBase64()
{
    QFETCH(QByteArray, text);
    QFETCH(int, size);

    // A refused text comes back as an empty array, hence the size 0.
    QCOMPARE(updateKeyFromBase64(text).size(), size);
}

// Makes no application object: the functions tested here need no event loop.
QTEST_APPLESS_MAIN(UpdateFeedTest)
#include "tst_updatefeed.moc"
