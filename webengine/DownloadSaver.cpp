#include "webengine/DownloadSaver.h"

#include "screen/AsyncErrors.h"
#include "webengine/DownloadFileNames.h"

#include <QDir>
#include <QWebEngineDownloadRequest>

DownloadSaver::DownloadSaver(const QString &folder, QObject *parent)
    : QObject(parent)
    , folder(folder)
{
}

void DownloadSaver::handleDownloadRequested(QWebEngineDownloadRequest *download)
{
    if (!QDir().mkpath(folder)) {
        download->cancel();
        return;
    }
    const std::optional<QString> free = freeDownloadFileName(
        folder, safeDownloadFileName(download->suggestedFileName()), inProgress);
    if (!free) {
        qCWarning(tarnwellLog, "No free name for a download in the Downloads folder");
        download->cancel();
        return;
    }
    const QString name = *free;
    inProgress.insert(name);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, name] { inProgress.remove(name); });
    download->setDownloadDirectory(folder);
    download->setDownloadFileName(name);
    download->accept();
}
