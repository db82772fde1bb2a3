/*
 * Gets the program's arguments and its folder from the system or argv, with no application object
 * needed.
 */
#include "app/ProgramArguments.h"

#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QtCore/qt_windows.h>

#include <shellapi.h>

#include <iterator>
#endif

QStringList programArguments(int argc, char *argv[])
{
    QStringList arguments;
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    // Starts at 1 to skip the program's name: a count of 3 gives two arguments.
    for (int i = 1; i < count; ++i)
        arguments.append(QString::fromWCharArray(wide[i]));
    LocalFree(wide);
#else
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
#endif
    return arguments;
}

QString programFolder()
{
#ifdef Q_OS_WIN
    wchar_t path[32768];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    return QFileInfo(QString::fromWCharArray(path, int(length))).absolutePath();
#else
    // Resolves the link to the real executable, so a start through a symbolic link still gives the
    // executable's own folder.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
#endif
}
