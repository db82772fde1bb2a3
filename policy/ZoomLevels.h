#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>

// The zoom of pages in the steps browsers use, from 25 to 500 per cent, kept per site: a site
// the user zoomed shows at that zoom each time it is shown again, in this run and the next.
class ZoomLevels {
public:
    static constexpr double smallest = 0.25;
    static constexpr double largest = 5.0;

    // The next step above or below `factor` (a factor between steps goes to the nearest step in
    // that direction); the end of the range stays where it is.
    static double stepIn(double factor);
    static double stepOut(double factor);

    double factorFor(const QString &site) const { return factors.value(site, 1.0); }
    void setFactor(const QString &site, double factor);

    // As kept between runs: {"sites": {"example.com": 1.25, ...}}. Read back, what is no zoom
    // within the range (a damaged or foreign value) is left out.
    QJsonObject toJson() const;
    static ZoomLevels fromJson(const QJsonObject &kept);

private:
    QHash<QString, double> factors; // only sites not at 100 per cent
};
