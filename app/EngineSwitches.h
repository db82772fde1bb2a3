#pragma once

#include <QStringList>

// The engine takes its Chromium switches from its environment when it starts. The program
// dropped what its own environment held (engineVariablesToDrop), so what is there is its own:
// the scene graph's and the administrator's policies'. Before the engine starts (the first
// profile).
void addEngineSwitches(const QStringList &switches);

// Once the engine has started: the programs started from here (a browser for a link) do not
// inherit the engine's switches.
void forgetEngineSwitches();
