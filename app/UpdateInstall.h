#pragma once

#include <QByteArray>
#include <QString>
#include <QVersionNumber>

// Whether the program installs its updates itself: on Windows, from the installer the signed
// feed names. Elsewhere the system's package manager does, and the notice only leads to the
// download page.
#ifdef Q_OS_WIN
inline constexpr bool programInstallsUpdates = true;
#else
inline constexpr bool programInstallsUpdates = false;
#endif

// Where the program keeps the checked installer (its cache) and the record of it (its state).
QString keptInstallerFolder();
QString keptInstallerRecord();

// Starts the checked installer `file` on its own, as the program ends: on Windows silently, with
// the rights it asks for (UAC), told to start the program again once it is done (/RESTART). A
// program where there is no installer of Windows' (the tests' stand-in). False where it could
// not be started.
bool startInstaller(const QString &file);

// Keeps the record of the checked installer (`statePath`, the program's state): the version it
// installs and its SHA-256, for the start that runs it (AutomaticUpdates) or that removes it
// once it is of no more use.
bool keepCheckedInstaller(const QString &statePath, const QVersionNumber &version,
                          const QByteArray &sha256);
// At the start: whether the kept installer `file` (the one place the program keeps it) runs
// now, as decideKeptInstaller says, read again and checked against its record; one that is of
// no more use (installed, older, changed) is removed with its record.
bool runsKeptInstaller(const QString &statePath, const QString &file,
                       const QVersionNumber &ownVersion, bool automaticUpdates);
