#pragma once

#include "policy/downloads/AutomaticDownloads.h"
#include "policy/downloads/DownloadFileNames.h"

#include <QSet>
#include <QString>

#include <optional>

// Where a new download goes and what the user is asked before it has its own name. While a
// question waits, the file comes in under a partial name that runs nothing ("Unconfirmed
// 7.crdownload", as browsers do).
struct DownloadTarget {
    enum class Question {
        None,         // saved under its own name at once
        KeepProgram,  // a program: kept only once the user says so
        SeveralFiles, // another download no user action started: the site may or may not
    };
    QString name;        // its own name in the folder
    QString partialName; // while a question waits, the name it comes in under; else empty
    Question question = Question::None;
    bool program = false; // runs when opened: asked about (KeepProgram) before it is kept
};

// The download `id` that its site calls `suggested`, cleaned to a safe name and numbered where
// the name is among `taken` (the folder's names and those of the downloads under way);
// `several`: what AutomaticDownloads decided for it; `limit`: how long a name may be in its
// folder. None where it is not to be saved (refused, or no name is free).
std::optional<DownloadTarget> downloadTargetFor(const QString &suggested, quint32 id,
                                                const QSet<QString> &taken,
                                                AutomaticDownloads::Decision several,
                                                DownloadNameLimit limit = {});
