/*
 * Reads and writes the entry that starts the program at sign-in: a value under the Run key on
 * Windows, a desktop file in the autostart folder elsewhere. Reading and writing both hand on the
 * running program's own path. Outside Windows, both look at the entry's place first and leave it
 * alone where it is a link or no regular file.
 */
#include "app/LoginStartEntry.h"

#include "core/Logging.h"
#include "core/OutsideFile.h"
#include "core/ProductName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <QSettings>

namespace {

QSettings runKey()
{
    return QSettings(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
        QSettings::NativeFormat);
}

} // namespace

LoginStart LoginStartEntry::read() const
{
    // Qt gives the path with forward slashes; it is turned into the backslash form that write()
    // stores.
    return readRunCommand(runKey().value(productName()).toString(),
                          QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
}

bool LoginStartEntry::write(const LoginStart &start) const
{
    QSettings key = runKey();
    if (start.on)
        key.setValue(productName(),
                     runCommand(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()),
                                start.hidden));
    else
        key.remove(productName());
    // QSettings may hold changes back, so they are flushed before status() is asked whether they
    // failed.
    key.sync();
    return key.status() == QSettings::NoError;
}

#else
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString autostartPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/%1.desktop").arg(desktopEntryName());
}

// Why the program does not write at the entry's place: a link (the write would replace the file
// it leads to, and turning the start off would leave that file lost) or anything but a regular
// file; empty where it may.
QString entryPlaceProblem(const QString &path)
{
    const QFileInfo place(path);
    // Asked before exists(), which follows links: a link to a missing file would otherwise pass as
    // a free place.
    if (place.isSymLink())
        return QStringLiteral("is a link");
    if (place.exists() && !place.isFile())
        return QStringLiteral("is not a regular file");
    return {};
}

} // namespace

LoginStart LoginStartEntry::read() const
{
    const QString path = autostartPath();
    QString problem = entryPlaceProblem(path);
    if (!problem.isEmpty())
        return {};
    const std::optional<QByteArray> entry = readOutsideFile(path, &problem);
    return entry ? readAutostartEntry(*entry, QCoreApplication::applicationFilePath())
                 : LoginStart{};
}

bool LoginStartEntry::write(const LoginStart &start) const
{
    const QString path = autostartPath();
    if (const QString problem = entryPlaceProblem(path); !problem.isEmpty()) {
        qCWarning(tarnwellLog).noquote()
            << QStringLiteral("The autostart entry %1 %2; left as it is").arg(path, problem);
        return false;
    }
    // An entry that is already gone counts as success, so turning the start off twice returns true
    // both times.
    if (!start.on)
        return !QFile::exists(path) || QFile::remove(path);
    const std::optional<QByteArray> text =
        autostartEntry(QCoreApplication::applicationFilePath(), start.hidden);
    if (!text) {
        qCWarning(tarnwellLog) << "No autostart entry can start"
                               << QCoreApplication::applicationFilePath();
        return false;
    }
    // The text goes to a temporary file that replaces the entry only at commit(), so a failed
    // write leaves the old entry whole. The folder is made first, as opening fails without it.
    QSaveFile entry(path);
    return QDir().mkpath(QFileInfo(path).path()) && entry.open(QIODevice::WriteOnly) &&
           entry.write(*text) == text->size() && entry.commit();
}

#endif
