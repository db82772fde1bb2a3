// What the launcher shows of the service's unread count: from its title, or its own badge.
#include "policy/UnreadCount.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Runs unreadCountOf() over a table of cases: Qt Test calls counts_data() once, then counts() for
// each row. A row pairs an optional page badge with a window title and gives the count, whether it
// is shown, and whether a mark without a number stands instead. The declaration below lets the
// optional badge travel through a QVariant, as a table column needs.
Q_DECLARE_METATYPE(std::optional<PageBadge>)

class UnreadCountTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void counts_data();
    void counts();
};

void UnreadCountTest::counts_data()
{
    QTest::addColumn<std::optional<PageBadge>>("badge");
    QTest::addColumn<QString>("title");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("marked");

    const std::optional<PageBadge> none;
    QTest::newRow("a count in the title") << none << u"(3) Inbox"_s << qint64(3) << true << false;
    QTest::newRow("one") << none << u"(1) Inbox"_s << qint64(1) << true << false;
    QTest::newRow("99+") << none << u"(99+) Inbox - Tarnwell"_s << qint64(99) << true << false;
    QTest::newRow("the count alone") << none << u"(12)"_s << qint64(12) << true << false;
    QTest::newRow("five digits") << none << u"(99999) Inbox"_s << qint64(99999) << true << false;
    // One digit more than the row above: the title then counts as having no number, and is not cut
    // to 99999.
    QTest::newRow("six digits") << none << u"(100000) Inbox"_s << qint64(0) << false << false;
    QTest::newRow("zero") << none << u"(0) Inbox"_s << qint64(0) << false << false;
    QTest::newRow("no count") << none << u"Inbox"_s << qint64(0) << false << false;
    QTest::newRow("not at the start") << none << u"Inbox (3)"_s << qint64(0) << false << false;
    QTest::newRow("a space before it") << none << u" (3) Inbox"_s << qint64(0) << false << false;
    QTest::newRow("words in brackets") << none << u"(draft) Note"_s << qint64(0) << false << false;
    QTest::newRow("a number that goes on")
        << none << u"(3)D printing"_s << qint64(0) << false << false;
    QTest::newRow("a negative number") << none << u"(-3) Inbox"_s << qint64(0) << false << false;
    // U+0663 is a decimal digit to Unicode, so a parser that takes any Unicode digit would read 3
    // here.
    QTest::newRow("other digits") << none << u"(\u0663) Inbox"_s << qint64(0) << false << false;

    QTest::newRow("the page's own count wins")
        << std::optional(PageBadge{7}) << u"(3) Inbox"_s << qint64(7) << true << false;
    QTest::newRow("the page's own one")
        << std::optional(PageBadge{1}) << u"Inbox"_s << qint64(1) << true << false;
    QTest::newRow("the page's own zero clears it: the title counts")
        << std::optional(PageBadge{0}) << u"(3) Inbox"_s << qint64(3) << true << false;
    // A badge that holds no number: marked is set, the count stays 0, and the title's 3 is not
    // used.
    QTest::newRow("the page's own mark")
        << std::optional(PageBadge{std::nullopt}) << u"(3) Inbox"_s << qint64(0) << false << true;
    // The page's number is capped at 99999, where a title's six digits are dropped.
    QTest::newRow("the page's own count, too large")
        << std::optional(PageBadge{1'000'000}) << u"Inbox"_s << qint64(99999) << true << false;
    // Unlike zero, a negative number does not fall back to the title's 3.
    QTest::newRow("a negative count of the page's")
        << std::optional(PageBadge{-4}) << u"(3) Inbox"_s << qint64(0) << false << false;
}

void UnreadCountTest::counts()
{
    QFETCH(std::optional<PageBadge>, badge);
    QFETCH(QString, title);
    QFETCH(qint64, count);
    QFETCH(bool, shown);
    QFETCH(bool, marked);
    // The outer parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(unreadCountOf(badge, title), (UnreadCount{count, shown, marked}));
}

QTEST_GUILESS_MAIN(UnreadCountTest)
#include "tst_unreadcount.moc"
