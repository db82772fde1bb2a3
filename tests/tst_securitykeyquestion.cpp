// The security key dialog on the states of a request, through a stand-in of the engine's
// request: what it shows, what each answer hands on, and that every request ends answered.
#include "webengine/parts/SecurityKeyDialog.h"
#include "webengine/parts/SecurityKeyQuestion.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Facts = SecurityKeyFacts;

namespace {

// The engine's request as the question sees it: its facts as the test sets them, and the
// answers it was given, in order.
class StandInRequest : public SecurityKeyRequest {
    Q_OBJECT

public:
    Facts state;
    QStringList answers; // "pin 1234", "account ann", "retry", "cancel"

    Facts facts() const override { return state; }
    void setPin(const QString &pin) override { answers << u"pin "_s + pin; }
    void setSelectedAccount(const QString &account) override { answers << u"account "_s + account; }
    void retry() override { answers << u"retry"_s; }
    void cancel() override { answers << u"cancel"_s; }
    void moveTo(Facts::Step step)
    {
        state.step = step;
        Q_EMIT changed();
    }
};

QPushButton *button(SecurityKeyDialog *dialog, const QString &text)
{
    for (QPushButton *candidate : dialog->findChildren<QPushButton *>())
        if (candidate->text().remove(u'&') == text && candidate->isVisible())
            return candidate;
    return nullptr;
}

QString shownText(SecurityKeyDialog *dialog)
{
    QStringList texts;
    for (QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    return texts.join(u' ');
}

QLineEdit *field(SecurityKeyDialog *dialog, const QString &name)
{
    for (QLineEdit *candidate : dialog->findChildren<QLineEdit *>())
        if (candidate->accessibleName() == name && candidate->isVisible())
            return candidate;
    return nullptr;
}

} // namespace

class SecurityKeyQuestionTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void cancelledInEveryState_data();
    void cancelledInEveryState();
    void pinIsHandedOnOnce();
    void newPinIsTypedTwice();
    void accountIsChosen();
    void failureOffersAnotherTry();
    void endedRequestTakesTheDialogAway();
    void pageThatGoesCancels();

private:
    QWidget *window = nullptr;
    StandInRequest *request = nullptr;
    QPointer<SecurityKeyQuestion> question;

    void ask(Facts::Step step)
    {
        request->state.step = step;
        question = new SecurityKeyQuestion(request, window);
        QVERIFY(question->dialog()->isVisible());
    }
};

void SecurityKeyQuestionTest::init()
{
    window = new QWidget;
    window->show();
    request = new StandInRequest;
    request->state.site = u"login.example"_s;
    request->state.relyingParty = u"login.example"_s;
    request->state.accounts = {u"ann@login.example"_s, u"bob@login.example"_s};
}

void SecurityKeyQuestionTest::cleanup()
{
    delete window; // the question and its dialog with it
}

// Cancel, Esc and the close box cancel the request, in each state the dialog shows.
void SecurityKeyQuestionTest::cancelledInEveryState_data()
{
    QTest::addColumn<Facts::Step>("step");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("way");
    const std::tuple<const char *, Facts::Step, QStringList> states[] = {
        {"touch", Facts::Step::Touch, {u"Cancel"_s}},
        {"PIN", Facts::Step::EnterPin, {u"Continue"_s, u"Cancel"_s}},
        {"account", Facts::Step::ChooseAccount, {u"Sign in"_s, u"Cancel"_s}},
        {"failed", Facts::Step::Failed, {u"Try again"_s, u"Cancel"_s}}};
    for (const auto &[name, step, buttons] : states) {
        for (const char *way : {"Cancel", "Esc", "close box"})
            QTest::addRow("%s, %s", name, way) << step << buttons << QString::fromLatin1(way);
    }
    // Where nothing is to be handed on, Enter does what Cancel does.
    QTest::newRow("touch, Enter") << Facts::Step::Touch << QStringList{u"Cancel"_s} << "Enter";
}

void SecurityKeyQuestionTest::cancelledInEveryState()
{
    QFETCH(Facts::Step, step);
    QFETCH(QString, way);
    ask(step);
    SecurityKeyDialog *dialog = question->dialog();
    QVERIFY2(shownText(dialog).contains(u"login.example asks for your security key."_s),
             qPrintable(shownText(dialog)));
    if (way == u"Cancel")
        QTest::mouseClick(button(dialog, u"Cancel"_s), Qt::LeftButton);
    else if (way == u"Esc")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else
        dialog->close();
    QCOMPARE(request->answers, QStringList{u"cancel"_s});
    request->moveTo(Facts::Step::Done);
    QTRY_VERIFY(!question);
}

// The PIN goes to the request once, when it is long enough, and is gone from the field; a wrong
// one is told with the attempts left.
void SecurityKeyQuestionTest::pinIsHandedOnOnce()
{
    request->state.minimumPinLength = 4;
    ask(Facts::Step::EnterPin);
    SecurityKeyDialog *dialog = question->dialog();
    QLineEdit *pin = field(dialog, u"PIN"_s);
    QVERIFY(pin);
    QCOMPARE(pin->echoMode(), QLineEdit::Password);
    QTest::keyClicks(pin, u"123"_s);
    QVERIFY(!button(dialog, u"Continue"_s)->isEnabled());
    QTest::keyClicks(pin, u"4"_s);
    QTest::keyClick(pin, Qt::Key_Return);
    QCOMPARE(request->answers, QStringList{u"pin 1234"_s});
    QCOMPARE(pin->text(), QString());
    QTest::keyClick(pin, Qt::Key_Return);
    QCOMPARE(request->answers.size(), 1);

    request->state.pinProblem = Facts::PinProblem::Wrong;
    request->state.attemptsLeft = 2;
    request->moveTo(Facts::Step::EnterPin);
    QVERIFY2(shownText(dialog).contains(u"That PIN is not right. 2 attempts left."_s),
             qPrintable(shownText(dialog)));
    QTest::keyClicks(pin, u"5678"_s);
    QTest::mouseClick(button(dialog, u"Continue"_s), Qt::LeftButton);
    QCOMPARE(request->answers, (QStringList{u"pin 1234"_s, u"pin 5678"_s}));
}

void SecurityKeyQuestionTest::newPinIsTypedTwice()
{
    request->state.pinPurpose = Facts::PinPurpose::Set;
    request->state.minimumPinLength = 4;
    ask(Facts::Step::EnterPin);
    SecurityKeyDialog *dialog = question->dialog();
    QCOMPARE(field(dialog, u"PIN"_s), nullptr);
    QTest::keyClicks(field(dialog, u"New PIN"_s), u"2468"_s);
    QTest::keyClicks(field(dialog, u"New PIN again"_s), u"2469"_s);
    QVERIFY(!button(dialog, u"Continue"_s)->isEnabled());
    field(dialog, u"New PIN again"_s)->clear();
    QTest::keyClicks(field(dialog, u"New PIN again"_s), u"2468"_s);
    QTest::mouseClick(button(dialog, u"Continue"_s), Qt::LeftButton);
    QCOMPARE(request->answers, QStringList{u"pin 2468"_s});
}

// Nothing is chosen for the user: the account goes once one is picked.
void SecurityKeyQuestionTest::accountIsChosen()
{
    ask(Facts::Step::ChooseAccount);
    SecurityKeyDialog *dialog = question->dialog();
    auto *list = dialog->findChild<QListWidget *>();
    QCOMPARE(list->count(), 2);
    QVERIFY(list->selectedItems().isEmpty());
    QVERIFY(!button(dialog, u"Sign in"_s)->isEnabled());
    list->item(1)->setSelected(true);
    QTest::mouseClick(button(dialog, u"Sign in"_s), Qt::LeftButton);
    QCOMPARE(request->answers, QStringList{u"account bob@login.example"_s});
}

void SecurityKeyQuestionTest::failureOffersAnotherTry()
{
    request->state.failure = Facts::Failure::Timeout;
    ask(Facts::Step::Failed);
    SecurityKeyDialog *dialog = question->dialog();
    QVERIFY2(shownText(dialog).contains(u"No security key answered in time."_s),
             qPrintable(shownText(dialog)));
    QCOMPARE(button(dialog, u"Continue"_s), nullptr);
    QTest::mouseClick(button(dialog, u"Try again"_s), Qt::LeftButton);
    QCOMPARE(request->answers, QStringList{u"retry"_s});
    request->moveTo(Facts::Step::Touch);
    QVERIFY(shownText(dialog).contains(u"Insert and touch your security key."_s));
}

// Completed (or cancelled by the engine): the dialog goes, nothing more is answered.
void SecurityKeyQuestionTest::endedRequestTakesTheDialogAway()
{
    ask(Facts::Step::Touch);
    QPointer<SecurityKeyDialog> dialog = question->dialog();
    request->moveTo(Facts::Step::Done);
    QTRY_VERIFY(!question);
    QVERIFY(!dialog || !dialog->isVisible());
    QCOMPARE(request->answers, QStringList());
}

// The page navigates or closes while it asks: the request is cancelled, the dialog goes.
void SecurityKeyQuestionTest::pageThatGoesCancels()
{
    QPointer<StandInRequest> asked = request;
    ask(Facts::Step::EnterPin);
    QPointer<SecurityKeyDialog> dialog = question->dialog();
    question->pageWent();
    QCOMPARE(request->answers, QStringList{u"cancel"_s});
    QTRY_VERIFY(!question);
    QVERIFY(!dialog);
    QVERIFY(!asked); // it went with the question
}

QTEST_MAIN(SecurityKeyQuestionTest)
#include "tst_securitykeyquestion.moc"
