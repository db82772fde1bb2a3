#pragma once

#include "core/StateFile.h"
#include "policy/ZoomLevels.h"

// The zoom per site shared by every view of the program and kept in its state file: read at
// the start, written at each change, so that the next run shows each site at the zoom the user
// left it at.
class KeptZoom {
public:
    explicit KeptZoom(QString path);

    double factorFor(const QString &site) const { return levels.factorFor(site); }
    void setFactor(const QString &site, double factor);
    // Every site back at 100 per cent, in this run and the next.
    void forgetAll();

private:
    StateFile file;
    ZoomLevels levels;
};
