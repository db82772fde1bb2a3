#include "webengine/parts/KeptZoom.h"

#include "core/Logging.h"

KeptZoom::KeptZoom(QString path)
    : file(std::move(path))
    , levels(ZoomLevels::fromJson(file.read()))
{
}

void KeptZoom::setFactor(const QString &site, double factor)
{
    const double before = levels.factorFor(site);
    levels.setFactor(site, factor);
    if (levels.factorFor(site) != before && !file.write(levels.toJson()))
        qCWarning(tarnwellLog, "The zoom could not be kept for the next run");
}

void KeptZoom::forgetAll()
{
    levels = ZoomLevels();
    file.write(levels.toJson());
}
