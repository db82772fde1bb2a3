#include "policy/PageStackPolicy.h"

PageStackStep pageStackStep(PageStackEvent event, const PageStackFacts &facts)
{
    const bool opened = facts.depth > 1; // the shown page was opened by another
    switch (event) {
    case PageStackEvent::BackPressed:
        if (facts.shownCanGoBackInItself)
            return PageStackStep::StepBackInHistory;
        return opened ? PageStackStep::AskToClose : PageStackStep::Nothing;
    case PageStackEvent::PageAskedToClose:
        // The first page ignores window.close(), as a browser's first tab does.
        return opened ? PageStackStep::ReturnToOpener : PageStackStep::Nothing;
    case PageStackEvent::OnlyDownloaded:
        // A new window that was only the way to a download leaves the user where they were.
        return opened && !facts.shownHasShownADocument ? PageStackStep::ReturnToOpener
                                                       : PageStackStep::Nothing;
    case PageStackEvent::NewPageOpened:
        return facts.depth >= pageStackBound ? PageStackStep::PushDroppingOldest
                                             : PageStackStep::Push;
    }
    return PageStackStep::Nothing;
}

bool pageStackCanGoBack(const PageStackFacts &facts)
{
    return pageStackStep(PageStackEvent::BackPressed, facts) != PageStackStep::Nothing;
}
