#include "webengine/PopUps.h"

#include "webengine/CloseGuard.h"
#include "webengine/EnginePage.h"
#include "webengine/parts/PopUpWindow.h"
#include "webengine/parts/ScreenSharing.h"

#include <QWebEngineNewWindowRequest>

PopUps::PopUps(QWebEngineProfile *profile, const QUrl &service, UserActivity *activity,
               KeptZoom *zoom, SitePermissionAnswers *permissions, SignIns *signIns, QWidget *owner)
    : QObject(owner)
    , profile(profile)
    , service(service)
    , activity(activity)
    , zoom(zoom)
    , permissions(permissions)
    , signIns(signIns)
    , owner(owner)
{
}

void PopUps::open(EnginePage *opener, QWebEngineNewWindowRequest &request)
{
    auto *page = new EnginePage(profile, service, activity, permissions, signIns, nullptr);
    // Its window has no bar that could tell a share of the screen.
    page->screenSharing()->refuseEveryRequest();
    auto *popUp =
        new PopUpWindow(page, page->dialogLoop(), zoom, permissions, request.requestedUrl(),
                        opener->url(), request.requestedGeometry().size(), owner);
    connect(page, &EnginePage::madeByKnown, popUp,
            [popUp, page] { popUp->setMadeBy(page->madeBy()); });
    // Its close box asks its page; its page's own window.close() (not an agreement to a close
    // being asked) closes it at once.
    auto *guard = new CloseGuard([page] { return QList<EnginePage *>{page}; }, popUp, popUp);
    connect(page, &QWebEnginePage::windowCloseRequested, popUp, [this, guard, popUp] {
        if (guard->isAsking() || (ownerAsking && ownerAsking()))
            return;
        guard->closeWithoutAsking();
        popUp->closeAfterDialogs();
    });
    // A page that asks whether to leave it is shown while it asks.
    connect(page, &EnginePage::leaveQuestionComing, popUp, [popUp] {
        popUp->show();
        popUp->raise();
        popUp->activateWindow();
    });
    page->openNewWindow(request, opener->url());
    pages.removeAll(nullptr);
    pages.append(page);
    windows.removeAll(nullptr);
    windows.append(popUp);
    popUp->show();
}

void PopUps::closeAll()
{
    for (const QPointer<PopUpWindow> &window : std::as_const(windows)) {
        if (!window)
            continue;
        if (auto *guard = window->findChild<CloseGuard *>())
            guard->closeWithoutAsking();
        window->closeAfterDialogs();
    }
}

QList<EnginePage *> PopUps::pagesTopDown() const
{
    QList<EnginePage *> open;
    for (auto page = pages.crbegin(); page != pages.crend(); ++page)
        if (*page)
            open.append(*page);
    return open;
}
