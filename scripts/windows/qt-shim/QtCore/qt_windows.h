// Stand-in for Qt's Windows header, which Debian's Qt 6.8 packages leave out: windows.h for
// Windows 10, without its min and max macros, as Qt includes it.
#ifndef QT_WINDOWS_H
#define QT_WINDOWS_H
#ifndef WINVER
#define WINVER 0x0A00
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif
