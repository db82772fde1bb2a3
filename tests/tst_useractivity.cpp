// When the user last acted, on a clock the test sets.
#include "policy/UserActivity.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTest>

class UserActivityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void actedWithin_data();
    void actedWithin();
    void eachActionIsTakenOnce();
    void steadyClockStartsWhenMade();
};

// Events: "TYPE@MS" delivered to an object of the application at that time; then the question
// at `askedAtMs`.
void UserActivityTest::actedWithin_data()
{
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<qint64>("askedAtMs");
    QTest::addColumn<bool>("acted");
    QTest::newRow("nothing yet") << QStringList{} << qint64(0) << false;
    QTest::newRow("a click just before") << QStringList{"click@1000"} << qint64(5999) << true;
    QTest::newRow("a click as long ago as counts")
        << QStringList{"click@1000"} << qint64(6000) << false;
    QTest::newRow("a key press") << QStringList{"key@0"} << qint64(10) << true;
    QTest::newRow("a touch") << QStringList{"touch@0"} << qint64(10) << true;
    QTest::newRow("the pointer only moved") << QStringList{"move@0"} << qint64(10) << false;
    QTest::newRow("a key released only") << QStringList{"release@0"} << qint64(10) << false;
    QTest::newRow("the latest action counts")
        << QStringList{"click@0", "key@4000"} << qint64(8000) << true;
}

void UserActivityTest::actedWithin()
{
    QFETCH(QStringList, events);
    QFETCH(qint64, askedAtMs);
    QFETCH(bool, acted);
    qint64 now = 0;
    const UserActivity activity([&now] { return now; });
    QObject receiver;
    const QHash<QString, QEvent::Type> types{{"click", QEvent::MouseButtonPress},
                                             {"key", QEvent::KeyPress},
                                             {"touch", QEvent::TouchBegin},
                                             {"move", QEvent::MouseMove},
                                             {"release", QEvent::KeyRelease}};
    for (const QString &event : events) {
        now = event.section('@', 1).toLongLong();
        QEvent delivered(types.value(event.section('@', 0, 0)));
        QCoreApplication::sendEvent(&receiver, &delivered);
    }
    now = askedAtMs;
    QCOMPARE(activity.actedWithin(5000), acted);
}

// What follows one action may use it once: a second use needs a new action, and an action too
// long ago is none.
void UserActivityTest::eachActionIsTakenOnce()
{
    qint64 now = 0;
    UserActivity activity([&now] { return now; });
    QObject receiver;
    const auto click = [&](qint64 at) {
        now = at;
        QEvent press(QEvent::MouseButtonPress);
        QCoreApplication::sendEvent(&receiver, &press);
    };
    QVERIFY(!activity.takeAction(1000));
    click(100);
    now = 1099;
    QVERIFY(activity.takeAction(1000));
    QVERIFY(!activity.takeAction(1000));
    click(2000);
    now = 3000;
    QVERIFY(!activity.takeAction(1000)); // a second after it: too late
    click(4000);
    QVERIFY(activity.takeAction(1000));

    // Another use of the user's actions takes each once too, apart from the hand-overs: the
    // click that started a download may still hand an address over.
    std::optional<qint64> downloads;
    QVERIFY(activity.takeAction(1000, downloads));
    QVERIFY(!activity.takeAction(1000, downloads));
    QVERIFY(!activity.takeAction(1000));
    click(4500);
    QVERIFY(activity.takeAction(1000));
    QVERIFY(activity.takeAction(1000, downloads));
}

void UserActivityTest::steadyClockStartsWhenMade()
{
    const UserActivity::Clock clock = UserActivity::steadyClock();
    const qint64 first = clock();
    QVERIFY(first >= 0 && first < 1000);
    QTest::qWait(20);
    QVERIFY(clock() >= first + 20);
}

QTEST_GUILESS_MAIN(UserActivityTest)
#include "tst_useractivity.moc"
