#include "app/LoginStartEntry.h"

#include "core/Logging.h"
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
    return readRunCommand(runKey().value(productName()).toString());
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

} // namespace

LoginStart LoginStartEntry::read() const
{
    QFile entry(autostartPath());
    if (!entry.open(QIODevice::ReadOnly))
        return {};
    return readAutostartEntry(entry.read(64 * 1024));
}

bool LoginStartEntry::write(const LoginStart &start) const
{
    const QString path = autostartPath();
    if (!start.on)
        return !QFile::exists(path) || QFile::remove(path);
    const std::optional<QByteArray> text =
        autostartEntry(QCoreApplication::applicationFilePath(), start.hidden);
    if (!text) {
        qCWarning(tarnwellLog) << "No autostart entry can start"
                               << QCoreApplication::applicationFilePath();
        return false;
    }
    QSaveFile entry(path);
    return QDir().mkpath(QFileInfo(path).path()) && entry.open(QIODevice::WriteOnly) &&
           entry.write(*text) == text->size() && entry.commit();
}

#endif
