#include "webengine/parts/ViewDownloads.h"

#include "webengine/parts/DownloadPanel.h"
#include "webengine/parts/DownloadSaver.h"

#include <QApplication>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

ViewDownloads::ViewDownloads(QWebEngineView *view, QWebEngineProfile *profile, DownloadSaver *saver,
                             std::function<bool(QWebEnginePage *)> isOwnPage)
    : QObject(view)
    , view(view)
    , isOwnPage(std::move(isOwnPage))
{
    connect(saver, &DownloadSaver::saving, this, &ViewDownloads::handleSaving);
    connect(profile, &QWebEngineProfile::downloadRequested, this, &ViewDownloads::handleRequested);
}

// The page is noted while the download is asked for: a window that only downloads may be gone
// by the time the saver lets the file through.
void ViewDownloads::handleRequested(QWebEngineDownloadRequest *download)
{
    if (!isOwnPage(download->page()))
        return;
    ownDownloads.insert(download->id());
    Q_EMIT requestedBy(download->page());
}

bool ViewDownloads::hasFocus() const
{
    return panel && panel->isAncestorOf(QApplication::focusWidget());
}

void ViewDownloads::handleSaving(QWebEngineDownloadRequest *download, const QString &file)
{
    if (!ownDownloads.contains(download->id()) && !isOwnPage(download->page()))
        return;
    if (!panel)
        panel = new DownloadPanel(view);
    panel->add(download, file);
}
