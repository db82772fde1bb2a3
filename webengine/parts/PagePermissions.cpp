/*
 * Carries each permission request of the engine to an answer and back. A request enters at
 * handleRequested, built in one of two forms by Qt version; a screen capture is first put to
 * capturesScreen, then sitePermissionsFor says which site answers the request needs. An empty list
 * is refused on the spot, the rest goes through ask to SitePermissionAnswers, whose callback tells
 * the engine yes or no. Before Qt 6.8, kept device answers are also handed to the engine at the
 * page's first load.
 */
#include "webengine/parts/PagePermissions.h"

#include "core/Logging.h"
#include "webengine/parts/SitePermissionAnswers.h"

#include <QWebEngineView>

// One table for both engines: the names the two types share, and under Qt 6.8 the ones it
// added. A type left out here is a warning of the build.
QList<SitePermission> sitePermissionsFor(EnginePermissionType type)
{
    switch (type) {
    case EnginePermissionType::Notifications:
        return {SitePermission::Notifications};
    case EnginePermissionType::MediaAudioCapture:
        return {SitePermission::Microphone};
    case EnginePermissionType::MediaVideoCapture:
        return {SitePermission::Camera};
    case EnginePermissionType::MediaAudioVideoCapture:
        // One request, two answers needed: both go to SitePermissionAnswers in a single call, and
        // the one bool that comes back decides for camera and microphone together.
        return {SitePermission::Camera, SitePermission::Microphone};
    // The screen captures stand here although some are granted: handleRequested lets the picked
    // one through before it looks here, so a capture that gets this far is refused.
    case EnginePermissionType::Geolocation:
    case EnginePermissionType::MouseLock:
    case EnginePermissionType::DesktopVideoCapture:
    case EnginePermissionType::DesktopAudioVideoCapture:
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    case EnginePermissionType::ClipboardReadWrite:
    case EnginePermissionType::LocalFontsAccess:
    case EnginePermissionType::Unsupported:
#endif
        return {};
    }
    // Reached only by a value that no case names, which is then refused as well. A default label
    // would do the same but silence the build's warning.
    return {};
}

PagePermissions::PagePermissions(QWebEnginePage *page, SitePermissionAnswers *answers,
                                 std::function<bool(const QUrl &origin)> capturesScreen)
    : QObject(page)
    , page(page)
    , answers(answers)
    , capturesScreen(std::move(capturesScreen))
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(page, &QWebEnginePage::permissionRequested, this, &PagePermissions::handleRequested);
#else
    connect(page, &QWebEnginePage::featurePermissionRequested, this,
            &PagePermissions::handleRequested);
    // Single shot: the connection goes after the first load, so later navigations don't tell the
    // answers again.
    connect(page, &QWebEnginePage::loadStarted, this, &PagePermissions::tellKeptDeviceAnswers,
            Qt::SingleShotConnection);
#endif
}

// The view is looked up at each request, and a page that has none at that moment asks with a null
// window.
void PagePermissions::ask(const QUrl &origin, const QList<SitePermission> &needed,
                          std::function<void(bool)> answer)
{
    QWebEngineView *view = QWebEngineView::forPage(page);
    answers->request(origin, needed, view ? view->window() : nullptr, page, std::move(answer));
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
void PagePermissions::handleRequested(QWebEnginePermission permission)
{
    const EnginePermissionType type = permission.permissionType();
    // Has to come before the table, which gives nothing for both capture types and so would refuse
    // the picked screen too. The type is tested first, so capturesScreen is only called for a
    // capture.
    if ((type == EnginePermissionType::DesktopVideoCapture ||
         type == EnginePermissionType::DesktopAudioVideoCapture) &&
        capturesScreen(permission.origin())) {
        permission.grant();
        return;
    }
    const QList<SitePermission> needed = sitePermissionsFor(type);
    if (needed.isEmpty()) {
        qCDebug(tarnwellLog, "Denied a permission request (%d)", int(permission.permissionType()));
        permission.deny();
        return;
    }
    ask(permission.origin(), needed, [permission](bool allowed) mutable {
        // The user may answer long after the request was made, when it no longer stands; the
        // answer is then dropped.
        if (!permission.isValid())
            return;
        if (allowed)
            permission.grant();
        else
            permission.deny();
    });
}
#else
void PagePermissions::handleRequested(const QUrl &origin, QWebEnginePage::Feature feature)
{
    if ((feature == EnginePermissionType::DesktopVideoCapture ||
         feature == EnginePermissionType::DesktopAudioVideoCapture) &&
        capturesScreen(origin)) {
        page->setFeaturePermission(origin, feature, QWebEnginePage::PermissionGrantedByUser);
        return;
    }
    const QList<SitePermission> needed = sitePermissionsFor(feature);
    // There is no request object here: the engine finds the request by origin and feature, so both
    // are copied for an answer that may come later. The refusal below uses the same path.
    const auto answer = [page = page, origin, feature](bool allowed) {
        page->setFeaturePermission(origin, feature,
                                   allowed ? QWebEnginePage::PermissionGrantedByUser
                                           : QWebEnginePage::PermissionDeniedByUser);
    };
    if (needed.isEmpty()) {
        qCDebug(tarnwellLog, "Denied a permission request (%d)", int(feature));
        answer(false);
        return;
    }
    ask(origin, needed, answer);
}

// WORKAROUND(Qt < 6.8, as guarded; seen on 6.4; goes with Qt 6.4):
// Qt 6.4 takes a device's kept yes only through a page whose engine side runs,
// and keeps it for the profile: the page tells it as its first load starts, before its document's
// scripts run.
void PagePermissions::tellKeptDeviceAnswers()
{
    // Only a yes for a device is told, one call for each kept answer: a camera allowed and a
    // microphone refused give a single grant, MediaVideoCapture. With notifications left out,
    // whatever is not Camera is told as the microphone, so a new SitePermission value needs its
    // own branch here.
    for (const SitePermissions::KeptAnswer &kept : answers->keptAnswers())
        if (kept.allowed && kept.permission != SitePermission::Notifications)
            page->setFeaturePermission(kept.origin,
                                       kept.permission == SitePermission::Camera
                                           ? QWebEnginePage::MediaVideoCapture
                                           : QWebEnginePage::MediaAudioCapture,
                                       QWebEnginePage::PermissionGrantedByUser);
}
#endif
