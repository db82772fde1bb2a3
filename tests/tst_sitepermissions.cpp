// Which permission requests are asked, given or refused, what a kept answer covers, and what
// a kept file may bring back.
#include "policy/SitePermissions.h"

#include <QJsonDocument>
#include <QTest>

using P = SitePermission;
// Runs SitePermissions through three data tables: what answerFor decides from kept answers, what
// fromJson takes from a file, and how permissionQuestion words a request. Qt Test calls the slot
// once for each row of the _data slot beside it, so column names and types have to match the
// QFETCH lines. The slots share no state: the answers behind the first table are kept in answer()
// itself, and a change there shifts the expected column.
Q_DECLARE_METATYPE(PermissionAnswer)

class SitePermissionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void answer_data();
    void answer();
    void keptFile_data();
    void keptFile();
    void question_data();
    void question();
};

void SitePermissionsTest::answer_data()
{
    QTest::addColumn<QList<P>>("needed");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<PermissionAnswer>("expected");

    // Kept for https://service.test: notifications given, the camera refused, the microphone
    // given; for https://other.test nothing.
    const QString service = "https://service.test";
    QTest::newRow("kept given") << QList<P>{P::Notifications} << service << PermissionAnswer::Allow;
    QTest::newRow("kept refused") << QList<P>{P::Camera} << service << PermissionAnswer::Deny;
    // One refusal settles a combined request: the camera's false outweighs the microphone's true,
    // so nothing is asked.
    QTest::newRow("both, one refused")
        << QList<P>{P::Camera, P::Microphone} << service << PermissionAnswer::Deny;
    QTest::newRow("both, one unknown") << QList<P>{P::Microphone, P::Notifications}
                                       << "https://other.test" << PermissionAnswer::Ask;
    QTest::newRow("not kept") << QList<P>{P::Notifications} << "https://other.test"
                              << PermissionAnswer::Ask;
    QTest::newRow("kept, then forgotten")
        << QList<P>{P::Microphone} << "https://other.test" << PermissionAnswer::Ask;
    QTest::newRow("kept for another port")
        << QList<P>{P::Notifications} << "https://service.test:8443" << PermissionAnswer::Ask;
    QTest::newRow("kept for https, asked over http")
        << QList<P>{P::Notifications} << "http://service.test" << PermissionAnswer::Deny;
    // Nothing in an empty list is refused or unknown, so a check that all are given would pass it;
    // it has to be refused instead.
    QTest::newRow("a permission never given") << QList<P>{} << service << PermissionAnswer::Deny;
    QTest::newRow("no origin") << QList<P>{P::Notifications} << "" << PermissionAnswer::Deny;
}

void SitePermissionsTest::answer()
{
    QFETCH(QList<P>, needed);
    QFETCH(QString, origin);
    QFETCH(PermissionAnswer, expected);
    SitePermissions permissions;
    const QUrl service("https://service.test");
    permissions.keep(service, P::Notifications, true);
    permissions.keep(service, P::Camera, false);
    permissions.keep(service, P::Microphone, true);
    permissions.keep(QUrl("https://other.test"), P::Microphone, true);
    // Forgetting goes back to no answer, not to a refusal: without this line "kept, then
    // forgotten" would give Allow, and with a kept false it would give Deny.
    permissions.forget(QUrl("https://other.test"), P::Microphone);
    QCOMPARE(answerFor(permissions, QUrl(origin), needed), expected);
    // Written and read back, the same answer.
    QCOMPARE(answerFor(SitePermissions::fromJson(permissions.toJson()), QUrl(origin), needed),
             expected);
}

void SitePermissionsTest::keptFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("origin");
    // Optional, because no kept answer and a kept refusal are different results.
    QTest::addColumn<std::optional<bool>>("notifications");

    const QString site = "https://localhost:18443";
    QTest::newRow("given") << QByteArray(R"({"https://localhost:18443":{"notifications":true}})")
                           << site << std::optional(true);
    QTest::newRow("refused") << QByteArray(R"({"https://localhost:18443":{"notifications":false}})")
                             << site << std::optional(false);
    // Text is not converted: QJsonValue::toBool() on "yes" gives false, which would turn a damaged
    // entry into a refusal.
    QTest::newRow("text for an answer")
        << QByteArray(R"({"https://localhost:18443":{"notifications":"yes"}})") << site
        << std::optional<bool>();
    // The lookup uses the same address as the key, so comparing plain text would find it; the path
    // alone has to rule the entry out.
    QTest::newRow("a path in the key")
        << QByteArray(R"({"https://localhost:18443/x":{"notifications":true}})")
        << "https://localhost:18443/x" << std::optional<bool>();
    // The entry holds the camera while kept() is asked for notifications, so it is the size of
    // all() that shows the entry was dropped.
    QTest::newRow("no origin as a key") << QByteArray(R"({"notifications":{"camera":true}})")
                                        << "notifications" << std::optional<bool>();
    QTest::newRow("answers not an object")
        << QByteArray(R"({"https://localhost:18443":true})") << site << std::optional<bool>();
}

void SitePermissionsTest::keptFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, origin);
    QFETCH(std::optional<bool>, notifications);
    const SitePermissions permissions =
        SitePermissions::fromJson(QJsonDocument::fromJson(json).object());
    QCOMPARE(permissions.kept(QUrl(origin), P::Notifications), notifications);
    // What the engine is told at the start: the answers read back, and nothing else.
    const QList<SitePermissions::KeptAnswer> all = permissions.all();
    // Tests whether an answer is there, not what it says: the "refused" row holds false and still
    // counts as 1.
    QCOMPARE(all.size(), notifications ? 1 : 0);
    if (notifications) {
        QCOMPARE(all.constFirst().origin, QUrl(origin));
        QCOMPARE(all.constFirst().permission, P::Notifications);
        QCOMPARE(all.constFirst().allowed, *notifications);
    }
}

void SitePermissionsTest::question_data()
{
    QTest::addColumn<QList<P>>("needed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("notifications")
        << QList<P>{P::Notifications} << "localhost wants to show notifications";
    QTest::newRow("camera") << QList<P>{P::Camera} << "localhost wants to use your camera";
    QTest::newRow("microphone") << QList<P>{P::Microphone}
                                << "localhost wants to use your microphone";
    // Given as microphone, then camera, but worded the other way round: the sentence has its own
    // order, whatever the list's.
    QTest::newRow("both") << QList<P>{P::Microphone, P::Camera}
                          << "localhost wants to use your camera and microphone";
}

void SitePermissionsTest::question()
{
    QFETCH(QList<P>, needed);
    QFETCH(QString, expected);
    QCOMPARE(permissionQuestion("localhost", needed), expected);
}

QTEST_APPLESS_MAIN(SitePermissionsTest)
#include "tst_sitepermissions.moc"
