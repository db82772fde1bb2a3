// Which of an administrator's values are in force, what is ignored, and what reaches the engine.
#include "policy/ManagedPolicies.h"

#include <QTest>

using namespace Qt::StringLiterals;

class ManagedPoliciesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void values_data();
    void values();
    void firstSourceWins();
    void json_data();
    void json();
};

// One value of a policy, as a source gives it: `shown` is the line tarnwell --policies prints,
// empty where the value is ignored (with one log line naming the policy).
void ManagedPoliciesTest::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("switches");
    const QStringList none;

    QTest::newRow("off (JSON)") << "UpdateCheck" << QVariant(false) << "UpdateCheck = off (file)"
                                << none;
    QTest::newRow("on (JSON)") << "UpdateCheck" << QVariant(true) << "UpdateCheck = on (file)"
                               << none;
    QTest::newRow("0 (a registry DWORD)")
        << "UpdateCheck" << QVariant(0) << "UpdateCheck = off (file)" << none;
    QTest::newRow("1 (a registry DWORD)")
        << "UpdateCheck" << QVariant(1u) << "UpdateCheck = on (file)" << none;
    QTest::newRow("0 (a registry QWORD)")
        << "UpdateCheck" << QVariant(qlonglong(0)) << "UpdateCheck = off (file)" << none;
    QTest::newRow("1 (a JSON number)")
        << "UpdateCheck" << QVariant(1.0) << "UpdateCheck = on (file)" << none;
    QTest::newRow("\"1\": a string") << "UpdateCheck" << QVariant(u"1"_s) << "" << none;
    QTest::newRow("2: out of range") << "UpdateCheck" << QVariant(2) << "" << none;
    QTest::newRow("0.5: out of range") << "UpdateCheck" << QVariant(0.5) << "" << none;
    QTest::newRow("\"false\": a string") << "UpdateCheck" << QVariant(u"false"_s) << "" << none;
    QTest::newRow("a list") << "UpdateCheck" << QVariant(QVariantList{true}) << "" << none;
    QTest::newRow("unknown name") << "UpdateChecks" << QVariant(false) << "" << none;
    QTest::newRow("servers") << "AuthServerAllowlist"
                             << QVariant(u"*.corp.example, intranet:8443"_s)
                             << "AuthServerAllowlist = *.corp.example,intranet:8443 (file)"
                             << QStringList{
                                    u"--auth-server-allowlist=*.corp.example,intranet:8443"_s};
    QTest::newRow("one server") << "AuthServerAllowlist" << QVariant(u"sso.example"_s)
                                << "AuthServerAllowlist = sso.example (file)"
                                << QStringList{u"--auth-server-allowlist=sso.example"_s};
    QTest::newRow("a second switch in the value: ignored")
        << "AuthServerAllowlist" << QVariant(u"a.example --remote-debugging-port=9222"_s) << ""
        << none;
    QTest::newRow("a switch as a server: ignored")
        << "AuthServerAllowlist" << QVariant(u"--no-sandbox"_s) << "" << none;
    QTest::newRow("one bad entry: the whole value ignored")
        << "AuthServerAllowlist" << QVariant(u"good.example,bad host"_s) << "" << none;
    QTest::newRow("empty") << "AuthServerAllowlist" << QVariant(u""_s) << "" << none;
    QTest::newRow("a port too long")
        << "AuthServerAllowlist" << QVariant(u"a.example:123456"_s) << "" << none;
    QTest::newRow("a number") << "AuthServerAllowlist" << QVariant(5) << "" << none;
}

void ManagedPoliciesTest::values()
{
    QFETCH(QString, name);
    QFETCH(QVariant, value);
    QFETCH(QString, shown);
    QFETCH(QStringList, switches);
    ManagedPolicies policies;
    QStringList ignored;
    policies.take({{name, value}}, u"file"_s, &ignored);
    QCOMPARE(policies.describe(), shown.isEmpty() ? QStringList() : QStringList{shown});
    QCOMPARE(ignored.size(), shown.isEmpty() ? 1 : 0);
    if (!ignored.isEmpty())
        QVERIFY2(ignored.first().contains(name), qPrintable(ignored.first()));
    QCOMPARE(engineSwitchesForPolicies(policies), switches);
}

// The machine's values are taken first and win; the user's fill in what it leaves unset, and
// a bad value of the machine's leaves the user's to count.
void ManagedPoliciesTest::firstSourceWins()
{
    ManagedPolicies policies;
    QStringList ignored;
    policies.take({{u"UpdateCheck"_s, false}, {u"AuthServerAllowlist"_s, u"bad value"_s}},
                  u"machine"_s, &ignored);
    policies.take({{u"UpdateCheck"_s, true}, {u"AuthServerAllowlist"_s, u"sso.example"_s}},
                  u"user"_s, &ignored);
    QCOMPARE(policies.boolean(u"UpdateCheck"_s), false);
    QCOMPARE(policies.text(u"AuthServerAllowlist"_s), u"sso.example"_s);
    // A policy read as another type than its own is not set.
    QCOMPARE(policies.boolean(u"AuthServerAllowlist"_s), std::nullopt);
    QCOMPARE(policies.text(u"UpdateCheck"_s), std::nullopt);
    QCOMPARE(policies.describe(), (QStringList{u"UpdateCheck = off (machine)"_s,
                                               u"AuthServerAllowlist = sso.example (user)"_s}));
    QCOMPARE(ignored.size(), 1);
}

// The Linux file: one JSON object; anything else gives no values and says why.
void ManagedPoliciesTest::json_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("values");
    QTest::addColumn<bool>("failed");
    QTest::newRow("an object") << QByteArray(R"({"UpdateCheck": false})") << 1 << false;
    QTest::newRow("an empty object") << QByteArray("{}") << 0 << false;
    QTest::newRow("an array") << QByteArray("[1]") << 0 << true;
    QTest::newRow("not JSON") << QByteArray("UpdateCheck=false") << 0 << true;
    QTest::newRow("cut off") << QByteArray(R"({"UpdateCheck": fal)") << 0 << true;
    QTest::newRow("empty file") << QByteArray() << 0 << true;
}

void ManagedPoliciesTest::json()
{
    QFETCH(QByteArray, json);
    QFETCH(int, values);
    QFETCH(bool, failed);
    QString error;
    QCOMPARE(policyValuesFromJson(json, &error).size(), values);
    QCOMPARE(!error.isEmpty(), failed);
}

QTEST_GUILESS_MAIN(ManagedPoliciesTest)
#include "tst_managedpolicies.moc"
