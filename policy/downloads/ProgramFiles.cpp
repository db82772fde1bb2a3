#include "policy/downloads/ProgramFiles.h"

#include <QStringList>

bool isExecutableFileName(const QString &name)
{
    // What Windows runs, installs, mounts or opens as a program or its settings; what a Linux
    // desktop installs or runs.
    static const QStringList executable =
        QStringLiteral("exe msi msix msixbundle appx appxbundle msp bat cmd com scr pif "
                       "ps1 psm1 psd1 ps1xml vbs vbe js jse wsf wsh wsc hta chm lnk url scf "
                       "reg inf cpl msc xll jar application appref-ms settingcontent-ms "
                       "library-ms search-ms iso img vhd vhdx "
                       "desktop sh run appimage deb rpm flatpakref")
            .split(u' ');
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot >= 0 && executable.contains(name.mid(dot + 1).toLower());
}
