// When a failed load is tried again and a crashed page reloaded, on a clock the test sets.
#include "policy/RecoveryPolicy.h"

#include <QTest>

// Checks the three things RecoveryPolicy answers: how long to wait before a failed load is tried
// again, whether a crashed page is reloaded or gets a notice, and which exit codes mean the
// renderer never ran. The policy reads the time through a callable given to its constructor, so a
// lambda stands in for the clock and no test has to wait. The retry and crash tables feed a run of
// events to a single policy and join its answers into one string, because each answer depends on
// the events before it.
class RecoveryPolicyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void retries_data();
    void retries();
    void retriesStartOverAfterAReset();
    void crashes_data();
    void crashes();
    void rendererThatNeverStarted_data();
    void rendererThatNeverStarted();
};

// Each row fails the same load six times in a row; `delays` are the answers ("-": not tried).
void RecoveryPolicyTest::retries_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("plainGet");
    QTest::addColumn<QString>("delays");

    // The wait doubles from 1000 until the cap: the sixth failure gives 32000, and the seventh
    // gives 60000 where doubling would give 64000.
    const QString backOff = "1000 2000 4000 8000 16000 32000 60000 60000";
    QTest::newRow("refused, GET") << -102 << true << backOff;
    QTest::newRow("name not resolved, GET") << -105 << true << backOff;
    QTest::newRow("offline, GET") << -106 << true << backOff;
    QTest::newRow("proxy away, GET") << -130 << true << backOff;
    QTest::newRow("dropped halfway, GET") << -354 << true << backOff;
    const QString never = "- - - - - - - -";
    // Every error a later try can mend, and the errors beside each in Chromium's list, which a
    // try cannot.
    for (int code : {-7, -21, -100, -101, -102, -103, -104, -105, -106, -109, -118, -130, -137,
                     -324, -354, -355})
        QTest::addRow("transient %d, GET", code) << code << true << backOff;
    // These codes keep the policy from matching by range: -107 and -108 lie between the transient
    // -106 and -109, so treating -100 to -109 as one block would fail here.
    for (int code : {-6, -8, -22, -99, -107, -108, -110, -117, -119, -129, -131, -136, -138, -323,
                     -325, -353, -356})
        QTest::addRow("not transient %d", code) << code << true << never;
    // The same -102 backs off when it comes from a plain GET. Sending a form again could submit it
    // twice, so the kind of request overrides the error code.
    QTest::newRow("refused, form post") << -102 << false << never;
    QTest::newRow("reset, form post") << -101 << false << never;
    QTest::newRow("redirect loop") << -310 << true << never;
    QTest::newRow("refused sign-in (too many retries)") << -375 << true << never;
    QTest::newRow("untrusted certificate") << -202 << true << never;
    QTest::newRow("aborted by the user or a download") << -3 << true << never;
    QTest::newRow("blocked") << -20 << true << never;
}

void RecoveryPolicyTest::retries()
{
    QFETCH(int, errorCode);
    QFETCH(bool, plainGet);
    QFETCH(QString, delays);
    // The clock stands still at 0, so the growing delays can come only from the number of
    // failures, not from time passing.
    RecoveryPolicy policy([] { return qint64(0); });
    QStringList answers;
    // The number of rounds must equal the number of entries in each `delays` string, since the
    // joined answers are compared whole.
    for (int failure = 0; failure < 8; ++failure) {
        const std::optional<qint64> delay = policy.retryDelay({errorCode, plainGet});
        answers << (delay ? QString::number(*delay) : QStringLiteral("-"));
    }
    QCOMPARE(answers.join(' '), delays);
}

void RecoveryPolicyTest::retriesStartOverAfterAReset()
{
    RecoveryPolicy policy([] { return qint64(0); });
    // These two calls use up the 1000 and 2000 steps. Without the reset the third call would
    // answer 4000.
    policy.retryDelay({-102, true});
    policy.retryDelay({-102, true});
    policy.resetRetries();
    QCOMPARE(policy.retryDelay({-102, true}), std::optional<qint64>(1000));
}

// Steps: "crash@MS" (a page that came from a GET), "post@MS" (the answer to a form post),
// "reset" (the user moved to another page); `decisions` are the answers to the crashes.
void RecoveryPolicyTest::crashes_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("decisions");

    QTest::newRow("a first crash is reloaded") << QStringList{"crash@0"} << "reload";
    QTest::newRow("a crash again soon after: notice")
        << QStringList{"crash@0", "crash@15000"} << "reload notice";
    QTest::newRow("a crash more than 10 s after the reload: still a notice")
        << QStringList{"crash@0", "crash@60000", "crash@200000"} << "reload notice notice";
    // At 300000 the reloaded crash at 0 lies 300000 back, which is enough for a new reload. Had
    // the notice at 290000 restarted the count, only 10000 would have passed and the answer would
    // be a notice.
    QTest::newRow("counted from the reloaded crash, not the later ones")
        << QStringList{"crash@0", "crash@290000", "crash@300000"} << "reload notice reload";
    // The gap of 400000 is longer than the one that earns an ordinary page a new reload, so
    // waiting does not help a form post.
    QTest::newRow("a form post's answer is never reloaded")
        << QStringList{"post@0", "post@400000"} << "notice notice";
    QTest::newRow("a form post's crash does not use up the reload")
        << QStringList{"post@0", "crash@1000"} << "notice reload";
    // Without the reset the crash at 1000 would fall soon after the first and get a notice.
    QTest::newRow("another page counts afresh")
        << QStringList{"crash@0", "reset", "crash@1000"} << "reload reload";
}

void RecoveryPolicyTest::crashes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, decisions);
    qint64 now = 0;
    // The lambda holds `now` by reference, so assigning to it in the loop moves the policy's
    // clock. `now` is declared first and therefore outlives the policy.
    RecoveryPolicy policy([&now] { return now; });
    QStringList answers;
    for (const QString &step : steps) {
        if (step == "reset") {
            policy.resetCrashes();
            // A reset adds no answer, so `decisions` has one word per crash, not one per step.
            continue;
        }
        // The clock must be set before afterCrash() reads it. For "crash@15000" the part after the
        // '@' gives 15000.
        now = step.section('@', 1).toLongLong();
        const bool post = step.startsWith("post");
        answers << (policy.afterCrash(post) == RecoveryPolicy::AfterCrash::Reload ? "reload"
                                                                                  : "notice");
    }
    QCOMPARE(answers.join(' '), decisions);
}

// The exits that tell a renderer whose program could not be run from one that crashed.
void RecoveryPolicyTest::rendererThatNeverStarted_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("neverStarted");
    QTest::newRow("a failed exec") << 127 << true;
    // A wait status carries the exit code in its second byte, so 127 arrives as 32512. Both forms
    // must be recognised.
    QTest::newRow("a failed exec, as a wait status") << (127 << 8) << true;
    QTest::newRow("a crash (SIGSEGV)") << 11 << false;
    QTest::newRow("killed (SIGKILL, as a wait status)") << 9 << false;
    QTest::newRow("an exit of its own") << 1 << false;
    // 126 shifted the same way is 32256, which shows that the code itself is compared and not just
    // the presence of a high byte.
    QTest::newRow("another status beside it") << (126 << 8) << false;
}

void RecoveryPolicyTest::rendererThatNeverStarted()
{
    QFETCH(int, exitCode);
    QFETCH(bool, neverStarted);
    QCOMPARE(RecoveryPolicy::rendererNeverStarted(exitCode), neverStarted);
}

QTEST_APPLESS_MAIN(RecoveryPolicyTest)
#include "tst_recoverypolicy.moc"
