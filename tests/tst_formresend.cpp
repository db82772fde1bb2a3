// When a reload sends a form again: only after the user's yes, for that one reload.
#include "policy/FormResend.h"

#include <QTest>

class FormResendTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void formResend_data();
    void formResend();
};

// Steps, in order: "ask" (the question is asked; "ask2" a second one), "yes" / "yes2" (the user
// says to send again, to the first or second question: "=true" the reload may start),
// "reload=BOOL" (a reload of the form's answer starts: whether it sends), "move" (any other
// navigation).
void FormResendTest::formResend_data()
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

void FormResendTest::formResend()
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

QTEST_APPLESS_MAIN(FormResendTest)
#include "tst_formresend.moc"
