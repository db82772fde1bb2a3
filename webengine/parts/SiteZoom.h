#pragma once

#include "policy/ZoomLevels.h"

#include <QObject>

class QUrl;
class QWebEngineView;

// The zoom of a web view kept per site for the run, in the steps browsers use: each site shows
// at the zoom the user last gave it (Ctrl+plus, Ctrl+minus, Ctrl+0, Ctrl+wheel).
class SiteZoom : public QObject {
    Q_OBJECT

public:
    explicit SiteZoom(QWebEngineView *view);

    // The view shows `address` (another page, or the shown one moved): its site's zoom applies.
    void follow(const QUrl &address);
    void zoomIn();
    void zoomOut();
    void reset();

private:
    void setForShownSite(double factor);

    QWebEngineView *view;
    ZoomLevels levels;
};
