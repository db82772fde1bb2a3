#include "policy/SecurityKeyPrompt.h"

#include <QCoreApplication>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SecurityKeyPrompt", text);
}

QString failureText(SecurityKeyFacts::Failure failure)
{
    using Failure = SecurityKeyFacts::Failure;
    switch (failure) {
    case Failure::Timeout:
        return tr("No security key answered in time.");
    case Failure::KeyNotRegistered:
        return tr("This security key is not registered with this site.");
    case Failure::KeyAlreadyRegistered:
        return tr("This security key is already registered with this site. Use another key.");
    case Failure::SoftPinBlock:
        return tr("The security key is locked after too many wrong PINs. Remove it, insert it "
                  "again and try again.");
    case Failure::HardPinBlock:
        return tr("The security key is locked after too many wrong PINs. Its PIN has to be "
                  "reset before it can be used again.");
    case Failure::KeyRemovedDuringPinEntry:
        return tr("The security key was removed while its PIN was asked for.");
    case Failure::KeyCannotKeepAccounts:
        return tr("This security key cannot keep the account on the key, as this site asks.");
    case Failure::KeyCannotVerifyTheUser:
        return tr("This security key cannot check who you are (with a PIN or a fingerprint), as "
                  "this site asks.");
    case Failure::KeyCannotStoreData:
        return tr("This security key cannot store the data this site asks it to.");
    case Failure::NoCommonAlgorithm:
        return tr("This security key does not support what this site asks for.");
    case Failure::KeyFull:
        return tr("This security key has no room for another account.");
    case Failure::UserDeclined:
        return tr("The request was declined on the security key.");
    case Failure::CancelledInWindows:
        return tr("The request was cancelled in Windows' dialog.");
    }
    return tr("The security key could not be used.");
}

QString pinProblemText(const SecurityKeyFacts &facts)
{
    using Problem = SecurityKeyFacts::PinProblem;
    QString text;
    switch (facts.pinProblem) {
    case Problem::None:
        break;
    case Problem::Wrong:
        text = tr("That PIN is not right.");
        break;
    case Problem::TooShort:
        text = tr("The PIN needs at least %1 characters.").arg(facts.minimumPinLength);
        break;
    case Problem::InvalidCharacters:
        text = tr("The PIN has characters the key does not take.");
        break;
    case Problem::SameAsCurrent:
        text = tr("The new PIN must differ from the one the key has.");
        break;
    case Problem::Locked:
        text = tr("The key's fingerprint check is locked; enter its PIN.");
        break;
    }
    if (facts.attemptsLeft > 0 && facts.pinProblem == Problem::Wrong)
        text += u' ' + (facts.attemptsLeft == 1 ? tr("1 attempt left.")
                                                : tr("%1 attempts left.").arg(facts.attemptsLeft));
    return text;
}

} // namespace

SecurityKeyPrompt securityKeyPromptFor(const SecurityKeyFacts &facts)
{
    using Step = SecurityKeyFacts::Step;
    SecurityKeyPrompt prompt;
    prompt.heading =
        facts.relyingParty.isEmpty() || facts.relyingParty == facts.site
            ? tr("%1 asks for your security key.").arg(facts.site)
            : tr("%1 asks for your security key for %2.").arg(facts.site, facts.relyingParty);
    switch (facts.step) {
    case Step::Touch:
        prompt.text = tr("Insert and touch your security key.");
        break;
    case Step::ChooseAccount:
        prompt.text = tr("Choose the account to sign in with.");
        prompt.accountList = true;
        prompt.accept = tr("Sign in");
        break;
    case Step::EnterPin: {
        using Purpose = SecurityKeyFacts::PinPurpose;
        prompt.text = facts.pinPurpose == Purpose::Enter ? tr("Enter your security key's PIN.")
                      : facts.pinPurpose == Purpose::Set ? tr("Choose a PIN for your security key.")
                                                         : tr("Your security key needs a new PIN.");
        const QString problem = pinProblemText(facts);
        if (!problem.isEmpty())
            prompt.text = problem + u' ' + prompt.text;
        prompt.pinField = facts.pinPurpose == Purpose::Enter;
        prompt.newPinFields = !prompt.pinField;
        prompt.accept = tr("Continue");
        break;
    }
    case Step::Failed:
        prompt.text = failureText(facts.failure);
        prompt.retry = true;
        break;
    case Step::Done:
        prompt.closes = true;
        break;
    }
    return prompt;
}
