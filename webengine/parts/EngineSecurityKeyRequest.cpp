/*
 * Translates the engine's security key request into the program's own facts and passes the user's
 * input back to it. Nothing but the site's name is stored: a change is only announced, and whoever
 * hears it calls facts() to read the request's current state. The request belongs to the engine
 * and can go at any moment, so it is held by a guarded pointer that each method checks first. Once
 * it is gone, the facts say the step is done and input has no effect.
 */
#include "webengine/parts/EngineSecurityKeyRequest.h"

#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
#include <QWebEngineWebAuthPinRequest>

using Ux = QWebEngineWebAuthUxRequest;
using Facts = SecurityKeyFacts;

// Several engine states share a step: a request not yet started already shows the touch step, and
// a cancelled one ends just as a completed one does.
SecurityKeyFacts::Step securityKeyStepOf(Ux::WebAuthUxState state)
{
    // With no default label, a compiler that warns about switches can point out a state that a
    // newer Qt adds.
    switch (state) {
    case Ux::WebAuthUxState::NotStarted:
    case Ux::WebAuthUxState::FinishTokenCollection:
        return Facts::Step::Touch;
    case Ux::WebAuthUxState::SelectAccount:
        return Facts::Step::ChooseAccount;
    case Ux::WebAuthUxState::CollectPin:
        return Facts::Step::EnterPin;
    case Ux::WebAuthUxState::RequestFailed:
        return Facts::Step::Failed;
    case Ux::WebAuthUxState::Cancelled:
    case Ux::WebAuthUxState::Completed:
        return Facts::Step::Done;
    }
    // A state not listed above ends the question.
    return Facts::Step::Done;
}

SecurityKeyFacts::Failure securityKeyFailureOf(Ux::RequestFailureReason reason)
{
    using Reason = Ux::RequestFailureReason;
    using Failure = Facts::Failure;
    // The reason is translated in every state, but it tells something only when the step is
    // Failed.
    switch (reason) {
    case Reason::Timeout:
        return Failure::Timeout;
    case Reason::KeyNotRegistered:
        return Failure::KeyNotRegistered;
    case Reason::KeyAlreadyRegistered:
        return Failure::KeyAlreadyRegistered;
    case Reason::SoftPinBlock:
        return Failure::SoftPinBlock;
    case Reason::HardPinBlock:
        return Failure::HardPinBlock;
    case Reason::AuthenticatorRemovedDuringPinEntry:
        return Failure::KeyRemovedDuringPinEntry;
    case Reason::AuthenticatorMissingResidentKeys:
        return Failure::KeyCannotKeepAccounts;
    case Reason::AuthenticatorMissingUserVerification:
        return Failure::KeyCannotVerifyTheUser;
    case Reason::AuthenticatorMissingLargeBlob:
        return Failure::KeyCannotStoreData;
    case Reason::NoCommonAlgorithms:
        return Failure::NoCommonAlgorithm;
    case Reason::StorageFull:
        return Failure::KeyFull;
    case Reason::UserConsentDenied:
        return Failure::UserDeclined;
    case Reason::WinUserCancelled:
        return Failure::CancelledInWindows;
    }
    // A reason not listed above is told as a timeout, so a failed request still has something to
    // say.
    return Failure::Timeout;
}

SecurityKeyFacts::PinProblem securityKeyPinProblemOf(Ux::PinEntryError error)
{
    using Error = Ux::PinEntryError;
    using Problem = Facts::PinProblem;
    switch (error) {
    case Error::NoError:
        return Problem::None;
    case Error::InternalUvLocked:
        return Problem::Locked;
    case Error::WrongPin:
        return Problem::Wrong;
    case Error::TooShort:
        return Problem::TooShort;
    case Error::InvalidCharacters:
        return Problem::InvalidCharacters;
    case Error::SameAsCurrentPin:
        return Problem::SameAsCurrent;
    }
    // An error not listed above counts as no problem with the PIN.
    return Problem::None;
}

SecurityKeyFacts::PinPurpose securityKeyPinPurposeOf(Ux::PinEntryReason reason)
{
    // Challenge asks for the PIN the key already has, while Set and Change ask for a new one. An
    // unlisted reason is treated like Challenge.
    switch (reason) {
    case Ux::PinEntryReason::Set:
        return Facts::PinPurpose::Set;
    case Ux::PinEntryReason::Change:
        return Facts::PinPurpose::Change;
    case Ux::PinEntryReason::Challenge:
        return Facts::PinPurpose::Enter;
    }
    return Facts::PinPurpose::Enter;
}

EngineSecurityKeyRequest::EngineSecurityKeyRequest(QWebEngineWebAuthUxRequest *request,
                                                   QString site)
    : request(request)
    , site(std::move(site))
{
    // The new state is not passed on, so the receiver has to read it through facts().
    connect(request, &QWebEngineWebAuthUxRequest::stateChanged, this, &SecurityKeyRequest::changed);
    // The engine's request gone without an end told: the question ends too.
    connect(request, &QObject::destroyed, this, &SecurityKeyRequest::changed);
}

SecurityKeyFacts EngineSecurityKeyRequest::facts() const
{
    SecurityKeyFacts facts;
    facts.site = site;
    // The pointer is already null while the request's destroyed signal runs, so facts read in
    // answer to that signal say Done.
    if (!request) {
        facts.step = Facts::Step::Done;
        return facts;
    }
    facts.step = securityKeyStepOf(request->state());
    facts.relyingParty = request->relyingPartyId();
    facts.accounts = request->userNames();
    // One copy serves all the PIN facts, so they describe the same moment. With 3 tries left, a
    // Challenge gives attemptsLeft 3; Set and Change give -1, which cannot be confused with 0
    // tries left.
    const QWebEngineWebAuthPinRequest pin = request->pinRequest();
    facts.pinPurpose = securityKeyPinPurposeOf(pin.reason);
    facts.pinProblem = securityKeyPinProblemOf(pin.error);
    facts.minimumPinLength = int(pin.minPinLength);
    // Told only of a PIN the key checks.
    facts.attemptsLeft = pin.reason == Ux::PinEntryReason::Challenge ? pin.remainingAttempts : -1;
    facts.failure = securityKeyFailureOf(request->requestFailureReason());
    return facts;
}

void EngineSecurityKeyRequest::setPin(const QString &pin)
{
    // The outcome is not returned here: a wrong PIN shows up as pinProblem in later facts.
    if (request)
        request->setPin(pin);
}

void EngineSecurityKeyRequest::setSelectedAccount(const QString &account)
{
    if (request)
        request->setSelectedAccount(account);
}

void EngineSecurityKeyRequest::retry()
{
    if (request)
        request->retry();
}

void EngineSecurityKeyRequest::cancel()
{
    // The end comes back as the state Cancelled, which the facts give as Done.
    if (request)
        request->cancel();
}

#endif
