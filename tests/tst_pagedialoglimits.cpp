// When a page's dialogs and prints in a row are held back, on a clock the test sets.
#include "policy/PageDialogLimits.h"

#include <QTest>

class PageDialogLimitsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scriptDialogs_data();
    void scriptDialogs();
    void scriptPrints_data();
    void scriptPrints();
};

// Steps: "T: show" / "T: offer" / "T: none" (a dialog at T ms: shown, shown offering to stop,
// answered at once), "T: end" / "T: stop" (it ends at T; "stop": the user said to stop),
// "new" (another document).
void PageDialogLimitsTest::scriptDialogs_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("dialogs far apart are plain")
        << QStringList{"0: show", "100: end", "5100: show", "5200: end", "20000: show"};
    QTest::newRow("the second soon after offers to stop")
        << QStringList{"0: show", "100: end", "4999: offer", "5000: end", "9999: offer"};
    QTest::newRow("the time counts from the end of the last one, however long it was open")
        << QStringList{"0: show", "60000: end", "60100: offer"};
    QTest::newRow("stopped: answered at once until another document")
        << QStringList{"0: show",   "100: end",    "200: offer", "300: stop",
                       "400: none", "90000: none", "new",        "90100: show"};
    QTest::newRow("another document starts afresh")
        << QStringList{"0: show", "100: end", "new", "200: show"};
}

void PageDialogLimitsTest::scriptDialogs()
{
    QFETCH(QStringList, steps);
    ScriptDialogLimit limit;
    for (const QString &step : std::as_const(steps)) {
        if (step == "new") {
            limit.newDocument();
            continue;
        }
        const qint64 now = step.section(": ", 0, 0).toLongLong();
        const QString what = step.section(": ", 1);
        if (what == "end" || what == "stop") {
            limit.ended(now, what == "stop");
            continue;
        }
        const ScriptDialogLimit::Next expected = what == "show" ? ScriptDialogLimit::Next::Show
                                                 : what == "offer"
                                                     ? ScriptDialogLimit::Next::ShowOfferingToStop
                                                     : ScriptDialogLimit::Next::AnswerAtOnce;
        QVERIFY2(limit.next(now) == expected, qPrintable(step));
    }
}

void PageDialogLimitsTest::scriptPrints_data()
{
    QTest::addColumn<QList<qint64>>("cancels");
    QTest::addColumn<qint64>("at");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("never cancelled") << QList<qint64>{} << qint64(0) << true;
    QTest::newRow("right after a cancel") << QList<qint64>{1000} << qint64(1300) << false;
    QTest::newRow("just before the pause ends") << QList<qint64>{1000} << qint64(10999) << false;
    QTest::newRow("once the pause is over") << QList<qint64>{1000} << qint64(11000) << true;
    QTest::newRow("the last cancel counts") << QList<qint64>{1000, 9000} << qint64(12000) << false;
}

void PageDialogLimitsTest::scriptPrints()
{
    QFETCH(QList<qint64>, cancels);
    QFETCH(qint64, at);
    QFETCH(bool, allowed);
    ScriptPrintLimit limit;
    for (const qint64 cancel : std::as_const(cancels))
        limit.cancelled(cancel);
    QCOMPARE(limit.allowsScriptPrint(at), allowed);
}

QTEST_APPLESS_MAIN(PageDialogLimitsTest)
#include "tst_pagedialoglimits.moc"
