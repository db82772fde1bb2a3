#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files the program is pointed at from outside and reads whole: the administrator's policies, a
// proxy's configuration script on disk. Only a regular file of a sound size is read; a FIFO, a
// device (a link to /dev/zero) or a file larger than the limit is not opened for reading at all,
// so that the program neither waits forever nor grows without end.
inline constexpr qint64 outsideFileLimit = 1024 * 1024;

// Why the file at `path` is not to be read, in words for the log ("is not a regular file", "is
// larger than 1 MiB"); empty where it may be read, and where it does not exist.
QString outsideFileProblem(const QString &path);

// The file's bytes; none where it does not exist or may not be read (`problem` then says why,
// and stays empty where the file is simply missing).
std::optional<QByteArray> readOutsideFile(const QString &path, QString *problem);

// Why a file that decides for every user (the administrator's policies) is not to be believed:
// it, or a folder above it, may be changed by someone other than root and the running user
// (owned by another, or writable by others or by a group not root's or the user's own; a folder
// with the sticky bit only where the file is owned by root or the user). Empty where it is sound.
// POSIX only: elsewhere empty.
QString foreignWritableProblem(const QString &path);

// Why a folder the program puts the user's files in (the administrator's downloads folder, which
// may stand in a folder all users share) is not the user's: owned by another than root and the
// user, or writable by others or by a group not root's or the user's own. Empty where it is the
// user's. POSIX only.
QString foreignFolderProblem(const QString &folder);
