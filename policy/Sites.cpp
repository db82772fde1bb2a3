#include "policy/Sites.h"

#include <QRegularExpression>

#include <libpsl.h>

namespace {

// The list compiled into libpsl, or where the library was built without one, the system's
// copy. Made once, read only after.
const psl_ctx_t *publicSuffixList()
{
    static const psl_ctx_t *const list = [] {
        const psl_ctx_t *builtIn = psl_builtin();
        return builtIn ? builtIn : psl_latest(nullptr);
    }();
    return list;
}

} // namespace

QString siteOf(const QString &host)
{
    const QByteArray lower = host.toLower().toUtf8();
    if (lower.isEmpty())
        return {};
    // An IP address is a site of its own: the list would take its last parts for a suffix.
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    if (host.contains(u':') || ipv4.match(host).hasMatch())
        return QString::fromUtf8(lower);
    const psl_ctx_t *list = publicSuffixList();
    const char *registrable = list ? psl_registrable_domain(list, lower.constData()) : nullptr;
    return QString::fromUtf8(registrable ? registrable : lower.constData());
}

bool isSameSite(const QUrl &one, const QUrl &other)
{
    const QString site = siteOf(one.host());
    return !site.isEmpty() && site == siteOf(other.host());
}
