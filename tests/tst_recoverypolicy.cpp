// When a failed load is tried again and a crashed page reloaded, on a clock the test sets.
#include "policy/FormResend.h"
#include "policy/PageDialogLimits.h"
#include "policy/RecoveryPolicy.h"

#include <QTest>

class RecoveryPolicyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void retries_data();
    void retries();
    void retriesStartOverAfterAReset();
    void crashes_data();
    void crashes();
    void formResend_data();
    void formResend();
    void scriptDialogs_data();
    void scriptDialogs();
    void scriptPrints_data();
    void scriptPrints();
};

// Each row fails the same load six times in a row; `delays` are the answers ("-": not tried).
void RecoveryPolicyTest::retries_data()
{
    QTest::addColumn<int>("errorCode");
    QTest::addColumn<bool>("plainGet");
    QTest::addColumn<QString>("delays");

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
    for (int code : {-6, -8, -22, -99, -107, -108, -110, -117, -119, -129, -131, -136, -138, -323,
                     -325, -353, -356})
        QTest::addRow("not transient %d", code) << code << true << never;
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
    RecoveryPolicy policy([] { return qint64(0); });
    QStringList answers;
    for (int failure = 0; failure < 8; ++failure) {
        const std::optional<qint64> delay = policy.retryDelay({errorCode, plainGet});
        answers << (delay ? QString::number(*delay) : QStringLiteral("-"));
    }
    QCOMPARE(answers.join(' '), delays);
}

void RecoveryPolicyTest::retriesStartOverAfterAReset()
{
    RecoveryPolicy policy([] { return qint64(0); });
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
    QTest::newRow("counted from the reloaded crash, not the later ones")
        << QStringList{"crash@0", "crash@290000", "crash@300000"} << "reload notice reload";
    QTest::newRow("a form post's answer is never reloaded")
        << QStringList{"post@0", "post@400000"} << "notice notice";
    QTest::newRow("a form post's crash does not use up the reload")
        << QStringList{"post@0", "crash@1000"} << "notice reload";
    QTest::newRow("another page counts afresh")
        << QStringList{"crash@0", "reset", "crash@1000"} << "reload reload";
}

void RecoveryPolicyTest::crashes()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, decisions);
    qint64 now = 0;
    RecoveryPolicy policy([&now] { return now; });
    QStringList answers;
    for (const QString &step : steps) {
        if (step == "reset") {
            policy.resetCrashes();
            continue;
        }
        now = step.section('@', 1).toLongLong();
        const bool post = step.startsWith("post");
        answers << (policy.afterCrash(post) == RecoveryPolicy::AfterCrash::Reload ? "reload"
                                                                                  : "notice");
    }
    QCOMPARE(answers.join(' '), decisions);
}

// Steps, in order: "ask" (the question is asked; "ask2" a second one), "yes" / "yes2" (the user
// says to send again, to the first or second question: "=true" the reload may start),
// "reload=BOOL" (a reload of the form's answer starts: whether it sends), "move" (any other
// navigation).
void RecoveryPolicyTest::formResend_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::newRow("no yes, no resend") << QStringList{"reload=false", "ask", "reload=false"};
    QTest::newRow("yes sends once")
        << QStringList{"reload=false", "ask", "yes=true", "reload=true", "reload=false"};
    QTest::newRow("the page moved while it was asked")
        << QStringList{"reload=false", "ask", "move", "yes=false", "reload=false"};
    QTest::newRow("a navigation drops the yes")
        << QStringList{"reload=false", "ask", "yes=true", "move", "reload=false"};
    QTest::newRow("a yes to an older question") << QStringList{
        "reload=false", "ask", "reload=false", "ask2", "yes=false", "yes2=true", "reload=true"};
}

void RecoveryPolicyTest::formResend()
{
    QFETCH(QStringList, steps);
    FormResend resend;
    QList<FormResend::Question> questions;
    for (const QString &step : std::as_const(steps)) {
        const QString name = step.section('=', 0, 0);
        const bool expected = step.section('=', 1) == "true";
        if (name.startsWith("ask"))
            questions.append(resend.ask());
        else if (name.startsWith("yes"))
            QVERIFY2(resend.confirm(questions.at(name == "yes2" ? 1 : 0)) == expected,
                     qPrintable(step));
        else if (name == "reload")
            QVERIFY2(resend.allowsResend() == expected, qPrintable(step));
        else if (name == "move")
            resend.moved();
        else
            QFAIL(qPrintable(step));
    }
}

// Steps: "T: show" / "T: offer" / "T: none" (a dialog at T ms: shown, shown offering to stop,
// answered at once), "T: end" / "T: stop" (it ends at T; "stop": the user said to stop),
// "new" (another document).
void RecoveryPolicyTest::scriptDialogs_data()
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

void RecoveryPolicyTest::scriptDialogs()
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

void RecoveryPolicyTest::scriptPrints_data()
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

void RecoveryPolicyTest::scriptPrints()
{
    QFETCH(QList<qint64>, cancels);
    QFETCH(qint64, at);
    QFETCH(bool, allowed);
    ScriptPrintLimit limit;
    for (const qint64 cancel : std::as_const(cancels))
        limit.cancelled(cancel);
    QCOMPARE(limit.allowsScriptPrint(at), allowed);
}

QTEST_APPLESS_MAIN(RecoveryPolicyTest)
#include "tst_recoverypolicy.moc"
