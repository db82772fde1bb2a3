#include "webengine/DownloadSaver.h"

#include "screen/AsyncErrors.h"
#include "webengine/DownloadFileNames.h"
#include "webengine/Sites.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>

DownloadSaver::DownloadSaver(const QString &folder, QObject *parent)
    : QObject(parent)
    , folder(folder)
{
}

void DownloadSaver::handleDownloadRequested(QWebEngineDownloadRequest *download)
{
    // A download the engine resumes after a break comes again with its id: it goes on into the
    // file it had, without asking again.
    if (const auto resumed = namesById.constFind(download->id()); resumed != namesById.cend()) {
        save(download, *resumed);
        return;
    }
    const QUrl from = download->page() ? download->page()->url() : download->url();
    if (!automatic.allow(siteOf(from.host()),
                         activity.actedWithin(AutomaticDownloads::userActionMs))) {
        qCDebug(tarnwellLog, "Refused another download that no user action started");
        download->cancel();
        return;
    }
    if (!QDir().mkpath(folder)) {
        download->cancel();
        return;
    }
    const std::optional<QString> free =
        freeDownloadFileName(folder, safeDownloadFileName(download->suggestedFileName()),
                             QSet<QString>(namesById.cbegin(), namesById.cend()));
    if (!free) {
        qCWarning(tarnwellLog, "No free name for a download in the Downloads folder");
        download->cancel();
        return;
    }
    const QString name = *free;
    if (isExecutableFileName(name) && !userKeepsExecutable(name, download->url())) {
        download->cancel();
        return;
    }
    save(download, name);
}

// Saves the download under `name` in the folder; the name stays taken until it has ended.
void DownloadSaver::save(QWebEngineDownloadRequest *download, const QString &name)
{
    namesById.insert(download->id(), name);
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, name, download] {
        namesById.remove(download->id());
#ifdef Q_OS_WIN
        // The mark of the web: the Internet zone and where the file came from.
        if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
            QFile zone(QDir(folder).filePath(name) + QStringLiteral(":Zone.Identifier"));
            if (zone.open(QIODevice::WriteOnly))
                zone.write("[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=" +
                           download->url().toString(QUrl::RemoveUserInfo).toUtf8() + "\r\n");
        }
#endif
    });
    download->setDownloadDirectory(folder);
    download->setDownloadFileName(name);
    download->accept();
}

// The engine wants the answer while the download is being offered, so the question waits in a
// dialog of its own.
bool DownloadSaver::userKeepsExecutable(const QString &name, const QUrl &from)
{
    QMessageBox question(QMessageBox::Warning, tr("Keep this file?"),
                         tr("%1 from %2 is a program. Opening it runs it on this computer. Keep "
                            "it only if you trust the site and expected the file.")
                             .arg(name, from.host()),
                         QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton *keep = question.addButton(tr("Keep"), QMessageBox::AcceptRole);
    question.setDefaultButton(question.addButton(tr("Discard"), QMessageBox::RejectRole));
    question.exec();
    return question.clickedButton() == keep;
}
