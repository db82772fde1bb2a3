/*
 * Translates the web engine's load status and error domain into the program's own enums, one value
 * to one value, so that code using the results can do without the engine's types.
 */
#include "webengine/EngineLoadReport.h"

std::optional<LoadStatus> loadStatusOf(QWebEngineLoadingInfo::LoadStatus status)
{
    switch (status) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        return LoadStatus::Started;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        return LoadStatus::Succeeded;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return LoadStatus::Stopped;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        return LoadStatus::Failed;
    }
    // Reached only by a value that none of the cases names. With no default label, a compiler that
    // checks enum switches can point out a case still to be added.
    return std::nullopt;
}

std::optional<LoadErrorDomain> loadErrorDomainOf(QWebEngineLoadingInfo::ErrorDomain domain)
{
    switch (domain) {
    case QWebEngineLoadingInfo::NoErrorDomain:
        return LoadErrorDomain::None;
    case QWebEngineLoadingInfo::InternalErrorDomain:
        return LoadErrorDomain::Internal;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        return LoadErrorDomain::Connection;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        return LoadErrorDomain::Certificate;
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return LoadErrorDomain::Http;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        return LoadErrorDomain::HttpStatusCode;
    case QWebEngineLoadingInfo::FtpErrorDomain:
        return LoadErrorDomain::Ftp;
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return LoadErrorDomain::Dns;
    }
    // Kept apart from LoadErrorDomain::None, which says that there was no error; an empty result
    // says that the domain is unknown here.
    return std::nullopt;
}
