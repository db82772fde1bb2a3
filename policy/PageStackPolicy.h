#pragma once

// The web view shows one page of a stack: the service's first page at the bottom, above it the
// pages it opened as new windows, each alive while the ones above it are, so that
// window.opener and its messages work. What a step back, a page's window.close(), a new page,
// or a new page that only downloaded leads to is decided here from plain facts. A page that
// goes is asked first, as a browser's tab is: its beforeunload handler may keep it, with the
// user's answer; its agreement comes as a close request, as after its own window.close().
enum class PageStackEvent {
    BackPressed,      // the screen's back action
    PageAskedToClose, // the shown page called window.close(), or agreed to close when asked
                      // (either way its beforeunload handler has been asked)
    OnlyDownloaded,   // the shown page's first navigation turned into a download
    NewPageOpened,    // the shown page opened a new window
};

struct PageStackFacts {
    int depth = 1;                       // pages in the stack, the shown one on top
    bool shownCanGoBackInItself = false; // the shown page's own history has an earlier entry
    bool shownHasShownADocument = false; // the shown page has shown anything but about:blank
};

enum class PageStackStep {
    Nothing,
    StepBackInHistory, // one entry back in the shown page's own history
    AskToClose,        // ask the shown page whether it may close (see PageAskedToClose)
    ReturnToOpener,    // close the shown page and show the one below it
    Push,              // show the new page on top
    PushDroppingOldest // show it on top, and ask the oldest page above the first to close, to
                       // stay within the bound (the first page is never dropped)
};

inline constexpr int pageStackBound = 20;

PageStackStep pageStackStep(PageStackEvent event, const PageStackFacts &facts);

// Whether the screen's back action can do anything: a step back in the shown page, or a
// return to the page that opened it.
bool pageStackCanGoBack(const PageStackFacts &facts);
