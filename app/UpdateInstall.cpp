#include "app/UpdateInstall.h"

#include "core/Logging.h"

#include <QDir>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>

// ShellExecuteEx, not CreateProcess: the installer asks for the administrator's rights in its
// manifest, which only the shell's start puts to the user.
bool startInstaller(const QString &file)
{
    const std::wstring path = QDir::toNativeSeparators(file).toStdWString();
    const std::wstring arguments = L"/S /RESTART";
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = path.c_str();
    info.lpParameters = arguments.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info))
        return true;
    qCWarning(tarnwellLog) << "The installer could not be started:" << file << GetLastError();
    return false;
}

#else
#include <QProcess>

bool startInstaller(const QString &file)
{
    if (QProcess::startDetached(file, {}))
        return true;
    qCWarning(tarnwellLog) << "The installer could not be started:" << file;
    return false;
}

#endif
