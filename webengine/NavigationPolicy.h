#pragma once

#include <QUrl>

#include <optional>

// What becomes of a navigation or a new window that a page asks for. Told the plain facts, so
// that it is decided, and tested, without the engine.
enum class NavigationDecision {
    LoadHere,     // the web view follows it
    HandToSystem, // the system's handler for the scheme gets it (mail, phone)
    Refuse,       // nothing happens
};

struct NavigationFacts {
    QUrl target;
    bool mainFrame = true;
    bool linkClicked = false; // the user followed a link
};

// Whether a page may go to an address: only the schemes of the web are followed; a mail or
// phone link that the user follows in the main frame goes to the system; every other scheme is
// refused, since protocol handlers can start programs.
NavigationDecision navigationDecision(const NavigationFacts &facts);

// What of a mail or phone link reaches the system's handler: a mailto: address with its
// addresses and only the fields subject, body, cc and bcc (others, such as attach, can make a
// mail program attach a file); a tel: address with a plain number. Nothing for anything else.
std::optional<QUrl> addressForSystemHandler(const QUrl &link);

// A window that a page asks for opens only from a user's action and only for a web address.
NavigationDecision newWindowDecision(const QUrl &target, bool userInitiated);
