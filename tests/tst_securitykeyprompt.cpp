// What the security key dialog shows for each state of the engine's request.
#include "policy/SecurityKeyPrompt.h"

#include <QSet>
#include <QTest>

using Facts = SecurityKeyFacts;

class SecurityKeyPromptTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachStep_data();
    void eachStep();
    void everyFailureIsToldInItsOwnWords();
    void everyPinProblemIsToldInItsOwnWords();
    void headingNamesWhoAsks_data();
    void headingNamesWhoAsks();
};

namespace {

Facts at(Facts::Step step)
{
    Facts facts;
    facts.step = step;
    facts.site = QStringLiteral("localhost:8443");
    facts.relyingParty = QStringLiteral("localhost");
    return facts;
}

Facts pin(Facts::PinPurpose purpose, Facts::PinProblem problem = Facts::PinProblem::None,
          int attemptsLeft = -1)
{
    Facts facts = at(Facts::Step::EnterPin);
    facts.pinPurpose = purpose;
    facts.pinProblem = problem;
    facts.attemptsLeft = attemptsLeft;
    facts.minimumPinLength = 6;
    return facts;
}

} // namespace

void SecurityKeyPromptTest::eachStep_data()
{
    QTest::addColumn<Facts>("facts");
    QTest::addColumn<QString>("text"); // part of it
    QTest::addColumn<QString>("accept");
    QTest::addColumn<QString>("fields"); // p: PIN, n: new PIN twice, a: accounts, r: try again
    QTest::addColumn<bool>("closes");
    using Step = Facts::Step;
    using Purpose = Facts::PinPurpose;
    using Problem = Facts::PinProblem;
    QTest::newRow("touch") << at(Step::Touch) << "Insert and touch your security key."
                           << ""
                           << "" << false;
    QTest::newRow("choose an account") << at(Step::ChooseAccount) << "Choose the account"
                                       << "Sign in"
                                       << "a" << false;
    QTest::newRow("its PIN") << pin(Purpose::Enter) << "Enter your security key's PIN."
                             << "Continue"
                             << "p" << false;
    QTest::newRow("a wrong PIN, attempts left")
        << pin(Purpose::Enter, Problem::Wrong, 3)
        << "That PIN is not right. 3 attempts left. Enter your security key's PIN."
        << "Continue"
        << "p" << false;
    QTest::newRow("a wrong PIN, the last attempt")
        << pin(Purpose::Enter, Problem::Wrong, 1)
        << "That PIN is not right. 1 attempt left. Enter your security key's PIN."
        << "Continue"
        << "p" << false;
    QTest::newRow("a wrong PIN, no attempts told")
        << pin(Purpose::Enter, Problem::Wrong, 0)
        << "That PIN is not right. Enter your security key's PIN."
        << "Continue"
        << "p" << false;
    QTest::newRow("too short: attempts are not its business")
        << pin(Purpose::Enter, Problem::TooShort, 3)
        << "The PIN needs at least 6 characters. Enter your security key's PIN."
        << "Continue"
        << "p" << false;
    QTest::newRow("a new PIN") << pin(Purpose::Set) << "Choose a PIN"
                               << "Continue"
                               << "n" << false;
    QTest::newRow("a changed PIN, the same as before")
        << pin(Purpose::Change, Problem::SameAsCurrent) << "must differ"
        << "Continue"
        << "n" << false;
    Facts failed = at(Step::Failed);
    failed.failure = Facts::Failure::KeyNotRegistered;
    QTest::newRow("failed") << failed << "not registered"
                            << ""
                            << "r" << false;
    QTest::newRow("done") << at(Step::Done) << ""
                          << ""
                          << "" << true;
}

void SecurityKeyPromptTest::eachStep()
{
    QFETCH(Facts, facts);
    QFETCH(QString, text);
    QFETCH(QString, accept);
    QFETCH(QString, fields);
    QFETCH(bool, closes);
    const SecurityKeyPrompt prompt = securityKeyPromptFor(facts);
    QVERIFY2(prompt.text.contains(text), qPrintable(prompt.text));
    QCOMPARE(prompt.accept, accept);
    QCOMPARE(prompt.pinField, fields.contains(u'p'));
    QCOMPARE(prompt.newPinFields, fields.contains(u'n'));
    QCOMPARE(prompt.accountList, fields.contains(u'a'));
    QCOMPARE(prompt.retry, fields.contains(u'r'));
    QCOMPARE(prompt.closes, closes);
}

// Each reason a request fails is told as itself: no two read alike.
void SecurityKeyPromptTest::everyFailureIsToldInItsOwnWords()
{
    QSet<QString> texts;
    const int last = int(Facts::Failure::CancelledInWindows);
    for (int failure = 0; failure <= last; ++failure) {
        Facts facts = at(Facts::Step::Failed);
        facts.failure = Facts::Failure(failure);
        const QString text = securityKeyPromptFor(facts).text;
        QVERIFY2(!text.isEmpty() && !texts.contains(text), qPrintable(text));
        texts.insert(text);
    }
}

void SecurityKeyPromptTest::everyPinProblemIsToldInItsOwnWords()
{
    QSet<QString> texts;
    const int last = int(Facts::PinProblem::Locked);
    for (int problem = 0; problem <= last; ++problem) {
        const QString text =
            securityKeyPromptFor(pin(Facts::PinPurpose::Enter, Facts::PinProblem(problem))).text;
        QVERIFY2(!texts.contains(text), qPrintable(text));
        texts.insert(text);
    }
}

void SecurityKeyPromptTest::headingNamesWhoAsks_data()
{
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("relyingParty");
    QTest::addColumn<QString>("heading");
    QTest::newRow("the site's own") << "login.example"
                                    << "login.example"
                                    << "login.example asks for your security key.";
    QTest::newRow("its registrable domain")
        << "login.example.com"
        << "example.com"
        << "login.example.com asks for your security key for example.com.";
    QTest::newRow("none named") << "login.example"
                                << ""
                                << "login.example asks for your security key.";
}

void SecurityKeyPromptTest::headingNamesWhoAsks()
{
    QFETCH(QString, site);
    QFETCH(QString, relyingParty);
    QFETCH(QString, heading);
    Facts facts = at(Facts::Step::Touch);
    facts.site = site;
    facts.relyingParty = relyingParty;
    QCOMPARE(securityKeyPromptFor(facts).heading, heading);
}

QTEST_APPLESS_MAIN(SecurityKeyPromptTest)
#include "tst_securitykeyprompt.moc"
