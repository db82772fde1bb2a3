/*
 * Turns the name a site suggests into the name a download gets on disk, in two steps. The first
 * works on the text alone and yields a single, non-empty path part. The second takes such a name
 * and numbers it until neither the folder nor the set of taken names has it.
 */
#include "webengine/DownloadFileNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString safeDownloadFileName(const QString &suggested)
{
    // The last part of any path, whichever separator it uses.
    QString name = suggested.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    static const QRegularExpression forbidden(QStringLiteral("[\\x00-\\x1f<>:\"|?*\\x7f]"));
    // This comes before the trimming, since removing a character can expose a dot at either end:
    // "a.?" becomes "a." and then "a".
    name.remove(forbidden);
    // Windows drops trailing dots and spaces; a leading dot would hide the file.
    while (!name.isEmpty() && (name.front() == u'.' || name.front() == u' '))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'.' || name.back() == u' '))
        name.chop(1);
    if (name.isEmpty())
        return QStringLiteral("download");
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot counts, so "con.tar.gz" becomes "_con.tar.gz".
    if (device.match(name.section(u'.', 0, 0)).hasMatch())
        name.prepend(u'_');
    return name.left(200);
}

QString freeDownloadFileName(const QString &folder, const QString &name, const QSet<QString> &taken)
{
    const QDir directory(folder);
    const auto isFree = [&](const QString &candidate) {
        return !taken.contains(candidate) && !QFileInfo::exists(directory.filePath(candidate));
    };
    if (isFree(name))
        return name;
    // Splitting at the first dot keeps double extensions whole: "a.tar.gz" becomes "a (1).tar.gz".
    const qsizetype dot = name.indexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = 1;; ++number) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(extension);
        if (isFree(candidate))
            return candidate;
    }
}
