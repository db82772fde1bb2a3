/*
 * Remembers the user's yes or no for each origin and permission, and turns a page's request into
 * allow, deny or ask. Reading, keeping and forgetting an answer all go through siteKey, so a
 * page's full address and its bare origin reach the same entry. answerFor decides from what is
 * kept, permissionQuestion words the question where nothing settles it, and toJson and fromJson
 * carry the answers from one run to the next.
 */
#include "policy/SitePermissions.h"

#include <QJsonValue>

#include <algorithm>
#include <utility>

namespace {

// These names are the keys in the kept JSON. Renaming one makes fromJson pass over the answers
// stored under the old name, and a permission without a row here is neither written nor read back.
constexpr std::pair<SitePermission, const char *> names[] = {
    {SitePermission::Notifications, "notifications"},
    {SitePermission::Camera, "camera"},
    {SitePermission::Microphone, "microphone"},
};

// The site's key: its origin, as the engine hands it over and as the question names it.
std::optional<QString> siteKey(const QUrl &origin)
{
    // An address without a host, such as about:blank, has no key: nothing is kept for it and a
    // lookup finds no answer.
    if (origin.host().isEmpty())
        return std::nullopt;
    // Scheme, host and port stay, so example.com on port 8443 has answers apart from those of
    // example.com on the default port.
    return origin
        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                  QUrl::RemoveUserInfo)
        .toString();
}

bool isSecure(const QUrl &origin)
{
    return origin.scheme() == QLatin1String("https");
}

} // namespace

std::optional<bool> SitePermissions::kept(const QUrl &origin, SitePermission permission) const
{
    const auto key = siteKey(origin);
    if (!key)
        return std::nullopt;
    const auto site = answers.constFind(*key);
    // No answer is not the same as a refusal: nullopt leads answerFor to ask, a kept false to
    // deny.
    if (site == answers.constEnd() || !site->contains(permission))
        return std::nullopt;
    return site->value(permission);
}

void SitePermissions::keep(const QUrl &origin, SitePermission permission, bool allowed)
{
    // The first answer for a site creates its entry; a later one for the same permission replaces
    // the earlier.
    if (const auto key = siteKey(origin))
        answers[*key].insert(permission, allowed);
}

void SitePermissions::forget(const QUrl &origin, SitePermission permission)
{
    const auto key = siteKey(origin);
    if (!key)
        return;
    const auto site = answers.find(*key);
    if (site == answers.end())
        return;
    site->remove(permission);
    // A site whose last answer is gone leaves the hash, so that toJson writes no empty object for
    // it.
    if (site->isEmpty())
        answers.erase(site);
}

QList<SitePermissions::KeptAnswer> SitePermissions::all() const
{
    QList<KeptAnswer> kept;
    for (auto site = answers.cbegin(); site != answers.cend(); ++site)
        for (auto answer = site->cbegin(); answer != site->cend(); ++answer)
            kept.append({QUrl(site.key()), answer.key(), answer.value()});
    return kept;
}

QJsonObject SitePermissions::toJson() const
{
    QJsonObject sites;
    for (auto site = answers.cbegin(); site != answers.cend(); ++site) {
        QJsonObject kept;
        for (const auto &[permission, name] : names)
            if (site->contains(permission))
                kept.insert(QLatin1String(name), site->value(permission));
        sites.insert(site.key(), kept);
    }
    return sites;
}

SitePermissions SitePermissions::fromJson(const QJsonObject &kept)
{
    SitePermissions permissions;
    for (auto site = kept.constBegin(); site != kept.constEnd(); ++site) {
        const QUrl origin(site.key());
        // The key must survive the round trip unchanged. One with a trailing slash would come back
        // without it, and keep would then file its answers under another site's key.
        if (siteKey(origin) != site.key())
            continue; // no origin as the program writes them
        const QJsonObject answers = site.value().toObject();
        for (const auto &[permission, name] : names) {
            const QJsonValue answer = answers.value(QLatin1String(name));
            if (answer.isBool())
                permissions.keep(origin, permission, answer.toBool());
        }
    }
    return permissions;
}

PermissionAnswer answerFor(const SitePermissions &permissions, const QUrl &origin,
                           const QList<SitePermission> &needed)
{
    if (needed.isEmpty() || !isSecure(origin))
        return PermissionAnswer::Deny;
    bool allKept = true;
    for (SitePermission permission : needed) {
        const std::optional<bool> kept = permissions.kept(origin, permission);
        // This holds only for a kept refusal, as an empty optional does not equal false. With the
        // camera allowed and the microphone unanswered the loop ends in Ask; with the microphone
        // refused it ends here.
        if (kept == false)
            return PermissionAnswer::Deny;
        allKept = allKept && kept.has_value();
    }
    return allKept ? PermissionAnswer::Allow : PermissionAnswer::Ask;
}

QString permissionQuestion(const QString &asker, const QList<SitePermission> &needed)
{
    const bool camera = needed.contains(SitePermission::Camera);
    const bool microphone = needed.contains(SitePermission::Microphone);
    QString what;
    if (needed.contains(SitePermission::Notifications))
        what = QStringLiteral("show notifications");
    else if (camera && microphone)
        what = QStringLiteral("use your camera and microphone");
    else if (camera)
        what = QStringLiteral("use your camera");
    else
        what = QStringLiteral("use your microphone");
    // Both texts go in with one call, so that a "%2" within the asker's name is not taken for a
    // placeholder.
    return QStringLiteral("%1 wants to %2").arg(asker, what);
}
