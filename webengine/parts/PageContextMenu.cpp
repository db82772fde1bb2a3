#include "webengine/parts/PageContextMenu.h"

#include "policy/Askers.h"
#include "webengine/parts/ShownPdf.h"
#include "webengine/parts/SitePermissionAnswers.h"
#include "webengine/parts/Spelling.h"

#include <QMenu>
#include <QWebEngineView>

#include <utility>

PageContextMenu::PageContextMenu(QWebEngineView *view, SitePermissionAnswers *permissions)
    : QObject(view)
    , view(view)
    , permissions(permissions)
{
    // The view hands the engine's request over as a signal, with the request kept for the menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &PageContextMenu::handleRequested);
}

QMenu *PageContextMenu::create()
{
    QMenu *menu = view->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->removeAction(view->pageAction(QWebEnginePage::InspectElement));
    menu->removeAction(view->pageAction(QWebEnginePage::ViewSource));
    Spelling::addDictionaryEntry(*menu, *view);
    addSiteAnswers(*menu);
    return menu;
}

// A PDF in the engine's viewer gets "Save PDF" too, which Qt 6.4's viewer lacks.
void PageContextMenu::handleRequested(const QPoint &position)
{
    ShownPdf::ask(view, this, [this, position](bool pdf) {
        QMenu *menu = create();
        if (pdf) {
            menu->addSeparator();
            connect(menu->addAction(tr("Save PDF")), &QAction::triggered, view,
                    [view = view] { view->page()->download(view->url()); });
        }
        menu->popup(view->mapToGlobal(position));
    });
}

// What the user answered the shown page's site, to change.
void PageContextMenu::addSiteAnswers(QMenu &menu)
{
    const QUrl origin =
        view->url().adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const std::pair<SitePermission, QString> answers[] = {
        {SitePermission::Notifications, tr("Allow notifications from %1")},
        {SitePermission::Camera, tr("Allow %1 to use your camera")},
        {SitePermission::Microphone, tr("Allow %1 to use your microphone")},
    };
    bool separated = false;
    for (const auto &[kind, text] : answers) {
        const SitePermission permission = kind; // a name a lambda can take
        const std::optional<bool> kept = permissions->kept(origin, permission);
        if (!kept)
            continue;
        if (!std::exchange(separated, true))
            menu.addSeparator();
        QAction *action = menu.addAction(text.arg(askerName(origin)));
        action->setCheckable(true);
        action->setChecked(*kept);
        connect(action, &QAction::toggled, this, [this, origin, permission](bool allowed) {
            permissions->change(origin, permission, allowed);
        });
    }
}
