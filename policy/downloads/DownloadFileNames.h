#pragma once

#include <QSet>
#include <QString>

#include <optional>

// The names downloads are saved under, decided without the engine.

// The suffix of the file the engine writes a download into before it has its name
// ("report.pdf.crdownload").
inline constexpr char engineDownloadSuffix[] = ".crdownload";
// The longest name a download gets, extension included: in UTF-16 code units, and in the
// bytes of its UTF-8 form, within the 255 bytes of Linux file systems with room for the
// engine's suffix.
inline constexpr int longestDownloadFileName = 200;
inline constexpr int longestDownloadFileNameBytes = 255 - int(sizeof(engineDownloadSuffix) - 1);
// How many numbered names ("name (N).ext") are tried before a download is given up.
inline constexpr int mostNumberedDownloadNames = 999;

// The suggested name reduced to a safe file name of its own: no folders, no characters a file
// system rejects, no characters that change how a name reads (bidi controls, zero-width
// characters), no Windows device names, and no longer than the longest name, its extension
// kept.
QString safeDownloadFileName(const QString &suggested);

// `name` in `folder`, or "name (N).ext" with the first N that is free of `taken` too, compared
// without case as the file systems of Windows and macOS do. Empty when no number up to the
// most is free.
std::optional<QString> freeDownloadFileName(const QString &folder, const QString &name,
                                            const QSet<QString> &taken = {});
// The same among the names `taken` alone (a folder's and others').
std::optional<QString> freeDownloadFileNameAmong(const QString &name, const QSet<QString> &taken);
// The names that stand in `folder`.
QSet<QString> downloadFolderNames(const QString &folder);
