#include "policy/ServiceLinks.h"

#include <QRegularExpression>

namespace {

// The longest link taken, in bytes as the command line gives it.
constexpr qsizetype longestLink = 2048;

// Control characters (C0, DEL, C1) and formatting ones: the bidirectional marks and
// overrides, zero-width characters, the byte order mark.
bool hasHiddenCharacters(const QString &text)
{
    for (QChar character : text) {
        const QChar::Category category = character.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

bool isOnOrigin(const QUrl &address, const QUrl &service)
{
    return address.isValid() && address.scheme() == QLatin1String("https") &&
           address.userInfo().isEmpty() && address.host() == service.host() &&
           address.port(443) == service.port(443);
}

// tarnwell://PATH?QUERY#FRAGMENT as the address on the service's origin. What stands where a
// host would is the path's first segment, so it may hold no user info and no port.
std::optional<QUrl> addressOfServiceLink(const QString &link, const QUrl &service)
{
    const QString prefix = serviceLinkScheme + QLatin1String("://");
    if (!link.startsWith(prefix, Qt::CaseInsensitive))
        return std::nullopt;
    const QString rest = link.mid(prefix.size());
    const qsizetype firstSegmentEnd = rest.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    const QString firstSegment = rest.left(firstSegmentEnd);
    if (firstSegment.contains(QLatin1Char('@')) || firstSegment.contains(QLatin1Char(':')))
        return std::nullopt;
    const QString origin = service
                               .adjusted(QUrl::RemovePath | QUrl::RemoveQuery |
                                         QUrl::RemoveFragment | QUrl::RemoveUserInfo)
                               .toString();
    return QUrl(origin + QLatin1Char('/') + rest);
}

} // namespace

std::optional<QUrl> serviceLinkAddress(const QStringList &arguments, const QUrl &service)
{
    if (arguments.size() != 1)
        return std::nullopt;
    const QString &link = arguments.constFirst();
    if (link.startsWith(QLatin1Char('-')) || link.toUtf8().size() > longestLink ||
        hasHiddenCharacters(link) || hasHiddenCharacters(QUrl::fromPercentEncoding(link.toUtf8())))
        return std::nullopt;
    // A service link, else an address as it is: either only on the service's origin.
    const QUrl address = addressOfServiceLink(link, service).value_or(QUrl(link));
    if (!isOnOrigin(address, service))
        return std::nullopt;
    return address;
}
