/*
 * Keeps proxy credentials in a hash and works out the name a proxy's question shows; a second
 * answer for the same key replaces the first.
 */
#include "webengine/parts/ProxySignIns.h"

namespace {
// Host names ignore case, so only the host is lowered; realms differing in case stay apart.
QString keyOf(const QString &proxyHost, const QString &realm)
{
    return proxyHost.toLower() + u' ' + realm;
}
} // namespace

ProxySignIns::ProxySignIns(QObject *parent)
    : QObject(parent)
{
}

void ProxySignIns::remember(const QString &proxyHost, const QString &realm, Credentials credentials)
{
    given.insert(keyOf(proxyHost, realm), std::move(credentials));
}

std::optional<ProxySignIns::Credentials> ProxySignIns::forProxy(const QString &proxyHost,
                                                                const QString &realm) const
{
    const auto found = given.constFind(keyOf(proxyHost, realm));
    if (found == given.constEnd())
        return std::nullopt;
    return *found;
}

QString ProxySignIns::nameOf(const QString &proxyHost) const
{
    QStringList named;
    // Cuts at the last colon: "proxy.lan:8080" compares as "proxy.lan". An entry without a colon
    // gives an empty host.
    for (const QString &server : knownServers)
        if (server.section(u':', 0, -2).compare(proxyHost, Qt::CaseInsensitive) == 0)
            named << server;
    // Two ports on one host leave the asker unclear, so the bare host is returned.
    named.removeDuplicates();
    return named.size() == 1 ? named.constFirst() : proxyHost;
}
