#pragma once

#include "policy/SitePermissions.h"

#include <QObject>

class QUrl;
class QWebEnginePage;
class QWebEngineProfile;
class SitePermissionAnswers;

// Tells the engine the sites' kept answers, from the start and as they change, so that a page
// reads them as it loads: Notification.permission and the camera's and microphone's state say
// "granted" or "denied" where the user answered, and "default" again once an answer is
// forgotten. Only the program asks and answers: the engine keeps what it is told for the run
// alone.
// WORKAROUND(Qt < 6.8, as guarded; seen on 6.4; goes with Qt 6.4):
// Qt 6.4 keeps the state per profile but is told it through a page:
// notifications through a blank one of this part's own, which needs no engine side; a device takes
// only a yes, which it cannot take back, and only through a page that runs (EnginePage tells it).
class EnginePermissionState : public QObject {
    Q_OBJECT

public:
    EnginePermissionState(QWebEngineProfile *profile, SitePermissionAnswers *answers,
                          QObject *parent = nullptr);

private:
    void tell(const QUrl &origin, SitePermission permission);

    QWebEngineProfile *profile;
    SitePermissionAnswers *answers;
    QWebEnginePage *teller = nullptr;
};
