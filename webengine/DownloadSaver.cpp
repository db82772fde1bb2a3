#include "webengine/DownloadSaver.h"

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
    const QString name = freeDownloadFileName(
        folder, safeDownloadFileName(download->suggestedFileName()), inProgress);
    inProgress.insert(name);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, name] { inProgress.remove(name); });
    download->setDownloadDirectory(folder);
    download->setDownloadFileName(name);
    download->accept();
}
