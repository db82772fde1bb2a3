#pragma once

#include <QStringList>

// The environment variables through which Qt WebEngine would take switches from outside the
// program: Chromium's flags, a debugging port, another engine process, other resources,
// locales or dictionaries, a sandbox turned off. The program takes none of them from its
// environment, except the sandbox switch where the effective user is root: the engine starts
// as root only with its sandbox off.
QStringList engineVariablesToDrop(bool effectiveUserIsRoot);
