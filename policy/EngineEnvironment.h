#pragma once

#include <QStringList>

// The most the switches of one source (a policy, the desktop's proxy) may take: the engine hands
// its switches to every process it starts, on Windows' command line of 32767 characters and in
// one environment string of at most 128 KiB on Linux; past that no renderer starts.
inline constexpr qsizetype engineSwitchesLimit = 8 * 1024;

// The environment variables through which Qt WebEngine would take switches from outside the
// program: Chromium's flags, a debugging port, another engine process, other resources,
// locales or dictionaries, a sandbox turned off. The program takes none of them from its
// environment, except the sandbox switch where the effective user is root: the engine starts
// as root only with its sandbox off.
QStringList engineVariablesToDrop(bool effectiveUserIsRoot);
