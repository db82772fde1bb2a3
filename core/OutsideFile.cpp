#include "core/OutsideFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString tooLarge()
{
    return QStringLiteral("is larger than %1 KiB").arg(outsideFileLimit / 1024);
}

#ifdef Q_OS_UNIX
// Owned by root or by the user the program runs as.
bool ownedByRootOrUser(const struct stat &status)
{
    return status.st_uid == 0 || status.st_uid == geteuid();
}

// Writable by others, or by a group that is neither root's nor the user's own (a user's private
// group, as Ubuntu gives each user, is the user).
bool othersMayWrite(const struct stat &status)
{
    return (status.st_mode & S_IWOTH) ||
           ((status.st_mode & S_IWGRP) && status.st_gid != 0 && status.st_gid != getegid());
}

QString foreignWritableFolderProblem(QString folder)
{
    while (true) {
        struct stat above {};
        if (::stat(QFile::encodeName(folder).constData(), &above) != 0)
            return QStringLiteral("is in a folder that cannot be looked at (%1)").arg(folder);
        const bool othersMayReplace = othersMayWrite(above) && !(above.st_mode & S_ISVTX);
        if (!ownedByRootOrUser(above) || othersMayReplace)
            return QStringLiteral("is in a folder other users may change (%1)").arg(folder);
        if (QDir(folder).isRoot())
            return {};
        folder = QFileInfo(folder).path();
    }
}

#endif

} // namespace

QString outsideFileProblem(const QString &path)
{
    const QFileInfo info(path); // follows links: a link to /dev/zero is a device
    if (!info.exists())
        return {};
    if (!info.isFile())
        return QStringLiteral("is not a regular file");
    if (info.size() > outsideFileLimit)
        return tooLarge();
    return {};
}

std::optional<QByteArray> readOutsideFile(const QString &path, QString *problem)
{
    problem->clear();
#ifdef Q_OS_UNIX
    // Opened without waiting (a FIFO put in place after a look would block the open), then
    // checked on what was opened, then read to the limit and one byte more.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT)
            *problem = QStringLiteral("cannot be read (%1)").arg(qt_error_string(errno));
        return std::nullopt;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        *problem = QStringLiteral("is not a regular file");
        return std::nullopt;
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        *problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return std::nullopt;
    }
#else
    if (!QFileInfo::exists(path))
        return std::nullopt;
    *problem = outsideFileProblem(path);
    if (!problem->isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = QStringLiteral("cannot be read (%1)").arg(file.errorString());
        return std::nullopt;
    }
#endif
    QByteArray contents = file.read(outsideFileLimit + 1);
    if (contents.size() > outsideFileLimit) {
        *problem = tooLarge();
        return std::nullopt;
    }
    return contents;
}

QString foreignWritableProblem(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0)
        return {};
    if (!ownedByRootOrUser(file))
        return QStringLiteral("belongs to another user");
    if (othersMayWrite(file))
        return QStringLiteral("may be changed by other users");
    // Each folder above it, as named and as its links lead: whoever may write there may put
    // another file in its place.
    const QString named = QFileInfo(path).absolutePath();
    const QString reached = QFileInfo(QFileInfo(path).canonicalFilePath()).path();
    for (const QString &start : {named, reached}) {
        const QString problem = foreignWritableFolderProblem(start);
        if (!problem.isEmpty())
            return problem;
    }
    return {};
#else
    Q_UNUSED(path);
    return {};
#endif
}

QString foreignFolderProblem(const QString &folder)
{
#ifdef Q_OS_UNIX
    struct stat status {};
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return QStringLiteral("cannot be looked at");
    if (!ownedByRootOrUser(status))
        return QStringLiteral("belongs to another user");
    if (othersMayWrite(status))
        return QStringLiteral("may be changed by other users");
    return {};
#else
    Q_UNUSED(folder);
    return {};
#endif
}
