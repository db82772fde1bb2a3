#include "webengine/LoadNotification.h"

namespace {

std::optional<LoadNotification> failedLoadNotification(QWebEngineLoadingInfo::ErrorDomain domain)
{
    switch (domain) {
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        // An HTTP error status with the server's own page: the document is shown, so it is a
        // finished load of the main document.
        return LoadNotification::LoadStop;
    case QWebEngineLoadingInfo::NoErrorDomain:
    case QWebEngineLoadingInfo::InternalErrorDomain:
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::CertificateErrorDomain:
    case QWebEngineLoadingInfo::HttpErrorDomain:
    case QWebEngineLoadingInfo::FtpErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return LoadNotification::LoadError;
    }
    return std::nullopt;
}

} // namespace

std::optional<LoadNotification> loadNotificationFor(QWebEngineLoadingInfo::LoadStatus status,
                                                    QWebEngineLoadingInfo::ErrorDomain domain)
{
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return LoadNotification::None;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return LoadNotification::LoadStop;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // Error -3 (aborted): window.stop(), a 204 answer, a download. The history may or may
        // not have moved, so the flag is refreshed from it rather than forced to false, which
        // would hide a back button that the history still allows.
        return LoadNotification::LoadStop;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        return failedLoadNotification(domain);
    }
    return std::nullopt;
}
