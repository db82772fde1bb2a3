#include "policy/downloads/DownloadFailures.h"

#include <QCoreApplication>

std::optional<QString> downloadFailureReason(int interruptReason)
{
    switch (DownloadInterruption(interruptReason)) {
    case DownloadInterruption::ServerUnreachable:
        return QCoreApplication::translate("DownloadPanel", "the server could not be reached");
    case DownloadInterruption::ServerContentLengthMismatch:
        return QCoreApplication::translate("DownloadPanel",
                                           "the download broke off before the file was complete");
    case DownloadInterruption::ServerCrossOriginRedirect:
        return QCoreApplication::translate("DownloadPanel",
                                           "the server sent the download elsewhere");
    }
    return std::nullopt;
}
