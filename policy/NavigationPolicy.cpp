#include "policy/NavigationPolicy.h"

#include "policy/Sites.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace {

bool isHttp(const QUrl &url)
{
    return url.scheme() == "https" || url.scheme() == "http";
}

// Addresses of the web that are not pages of a site: fine in frames and for the engine's own
// use, never the shown page from a click.
bool isLocalWebAddress(const QUrl &url)
{
    static const QStringList schemes{"about", "data", "blob"};
    return schemes.contains(url.scheme());
}

// Mail and phone addresses, for the system's handler.
bool isForTheSystem(const QUrl &url)
{
    return url.scheme() == "mailto" || url.scheme() == "tel";
}

bool isOwnSite(const QUrl &target, const QUrl &service, const QUrl &currentPage)
{
    return isSameSite(target, service) || isSameSite(target, currentPage);
}

} // namespace

NavigationDecision navigationDecision(const NavigationFacts &facts)
{
    const bool clickAtTop = facts.mainFrame && facts.linkClicked;
    if (isHttp(facts.target)) {
        if (clickAtTop && !isOwnSite(facts.target, facts.service, facts.currentPage))
            return NavigationDecision::SystemBrowser;
        return NavigationDecision::LoadHere;
    }
    if (isLocalWebAddress(facts.target))
        return clickAtTop ? NavigationDecision::Refuse : NavigationDecision::LoadHere;
    if (clickAtTop && isForTheSystem(facts.target))
        return NavigationDecision::HandToSystem;
    return NavigationDecision::Refuse;
}

NavigationDecision newWindowDecision(const NewWindowFacts &facts)
{
    if (!facts.userInitiated)
        return NavigationDecision::Refuse;
    if (isForTheSystem(facts.target))
        return NavigationDecision::HandToSystem;
    const bool empty = facts.target.isEmpty() || isBlankPage(facts.target);
    if (!empty && !isHttp(facts.target))
        return NavigationDecision::Refuse;
    if (facts.popUp)
        return NavigationDecision::OpenPopUp;
    if (empty)
        return NavigationDecision::LoadHere;
    return isOwnSite(facts.target, facts.service, facts.opener) ? NavigationDecision::LoadHere
                                                                : NavigationDecision::SystemBrowser;
}

bool isBlankPage(const QUrl &address)
{
    return address.adjusted(QUrl::RemoveFragment) == QUrl(QStringLiteral("about:blank"));
}

std::optional<QUrl> addressForSystemHandler(const QUrl &link)
{
    if (link.scheme() == "tel") {
        static const QRegularExpression number(QStringLiteral("^\\+?[0-9 ()./-]{1,32}$"));
        if (!number.match(link.path()).hasMatch() || link.hasQuery() || link.hasFragment())
            return std::nullopt;
        return link;
    }
    if (link.scheme() != "mailto")
        return std::nullopt;
    static const QStringList kept{"to", "subject", "body", "cc", "bcc"};
    const QUrlQuery query(link);
    QUrlQuery cleaned;
    for (const auto &[key, value] : query.queryItems(QUrl::FullyEncoded))
        if (kept.contains(QUrl::fromPercentEncoding(key.toUtf8()).toLower()))
            cleaned.addQueryItem(key, value);
    QUrl address(link);
    address.setFragment(QString());
    address.setQuery(cleaned.isEmpty() ? QString() : cleaned.query(QUrl::FullyEncoded),
                     QUrl::StrictMode);
    return address;
}
