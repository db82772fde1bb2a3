#include "policy/ZoomLevels.h"

#include <QJsonValue>

#include <array>

namespace {

// Chromium's preset zoom levels.
constexpr std::array steps{ZoomLevels::smallest,
                           1.0 / 3,
                           0.5,
                           2.0 / 3,
                           0.75,
                           0.8,
                           0.9,
                           1.0,
                           1.1,
                           1.25,
                           1.5,
                           1.75,
                           2.0,
                           2.5,
                           3.0,
                           4.0,
                           ZoomLevels::largest};
// Factors this close count as equal: the engine hands back what it was given, rounded.
constexpr double tolerance = 0.001;

} // namespace

double ZoomLevels::stepIn(double factor)
{
    for (double step : steps)
        if (step > factor + tolerance)
            return step;
    return steps.back();
}

double ZoomLevels::stepOut(double factor)
{
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        if (*step < factor - tolerance)
            return *step;
    return steps.front();
}

void ZoomLevels::setFactor(const QString &site, double factor)
{
    if (qAbs(factor - 1.0) < tolerance)
        factors.remove(site);
    else
        factors.insert(site, factor);
}

QJsonObject ZoomLevels::toJson() const
{
    QJsonObject sites;
    for (auto factor = factors.cbegin(); factor != factors.cend(); ++factor)
        sites.insert(factor.key(), factor.value());
    return QJsonObject{{QStringLiteral("sites"), sites}};
}

ZoomLevels ZoomLevels::fromJson(const QJsonObject &kept)
{
    ZoomLevels levels;
    const QJsonObject sites = kept.value(QStringLiteral("sites")).toObject();
    for (auto site = sites.constBegin(); site != sites.constEnd(); ++site) {
        const double factor = site.value().toDouble(0.0);
        if (!site.key().isEmpty() && factor >= smallest && factor <= largest)
            levels.setFactor(site.key(), factor);
    }
    return levels;
}
