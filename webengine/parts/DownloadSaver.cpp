#include "webengine/parts/DownloadSaver.h"

#include "webengine/parts/DownloadFolder.h"

#include "core/Logging.h"
#include "policy/ShownSite.h"
#include "policy/Sites.h"
#include "policy/UserActivity.h"
#include "policy/downloads/DownloadFileNames.h"
#include "policy/downloads/DownloadTargets.h"
#include "webengine/parts/DownloadQuestions.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

DownloadSaver::DownloadSaver(const QString &folder, const UserActivity *activity,
                             RequesterOf requesterOf, QuestionQueue *questions, QObject *parent)
    : QObject(parent)
    , folder(folder)
    , activity(activity)
    , questions(questions)
    , requesterOf(std::move(requesterOf))
{
}

// The window of the page that downloads; where it has none (a new window that only downloads),
// the window the user is in, never another question (which goes before this one is shown).
QWidget *DownloadSaver::questionWindowFor(QWebEngineDownloadRequest *download)
{
    if (QWebEngineView *view = download ? QWebEngineView::forPage(download->page()) : nullptr)
        return view->window();
    QWidget *active = QApplication::activeWindow();
    while (qobject_cast<QDialog *>(active) && active->parentWidget())
        active = active->parentWidget()->window();
    return active;
}

// The origin that asked for it where the engine told it; else the page it was asked for from,
// or where that shows none of its own (a new window that only downloads), the download's own
// address: a blob: address names its site.
QUrl DownloadSaver::requestedFrom(const QWebEngineDownloadRequest *download) const
{
    const QUrl requester = requesterOf ? requesterOf(download) : QUrl();
    if (requester.scheme() == u"https" || requester.scheme() == u"http")
        return requester;
    const QUrl page = download->page() ? download->page()->url() : QUrl();
    return addressAnsweringFor(page, addressAnsweringFor(download->url(), QUrl()));
}

QString DownloadSaver::pathOf(const QString &name) const
{
    return QDir(folder).filePath(name);
}

void DownloadSaver::handleDownloadRequested(QWebEngineDownloadRequest *download)
{
    // A download the engine resumes after a break comes again with its id: it goes on into the
    // file it had, without asking again.
    if (const auto resumed = targetsById.find(download->id()); resumed != targetsById.end()) {
        resumed->request = download;
        save(download);
        if (resumed->kept)
            Q_EMIT saving(download, pathOf(resumed->name));
        return;
    }
    const QUrl from = requestedFrom(download);
    const QString site = siteOf(from.host());
    const AutomaticDownloads::Decision decision =
        automatic.decide(site, activity->takeAction(AutomaticDownloads::userActionMs, takenAction));
    if (decision == AutomaticDownloads::Decision::Refuse) {
        qCDebug(tarnwellLog, "Refused another download that no user action started");
        download->cancel();
        return;
    }
    if (!QDir().mkpath(folder)) {
        download->cancel();
        return;
    }
    QSet<QString> taken = namesInFolder(folder);
    for (const Target &target : std::as_const(targetsById))
        taken << target.name << target.partialName;
    taken.remove(QString());
    const std::optional<DownloadTarget> decided =
        downloadTargetFor(download->suggestedFileName(), download->id(), taken, decision,
                          downloadNameLimitIn(folder, platformPathRules));
    if (!decided) {
        qCWarning(tarnwellLog, "No free name for a download in the Downloads folder");
        download->cancel();
        return;
    }
    const Target target{decided->name, decided->partialName, decided->program,
                        decided->question == DownloadTarget::Question::None, download};
    targetsById.insert(download->id(), target);
    save(download);
    switch (decided->question) {
    case DownloadTarget::Question::SeveralFiles:
        askAboutSeveral(site, from, download->id());
        return;
    case DownloadTarget::Question::KeepProgram:
        askToKeep(download);
        return;
    case DownloadTarget::Question::None:
        Q_EMIT saving(download, pathOf(target.name));
        return;
    }
}

// One question a site, for all its downloads that wait for it.
void DownloadSaver::askAboutSeveral(const QString &site, const QUrl &from, quint32 id)
{
    QList<quint32> &waiting = waitingForSite[site];
    waiting.append(id);
    if (waiting.size() > 1)
        return;
    DownloadQuestions::askAboutSeveral(
        questions, questionWindowFor(targetsById.value(id).request), from, this,
        [this, site](bool allow) { handleSeveralAnswered(site, allow); });
}

void DownloadSaver::handleSeveralAnswered(const QString &site, bool allow)
{
    automatic.answered(site, allow);
    for (const quint32 waitingId : waitingForSite.take(site)) {
        const auto target = targetsById.constFind(waitingId);
        if (target == targetsById.constEnd() || !target->request)
            continue; // broken off meanwhile
        if (!allow)
            discard(waitingId);
        else if (target->program)
            askToKeep(target->request);
        else
            keep(waitingId);
    }
}

// Saves the download into its file; its names stay taken until it has ended.
void DownloadSaver::save(QWebEngineDownloadRequest *download)
{
    const Target target = targetsById.value(download->id());
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download] { handleFinished(download); });
    download->setDownloadDirectory(folder);
    download->setDownloadFileName(target.kept ? target.name : target.partialName);
    download->accept();
}

void DownloadSaver::handleFinished(QWebEngineDownloadRequest *download)
{
    if (const auto discarded = discardedPartials.find(download->id());
        discarded != discardedPartials.end()) {
        QFile::remove(*discarded);
        discardedPartials.erase(discarded);
        return;
    }
    const auto target = targetsById.find(download->id());
    if (target == targetsById.end())
        return;
    if (download->state() != QWebEngineDownloadRequest::DownloadCompleted) {
        if (!target->partialName.isEmpty())
            QFile::remove(pathOf(target->partialName));
        targetsById.erase(target);
        return;
    }
    if (!target->kept)
        return; // the question is still open
    const Target done = *target;
    targetsById.erase(target);
    if (done.partialName.isEmpty())
        markAsFromTheWeb(download, done.name);
    else
        moveIntoPlace(download, done);
}

// The user's answer counts while the download and the program's saver are there.
void DownloadSaver::askToKeep(QWebEngineDownloadRequest *download)
{
    const quint32 id = download->id();
    const QUrl from = requestedFrom(download);
    DownloadQuestions::askToKeep(questions, questionWindowFor(download), targetsById.value(id).name,
                                 from, this, [this, id](bool keepIt) {
                                     const auto target = targetsById.constFind(id);
                                     if (target == targetsById.constEnd() || !target->request)
                                         return; // broken off meanwhile
                                     if (keepIt)
                                         keep(id);
                                     else
                                         discard(id);
                                 });
}

// The user said to keep a download that came in under its partial name.
void DownloadSaver::keep(quint32 id)
{
    const auto target = targetsById.find(id);
    QWebEngineDownloadRequest *download = target->request;
    target->kept = true;
    const Target kept = *target;
    if (download->state() == QWebEngineDownloadRequest::DownloadCompleted) {
        targetsById.erase(target);
        moveIntoPlace(download, kept);
    }
    Q_EMIT saving(download, pathOf(kept.name));
}

// The engine may still be finishing the file when the user discards it (its last write, its
// rename to the partial name): whatever it leaves is removed once it has finished.
void DownloadSaver::discard(quint32 id)
{
    const auto target = targetsById.find(id);
    QWebEngineDownloadRequest *download = target->request;
    const QString partial = pathOf(target->partialName);
    targetsById.erase(target);
    if (!download->isFinished())
        discardedPartials.insert(id, partial);
    download->cancel();
    QFile::remove(partial);
}

void DownloadSaver::moveIntoPlace(QWebEngineDownloadRequest *download, const Target &target)
{
    QString name = target.name;
    if (QFileInfo::exists(pathOf(name))) // taken from outside meanwhile
        name = freeDownloadFileName(name, namesInFolder(folder),
                                    downloadNameLimitIn(folder, platformPathRules))
                   .value_or(QString());
    if (name.isEmpty() || !QFile::rename(pathOf(target.partialName), pathOf(name))) {
        qCWarning(tarnwellLog, "A kept download could not be given its name");
        return;
    }
    markAsFromTheWeb(download, name);
}

void DownloadSaver::markAsFromTheWeb(QWebEngineDownloadRequest *download, const QString &name)
{
#ifdef Q_OS_WIN
    // The mark of the web: the Internet zone and where the file came from.
    QFile zone(pathOf(name) + QStringLiteral(":Zone.Identifier"));
    if (zone.open(QIODevice::WriteOnly))
        zone.write("[ZoneTransfer]\r\nZoneId=3\r\nHostUrl=" +
                   download->url().toString(QUrl::RemoveUserInfo).toUtf8() + "\r\n");
#else
    Q_UNUSED(download)
    Q_UNUSED(name)
#endif
}
