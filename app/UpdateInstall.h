#pragma once

#include <QString>

// Whether the program installs its updates itself: on Windows, from the installer the signed
// feed names. Elsewhere the system's package manager does, and the notice only leads to the
// download page.
#ifdef Q_OS_WIN
inline constexpr bool programInstallsUpdates = true;
#else
inline constexpr bool programInstallsUpdates = false;
#endif

// Starts the checked installer `file` on its own, as the program ends: on Windows silently, with
// the rights it asks for (UAC), told to start the program again once it is done (/RESTART). A
// program where there is no installer of Windows' (the tests' stand-in). False where it could
// not be started.
bool startInstaller(const QString &file);
