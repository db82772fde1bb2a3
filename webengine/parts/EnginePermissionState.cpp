#include "webengine/parts/EnginePermissionState.h"

#include "webengine/parts/SitePermissionAnswers.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif

EnginePermissionState::EnginePermissionState(QWebEngineProfile *profile,
                                             SitePermissionAnswers *answers, QObject *parent)
    : QObject(parent)
    , profile(profile)
    , answers(answers)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    profile->setPersistentPermissionsPolicy(
        QWebEngineProfile::PersistentPermissionsPolicy::StoreInMemory);
#else
    teller = new QWebEnginePage(profile, this);
#endif
    for (const SitePermissions::KeptAnswer &kept : answers->keptAnswers())
        tell(kept.origin, kept.permission);
    connect(answers, &SitePermissionAnswers::answerChanged, this, &EnginePermissionState::tell);
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)

void EnginePermissionState::tell(const QUrl &origin, SitePermission permission)
{
    using Type = QWebEnginePermission::PermissionType;
    const Type type = permission == SitePermission::Notifications ? Type::Notifications
                      : permission == SitePermission::Camera      ? Type::MediaVideoCapture
                                                                  : Type::MediaAudioCapture;
    QWebEnginePermission state = profile->queryPermission(origin, type);
    const std::optional<bool> kept = answers->kept(origin, permission);
    if (!kept)
        state.reset();
    else if (*kept)
        state.grant();
    else
        state.deny();
}

#else

void EnginePermissionState::tell(const QUrl &origin, SitePermission permission)
{
    if (permission != SitePermission::Notifications)
        return;
    const std::optional<bool> kept = answers->kept(origin, permission);
    teller->setFeaturePermission(origin, QWebEnginePage::Notifications,
                                 !kept ? QWebEnginePage::PermissionUnknown
                                 : *kept ? QWebEnginePage::PermissionGrantedByUser
                                         : QWebEnginePage::PermissionDeniedByUser);
}

#endif
