#include "policy/downloads/ProgramFiles.h"

#include <QStringList>

bool isExecutableFileName(const QString &name)
{
    static const QStringList executable{
        "exe", "msi", "msix",    "msixbundle", "appx", "appxbundle", "bat",        "cmd",
        "com", "scr", "pif",     "ps1",        "psm1", "vbs",        "vbe",        "js",
        "jse", "wsf", "wsh",     "hta",        "lnk",  "url",        "reg",        "cpl",
        "msc", "jar", "desktop", "sh",         "run",  "appimage",   "application"};
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && executable.contains(name.mid(dot + 1).toLower());
}
