#include "webengine/parts/SiteZoom.h"

#include "policy/Sites.h"

#include <QWebEngineView>

SiteZoom::SiteZoom(QWebEngineView *view)
    : QObject(view)
    , view(view)
{
}

void SiteZoom::follow(const QUrl &address)
{
    const double factor = levels.factorFor(siteOf(address.host()));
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
    levels.setFactor(siteOf(view->url().host()), factor);
    view->setZoomFactor(factor);
}
