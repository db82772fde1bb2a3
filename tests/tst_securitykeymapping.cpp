// The engine's security key request states, failure reasons and PIN errors (Qt 6.7 and later)
// as the program's facts: every value of the engine's has its own, so that a newer engine's
// value cannot pass unnoticed.
#include "webengine/parts/EngineSecurityKeyRequest.h"

#include <QMetaEnum>
#include <QSet>
#include <QTest>

using Ux = QWebEngineWebAuthUxRequest;

class SecurityKeyMappingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void statesAsSteps_data();
    void statesAsSteps();
    void everyFailureReasonIsItsOwn();
    void everyPinErrorIsItsOwn();
};

void SecurityKeyMappingTest::statesAsSteps_data()
{
    QTest::addColumn<Ux::WebAuthUxState>("state");
    QTest::addColumn<SecurityKeyFacts::Step>("step");
    using Step = SecurityKeyFacts::Step;
    using State = Ux::WebAuthUxState;
    const std::pair<State, Step> rows[] = {
        {State::NotStarted, Step::Touch},       {State::SelectAccount, Step::ChooseAccount},
        {State::CollectPin, Step::EnterPin},    {State::FinishTokenCollection, Step::Touch},
        {State::RequestFailed, Step::Failed},   {State::Cancelled, Step::Done},
        {State::Completed, Step::Done},
    };
    const QMetaEnum states = QMetaEnum::fromType<State>();
    QCOMPARE(int(std::size(rows)), states.keyCount()); // a newer state needs its row
    for (const auto &[state, step] : rows)
        QTest::newRow(states.valueToKey(int(state))) << state << step;
}

void SecurityKeyMappingTest::statesAsSteps()
{
    QFETCH(Ux::WebAuthUxState, state);
    QFETCH(SecurityKeyFacts::Step, step);
    QCOMPARE(securityKeyStepOf(state), step);
}

void SecurityKeyMappingTest::everyFailureReasonIsItsOwn()
{
    const QMetaEnum reasons = QMetaEnum::fromType<Ux::RequestFailureReason>();
    QSet<int> failures;
    for (int index = 0; index < reasons.keyCount(); ++index)
        failures.insert(int(securityKeyFailureOf(Ux::RequestFailureReason(reasons.value(index)))));
    QCOMPARE(failures.size(), reasons.keyCount());
}

void SecurityKeyMappingTest::everyPinErrorIsItsOwn()
{
    const QMetaEnum errors = QMetaEnum::fromType<Ux::PinEntryError>();
    QSet<int> problems;
    for (int index = 0; index < errors.keyCount(); ++index)
        problems.insert(int(securityKeyPinProblemOf(Ux::PinEntryError(errors.value(index)))));
    QCOMPARE(problems.size(), errors.keyCount());
}

QTEST_APPLESS_MAIN(SecurityKeyMappingTest)
#include "tst_securitykeymapping.moc"
