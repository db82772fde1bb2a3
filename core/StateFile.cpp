#include "core/StateFile.h"

#include "core/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The program's own state is small; anything larger is not its file.
constexpr qint64 largestState = 1024 * 1024;

} // namespace

QString StateFile::pathFor(const QString &name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name);
}

StateFile::StateFile(QString path)
    : path(std::move(path))
{
}

QJsonObject StateFile::read() const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    if (file.size() > largestState) {
        qCWarning(tarnwellLog, "Kept state %s is too large; the defaults apply",
                  qPrintable(QFileInfo(path).fileName()));
        return {};
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(tarnwellLog, "Kept state %s is damaged; the defaults apply",
                  qPrintable(QFileInfo(path).fileName()));
        return {};
    }
    return document.object();
}

bool StateFile::write(const QJsonObject &state) const
{
    QDir().mkpath(QFileInfo(path).absolutePath()); // where it cannot be made, the open fails
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(state).toJson(QJsonDocument::Compact));
    return file.commit();
}
