#include "policy/downloads/DownloadTargets.h"

#include "policy/downloads/DownloadFileNames.h"
#include "policy/downloads/ProgramFiles.h"

std::optional<DownloadTarget> downloadTargetFor(const QString &suggested, quint32 id,
                                                const QSet<QString> &taken,
                                                AutomaticDownloads::Decision several,
                                                DownloadNameLimit limit)
{
    if (several == AutomaticDownloads::Decision::Refuse)
        return std::nullopt;
    const std::optional<QString> name =
        freeDownloadFileName(safeDownloadFileName(suggested, limit), taken, limit);
    if (!name)
        return std::nullopt;
    DownloadTarget target{*name, {}, DownloadTarget::Question::None, isExecutableFileName(*name)};
    if (several == AutomaticDownloads::Decision::Ask)
        target.question = DownloadTarget::Question::SeveralFiles;
    else if (target.program)
        target.question = DownloadTarget::Question::KeepProgram;
    if (target.question == DownloadTarget::Question::None)
        return target;
    const std::optional<QString> partial = freeDownloadFileName(
        QStringLiteral("Unconfirmed %1.crdownload").arg(id), taken | QSet<QString>{*name}, limit);
    if (!partial)
        return std::nullopt;
    target.partialName = *partial;
    return target;
}
