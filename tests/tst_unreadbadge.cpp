// The unread count as it leaves for the launcher and the tray: a count that flips as fast as a
// page can flip it goes out a few times a second, and the last value always goes out.
#include "webengine/parts/UnreadBadge.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(UnreadCount)

class UnreadBadgeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstChangeGoesAtOnce();
    void flippingCountIsPaced();
};

void UnreadBadgeTest::firstChangeGoesAtOnce()
{
    UnreadBadge badge;
    QSignalSpy changed(&badge, &UnreadBadge::changed);
    badge.pageTitled(u"(3) Inbox"_s, true);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.constFirst().constFirst().value<UnreadCount>().count, 3);
    // The same count again is no change.
    QTest::qWait(2 * UnreadBadge::shortestChangeInterval.count());
    badge.pageTitled(u"(3) Inbox - Tarnwell"_s, true);
    QCOMPARE(changed.size(), 1);
}

void UnreadBadgeTest::flippingCountIsPaced()
{
    UnreadBadge badge;
    QSignalSpy changed(&badge, &UnreadBadge::changed);
    QElapsedTimer flipping;
    flipping.start();
    int flips = 0;
    while (flipping.elapsed() < 1000) {
        badge.pageTitled(u"(%1) Inbox"_s.arg(1 + flips++ % 2), true);
        QCoreApplication::processEvents();
    }
    badge.pageTitled(u"(7) Inbox"_s, true);
    QTRY_VERIFY(!changed.isEmpty() &&
                changed.constLast().constFirst().value<UnreadCount>().count == 7);
    const qint64 most = 1000 / UnreadBadge::shortestChangeInterval.count() + 2;
    QVERIFY2(changed.size() <= most,
             qPrintable(u"%1 changes sent for %2 flips"_s.arg(changed.size()).arg(flips)));
    QVERIFY(flips > 10 * most);
    // Nothing follows the last.
    const qsizetype sent = changed.size();
    QTest::qWait(2 * UnreadBadge::shortestChangeInterval.count());
    QCOMPARE(changed.size(), sent);
}

QTEST_GUILESS_MAIN(UnreadBadgeTest)
#include "tst_unreadbadge.moc"
