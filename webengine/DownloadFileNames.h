#pragma once

#include <QSet>
#include <QString>

// The names downloads are saved under, decided without the engine.

// The suggested name reduced to a safe file name of its own: no folders, no characters a file
// system rejects, no device names.
QString safeDownloadFileName(const QString &suggested);

// `name` in `folder`, or "name (N).ext" with the first N that is free of `taken` too.
QString freeDownloadFileName(const QString &folder, const QString &name,
                             const QSet<QString> &taken = {});
