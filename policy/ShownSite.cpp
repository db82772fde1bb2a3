#include "policy/ShownSite.h"

#include "policy/Askers.h"
#include "policy/Sites.h"

namespace {

bool isHttp(const QUrl &url)
{
    return url.scheme() == "https" || url.scheme() == "http";
}

} // namespace

QUrl addressAnsweringFor(const QUrl &address, const QUrl &madeBy)
{
    if (isHttp(address))
        return address;
    if (address.scheme() == "blob") {
        const QUrl inner(address.path());
        if (isHttp(inner))
            return inner;
    }
    return madeBy;
}

QString foreignSiteName(const QUrl &shown, const QUrl &madeBy, const QUrl &service)
{
    const QUrl answering = addressAnsweringFor(shown, madeBy);
    if (!isHttp(answering) || isSameSite(answering, service))
        return QString();
    return askerName(answering);
}

int nearestServiceEntry(const QList<QUrl> &back, const QUrl &service)
{
    for (int index = 0; index < back.size(); ++index)
        if (isHttp(back.at(index)) && isSameSite(back.at(index), service))
            return index;
    return -1;
}
