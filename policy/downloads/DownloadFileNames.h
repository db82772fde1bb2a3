#pragma once

#include <QSet>
#include <QString>
#include <QtGlobal>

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
// The longest path Windows opens for a program that has not taken on long paths (MAX_PATH,
// its closing null left out).
inline constexpr int longestWindowsPath = 259;

// How long a download's name may be: in UTF-16 code units and in the bytes of its UTF-8 form.
struct DownloadNameLimit {
    int units = longestDownloadFileName;
    int bytes = longestDownloadFileNameBytes;
};

// Whose rules a folder's paths follow.
enum class PathRules { Posix, Windows };
#ifdef Q_OS_WIN
inline constexpr PathRules platformPathRules = PathRules::Windows;
#else
inline constexpr PathRules platformPathRules = PathRules::Posix;
#endif

// The limit for a name in `folder` (a path as Qt writes it): the longest name, and under the
// Windows rules one that leaves the whole path of the engine's file ("FOLDER/NAME.crdownload")
// within the longest Windows path. At least one code unit: a folder that leaves no room fails
// its downloads.
DownloadNameLimit downloadNameLimitIn(const QString &folder, PathRules rules);

// The suggested name reduced to a safe file name of its own: no folders, no characters a file
// system rejects, no characters that change how a name reads (bidi controls, zero-width
// characters), no Windows device names, and no longer than the longest name, its extension
// kept.
QString safeDownloadFileName(const QString &suggested, DownloadNameLimit limit = {});

// `name`, or "name (N).ext" with the first N that is free of the names `taken` (those that
// stand in the folder, and those of downloads still coming in), compared without case as the
// file systems of Windows and macOS do. Empty when no number up to the most is free. A
// numbered name is cut to stay within `limit`.
std::optional<QString> freeDownloadFileName(const QString &name, const QSet<QString> &taken,
                                            DownloadNameLimit limit = {});
