/*
 * Records a page's main-frame method and a bounded list of its frame navigations, which
 * requesterOf searches by address.
 */
#include "webengine/PageRequests.h"

void PageRequests::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const auto type = info.resourceType();
    if (type == QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
        lastMethod = info.requestMethod();
    if (type != QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
        type != QWebEngineUrlRequestInfo::ResourceTypeSubFrame)
        return;
    navigations.append({info.requestUrl(), info.initiator()});
    // The 33rd entry pushes out the oldest.
    if (navigations.size() > rememberedNavigations)
        navigations.removeFirst();
}

QUrl PageRequests::requesterOf(const QUrl &address) const
{
    // Searched from the newest, so an address requested twice gives its latest requester.
    for (auto navigation = navigations.crbegin(); navigation != navigations.crend(); ++navigation)
        if (navigation->first == address)
            return navigation->second;
    return QUrl();
}
