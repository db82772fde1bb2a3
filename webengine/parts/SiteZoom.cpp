/*
 * Zoom is kept by site, not by page: a user's step is stored under the shown address's site and
 * applied to the view, and follow() brings the stored factor back when the address changes.
 */
#include "webengine/parts/SiteZoom.h"

#include "policy/Sites.h"
#include "policy/ZoomLevels.h"
#include "webengine/parts/KeptZoom.h"

#include <QWebEngineView>

SiteZoom::SiteZoom(QWebEngineView *view, KeptZoom *kept)
    : QObject(view)
    , view(view)
    , kept(kept)
{
}

void SiteZoom::follow(const QUrl &address)
{
    const double factor = kept->factorFor(siteOf(address.host()));
    // Factors are doubles, so near-equal ones count as the same.
    if (!qFuzzyCompare(view->zoomFactor(), factor))
        view->setZoomFactor(factor);
}

void SiteZoom::zoomIn()
{
    setForShownSite(ZoomLevels::stepIn(view->zoomFactor()));
}

void SiteZoom::zoomOut()
{
    setForShownSite(ZoomLevels::stepOut(view->zoomFactor()));
}

void SiteZoom::reset()
{
    setForShownSite(1.0);
}

void SiteZoom::setForShownSite(double factor)
{
    kept->setFactor(siteOf(view->url().host()), factor);
    view->setZoomFactor(factor);
}
