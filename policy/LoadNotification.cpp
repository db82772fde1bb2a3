#include "policy/LoadNotification.h"

#include <QtGlobal>

LoadNotification loadNotificationFor(LoadStatus status, LoadErrorDomain domain)
{
    switch (status) {
    case LoadStatus::Started:
        return LoadNotification::None;
    case LoadStatus::Succeeded:
        return LoadNotification::LoadStop;
    case LoadStatus::Stopped:
        // Error -3 (aborted): window.stop(), a 204 answer, a download. The history may or may
        // not have moved, so the flag is refreshed from it rather than forced to false, which
        // would hide a back button that the history still allows.
        return LoadNotification::LoadStop;
    case LoadStatus::Failed:
        // An HTTP error status with the server's own page: the document is shown, so it is a
        // finished load of the main document.
        return domain == LoadErrorDomain::HttpStatusCode ? LoadNotification::LoadStop
                                                         : LoadNotification::LoadError;
    }
    return LoadNotification::LoadError;
}

int withinDocumentSteps(bool documentLoading, HistoryPosition reported, HistoryPosition now)
{
    if (documentLoading || now == reported)
        return 0;
    return qMax(1, qAbs(now.index - reported.index));
}
