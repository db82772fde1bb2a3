#pragma once

#include <QString>
#include <QStringList>

// A page's sign-in or registration with a security key or passkey (WebAuthn), as the program's
// own dialog tells it: the engine's request states as plain facts, and what the dialog shows
// for each. The PIN itself is never among the facts: the dialog hands it on and keeps nothing.
struct SecurityKeyFacts {
    enum class Step {
        Touch,         // the key is being looked for, or asked to be touched
        ChooseAccount, // the key holds several accounts for the site
        EnterPin,      // the key asks for its PIN (or for a new one)
        Failed,
        Done, // completed or cancelled: the dialog goes
    };
    enum class PinPurpose { Enter, Set, Change };
    enum class PinProblem { None, Wrong, TooShort, InvalidCharacters, SameAsCurrent, Locked };
    enum class Failure {
        Timeout,
        KeyNotRegistered,
        KeyAlreadyRegistered,
        SoftPinBlock,
        HardPinBlock,
        KeyRemovedDuringPinEntry,
        KeyCannotKeepAccounts,  // no resident keys
        KeyCannotVerifyTheUser, // no user verification
        KeyCannotStoreData,     // no large blob
        NoCommonAlgorithm,
        KeyFull,
        UserDeclined,
        CancelledInWindows,
    };

    Step step = Step::Touch;
    QString site;         // who asks: the page's origin, as askerName names it
    QString relyingParty; // the account's domain the page names (the engine checked it fits)
    QStringList accounts; // ChooseAccount
    PinPurpose pinPurpose = PinPurpose::Enter;
    PinProblem pinProblem = PinProblem::None;
    int minimumPinLength = 4;
    int attemptsLeft = -1; // before the key locks; -1: not told
    Failure failure = Failure::Timeout;
};

struct SecurityKeyPrompt {
    QString heading; // who asks, and for what account
    QString text;    // what to do, or what went wrong, in words
    bool pinField = false;
    bool newPinFields = false; // a new PIN and its repetition (Set, Change)
    bool accountList = false;
    bool retry = false; // "Try again" beside Cancel
    QString accept;     // the button that hands on the PIN or the account; empty: none
    bool closes = false;
};

SecurityKeyPrompt securityKeyPromptFor(const SecurityKeyFacts &facts);
