#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the program asks the user about for a site; every other permission a page asks for
// is refused at once.
enum class SitePermission { Notifications, Camera, Microphone };

enum class PermissionAnswer { Allow, Deny, Ask };

// The user's answers per site (its origin: scheme, host and port), kept between runs.
class SitePermissions {
public:
    struct KeptAnswer {
        QUrl origin;
        SitePermission permission;
        bool allowed;
    };

    std::optional<bool> kept(const QUrl &origin, SitePermission permission) const;
    void keep(const QUrl &origin, SitePermission permission, bool allowed);
    // The site asks again next time.
    void forget(const QUrl &origin, SitePermission permission);
    // Every answer kept, for every site.
    QList<KeptAnswer> all() const;

    // As kept between runs: {"https://example.com": {"notifications": true, ...}, ...}. Read
    // back, what is no such answer (a damaged or foreign value) is left out.
    QJsonObject toJson() const;
    static SitePermissions fromJson(const QJsonObject &kept);

private:
    QHash<QString, QHash<SitePermission, bool>> answers;
};

// A request that needs `needed` (none: a permission the program never gives): refused where
// nothing is needed or any part is kept refused, given where every part is kept given, asked
// otherwise. Only secure origins are asked or given anything, as browsers do.
PermissionAnswer answerFor(const SitePermissions &permissions, const QUrl &origin,
                           const QList<SitePermission> &needed);

// "localhost wants to show notifications", "... to use your camera and microphone".
QString permissionQuestion(const QString &asker, const QList<SitePermission> &needed);
