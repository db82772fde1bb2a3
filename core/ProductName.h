#pragma once

#include <QString>

// The product's name: the window's caption, the bar's title, the folders the profile is kept in.
inline QString productName()
{
    return QStringLiteral("Tarnwell");
}
