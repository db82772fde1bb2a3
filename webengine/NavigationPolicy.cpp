#include "webengine/NavigationPolicy.h"

#include <QStringList>

namespace {

bool isWebAddress(const QUrl &url)
{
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
