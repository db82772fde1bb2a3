/*
 * Reads one folder, without its subfolders, into a set; a folder that does not exist gives an
 * empty one.
 */
#include "webengine/parts/DownloadFolder.h"

#include <QDir>

QSet<QString> namesInFolder(const QString &folder)
{
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    return {entries.cbegin(), entries.cend()};
}
