#pragma once

#include <QUrl>

#include <optional>

// What becomes of a navigation or a new window that a page asks for. Told the plain facts, so
// that it is decided, and tested, without the engine.
//
// The service's own site stays in the window, and so do the sites a page reaches by itself
// (redirects, form posts, a sign-in through an identity provider), where the bar names them; a
// user's click to another site opens that site in the system's browser. Only web pages become
// the shown page.
enum class NavigationDecision {
    LoadHere,      // the web view follows it (or, for a new window, opens it as a page)
    OpenPopUp,     // a new window of its own: a sign-in pop-up
    SystemBrowser, // the system's default browser opens it; the window stays where it was
    HandToSystem,  // the system's handler for the scheme gets it (mail, phone)
    Refuse,        // nothing happens
};

// An address goes to the system (the browser, mail, phone) only within this long of the user's
// own click or key press in the window, one address per action.
inline constexpr qint64 handOverAfterActionMs = 1000;

struct NavigationFacts {
    QUrl target;
    bool mainFrame = true;
    bool linkClicked = false; // the user followed a link
    QUrl service;             // the start address: its site is the service's
    QUrl currentPage;         // the page that navigates
};

// A navigation in a page. In the main frame, a followed link goes to the browser when it leads
// to neither the service's site nor the current page's own (the binding loads it in the window
// instead where no user action came right before it: the engine reports a script's navigation
// as a followed link too); a link to a page that is not on the
// web (data:, blob:, about:) is refused; what a page does by itself is left to the engine,
// which refuses such addresses at the top on its own. Mail and phone links that the user
// follows go to the system; every other scheme is refused, since protocol handlers can start
// programs.
NavigationDecision navigationDecision(const NavigationFacts &facts);

struct NewWindowFacts {
    QUrl target;
    bool userInitiated = false;
    bool popUp = false; // asked for with pop-up features (a size), as sign-in buttons do
    QUrl service;
    QUrl opener; // the page that asks for the window
};

// A new window opens only from a user's action, for an http or https page of the service's or
// the opener's site, or empty (about:blank, its address set later by the opener); another site
// goes to the browser; a mail or phone address goes to the system, as the same link without a
// target does, and leaves no window; nothing else opens. A pop-up (the way identity providers'
// sign-in buttons open their page) opens as a window of its own for any http or https site, since
// its opener waits for its message.

NavigationDecision newWindowDecision(const NewWindowFacts &facts);

// Whether an address is the engine's empty page, about:blank, with a fragment or without one
// (the engine names a window opened without an address so, at times as "about:blank#blocked").
bool isBlankPage(const QUrl &address);

// What of a mail or phone link reaches the system's handler: a mailto: address with its
// addresses and only the fields to, subject, body, cc and bcc (others, such as attach, can make a
// mail program attach a file); a tel: address with a plain number. Nothing for anything else.
std::optional<QUrl> addressForSystemHandler(const QUrl &link);
