/*
 * Sorts addresses by scheme to decide what a page's navigation or new window may do. The functions
 * share no state: a HandToSystem decision does not filter the link, which addressForSystemHandler
 * does separately and may still answer with nothing.
 */
#include "webengine/NavigationPolicy.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace {

bool isWebAddress(const QUrl &url)
{
    // QUrl stores schemes in lower case, so a plain comparison is enough; an address without a
    // scheme matches none.
    static const QStringList schemes{"https", "http", "about", "data", "blob"};
    return schemes.contains(url.scheme());
}

} // namespace

NavigationDecision navigationDecision(const NavigationFacts &facts)
{
    if (isWebAddress(facts.target))
        return NavigationDecision::LoadHere;
    const QString scheme = facts.target.scheme();
    if (facts.mainFrame && facts.linkClicked && (scheme == "mailto" || scheme == "tel"))
        return NavigationDecision::HandToSystem;
    return NavigationDecision::Refuse;
}

NavigationDecision newWindowDecision(const QUrl &target, bool userInitiated)
{
    return userInitiated && isWebAddress(target) ? NavigationDecision::LoadHere
                                                 : NavigationDecision::Refuse;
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
    static const QStringList kept{"subject", "body", "cc", "bcc"};
    const QUrlQuery query(link);
    QUrlQuery cleaned;
    // Keys are decoded and lower-cased only for the comparison, so an encoded spelling of "attach"
    // is dropped too: subject=Hi&attach=x becomes subject=Hi.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyEncoded))
        if (kept.contains(QUrl::fromPercentEncoding(key.toUtf8()).toLower()))
            cleaned.addQueryItem(key, value);
    QUrl address(link);
    address.setFragment(QString());
    // A null query removes the "?" as well, where an empty one would keep it.
    address.setQuery(cleaned.isEmpty() ? QString() : cleaned.query(QUrl::FullyEncoded),
                     QUrl::StrictMode);
    return address;
}
