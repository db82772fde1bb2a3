#pragma once

#include <QString>

// The product's name: the window's caption, the bar's title, the folders the profile is kept in.
inline QString productName()
{
    return QStringLiteral("Tarnwell");
}

// The name of the program's desktop entry (tarnwell.desktop), which ties its windows, its
// notifications and its launcher entry to the installed program.
inline QString desktopEntryName()
{
    return QStringLiteral("tarnwell");
}
