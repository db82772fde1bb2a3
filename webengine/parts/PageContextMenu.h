#pragma once

#include <QObject>

class QMenu;
class QPoint;
class QWebEngineView;
class SitePermissionAnswers;

// The context menu of one web view, the main window's and a pop-up window's alike: the engine's
// standard menu without the entries that open developer tools or the page's source, "Add to
// dictionary" after the spelling suggestions, and what the user answered the shown page's site
// (notifications, camera, microphone), to change.
class PageContextMenu : public QObject {
    Q_OBJECT

public:
    // Takes over the context menu of `view`; `permissions`: the sites' kept answers.
    PageContextMenu(QWebEngineView *view, SitePermissionAnswers *permissions);

    // The menu for the engine's last context-menu request, deleted once it closes.
    QMenu *create();

private:
    void handleRequested(const QPoint &position);
    void addSiteAnswers(QMenu &menu);

    QWebEngineView *view;
    SitePermissionAnswers *permissions;
};
