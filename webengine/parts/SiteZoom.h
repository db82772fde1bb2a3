#pragma once

#include <QObject>

class KeptZoom;
class QUrl;
class QWebEngineView;

// The zoom of a web view per site, in the steps browsers use: each site shows at the zoom the
// user last gave it (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl+wheel) in any view, kept in `kept`.
class SiteZoom : public QObject {
    Q_OBJECT

public:
    SiteZoom(QWebEngineView *view, KeptZoom *kept);

    // The view shows `address` (another page, or the shown one moved): its site's zoom applies.
    void follow(const QUrl &address);
    void zoomIn();
    void zoomOut();
    void reset();

private:
    void setForShownSite(double factor);

    QWebEngineView *view;
    KeptZoom *kept;
};
