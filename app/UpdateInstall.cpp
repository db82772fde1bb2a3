#include "app/UpdateInstall.h"

#include "core/Logging.h"
#include "core/StateFile.h"
#include "policy/UpdateFeed.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <QtCore/qt_windows.h>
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

QString keptInstallerFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/update");
}

QString keptInstallerRecord()
{
    return StateFile::pathFor(QStringLiteral("update-installer.json"));
}

bool keepCheckedInstaller(const QString &statePath, const QVersionNumber &version,
                          const QByteArray &sha256)
{
    return StateFile(statePath).write(
        {{QStringLiteral("version"), version.toString()},
         {QStringLiteral("sha256"), QString::fromLatin1(sha256.toHex())}});
}

bool runsKeptInstaller(const QString &statePath, const QString &file,
                       const QVersionNumber &ownVersion, bool automaticUpdates)
{
    const StateFile state(statePath);
    const QJsonObject kept = state.read();
    if (kept.isEmpty() && !QFile::exists(file))
        return false;
    QFile installer(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const bool stillTheCheckedFile =
        installer.open(QIODevice::ReadOnly) && hash.addData(&installer) &&
        hash.result().toHex() == kept.value(u"sha256").toString().toLatin1();
    installer.close();
    switch (decideKeptInstaller(updateVersionFrom(kept.value(u"version").toString()), ownVersion,
                                stillTheCheckedFile, automaticUpdates)) {
    case KeptInstaller::Run:
        return true;
    case KeptInstaller::Keep:
        return false;
    case KeptInstaller::Discard:
        break;
    }
    QFile::remove(file);
    state.write({});
    return false;
}
