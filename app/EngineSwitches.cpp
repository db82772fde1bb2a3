/*
 * Adds switches to the space-separated list in one environment variable, and removes that variable
 * again.
 */
#include "app/EngineSwitches.h"

#include <QtGlobal>

namespace {
const char engineSwitchesVariable[] = "QTWEBENGINE_CHROMIUM_FLAGS";
} // namespace

void addEngineSwitches(const QStringList &switches)
{
    if (switches.isEmpty())
        return;
    // What earlier calls added is kept in front.
    QStringList all = qEnvironmentVariable(engineSwitchesVariable).split(u' ', Qt::SkipEmptyParts);
    all << switches;
    qputenv(engineSwitchesVariable, all.join(u' ').toLocal8Bit());
}

void forgetEngineSwitches()
{
    qunsetenv(engineSwitchesVariable);
}
