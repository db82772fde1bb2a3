#include "webengine/PopUps.h"

#include "webengine/EnginePage.h"
#include "webengine/parts/PopUpWindow.h"

#include <QWebEngineNewWindowRequest>

PopUps::PopUps(QWebEngineProfile *profile, const QUrl &service, UserActivity *activity,
               KeptZoom *zoom, SitePermissionAnswers *permissions, QWidget *owner)
    : QObject(owner)
    , profile(profile)
    , service(service)
    , activity(activity)
    , zoom(zoom)
    , permissions(permissions)
    , owner(owner)
{
}

void PopUps::open(EnginePage *opener, QWebEngineNewWindowRequest &request)
{
    auto *page = new EnginePage(profile, service, activity, permissions, nullptr);
    auto *popUp =
        new PopUpWindow(page, page->dialogLoop(), zoom, permissions, request.requestedUrl(),
                        opener->url(), request.requestedGeometry().size(), owner);
    connect(page, &EnginePage::madeByKnown, popUp,
            [popUp, page] { popUp->setMadeBy(page->madeBy()); });
    page->openNewWindow(request, opener->url());
    pages.removeAll(nullptr);
    pages.append(page);
    popUp->show();
}
