#pragma once

#include <QString>

// Whether a file of this name runs as a program when opened (exe, msi, bat, ps1, js, lnk, jar,
// desktop, sh, AppImage and the like): such a download is saved only once the user agrees, and
// is never opened from the program.
bool isExecutableFileName(const QString &name);
