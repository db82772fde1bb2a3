#pragma once

#include "policy/downloads/AutomaticDownloads.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebEngineDownloadRequest>

#include <functional>
#include <optional>

class QUrl;
class QuestionQueue;
class QWidget;
class UserActivity;

// Saves every download into one folder (the user's Downloads) under the name the site suggests,
// cleaned to a plain file name; never over an existing file, never outside the folder. Each
// user action starts one download, and a site's first goes without one; for more, the user is
// asked whether the site may download several files ("Block" is the default), once a site. The
// site is the one that asked for the download: a frame's where a frame of another site did.
//
// A file that would run as a program is kept only after the user agrees, in a question that
// names the file and the site ("Discard" is the default). The engine must have its answer for
// the download at once, so while a question waits the file comes in under a name that runs nothing
// ("Unconfirmed 7.crdownload", as browsers do) and gets its own name only once kept; discarded,
// it is removed. On Windows a saved file carries the mark of the web (its Zone.Identifier), so
// that the system's own checks apply to it.
class DownloadSaver : public QObject {
    Q_OBJECT

public:
    // The origin that asked for a download, where the engine told it (a frame of another site
    // in the page); empty where it did not.
    using RequesterOf = std::function<QUrl(const QWebEngineDownloadRequest *)>;

    // `activity`: the user's input in the program's windows; `questions`: where its questions
    // wait for their turn.
    DownloadSaver(const QString &folder, const UserActivity *activity, RequesterOf requesterOf,
                  QuestionQueue *questions, QObject *parent = nullptr);

    void handleDownloadRequested(QWebEngineDownloadRequest *download);

Q_SIGNALS:
    // A download goes to `file` (its own name): at once, or for a program once the user kept it.
    void saving(QWebEngineDownloadRequest *download, const QString &file);

private:
    struct Target {
        QString name;        // the name it is saved under
        QString partialName; // while it waits for a question, the name it comes in under
        bool program = false;
        bool kept = true;                            // not waiting for the user's yes
        QPointer<QWebEngineDownloadRequest> request; // the latest, after a resumption too
    };

    void save(QWebEngineDownloadRequest *download);
    void askToKeep(QWebEngineDownloadRequest *download);
    static QWidget *questionWindowFor(QWebEngineDownloadRequest *download);
    void askAboutSeveral(const QString &site, const QUrl &from, quint32 id);
    void handleSeveralAnswered(const QString &site, bool allow);
    void keep(quint32 id);
    void discard(quint32 id);
    void handleFinished(QWebEngineDownloadRequest *download);
    // A complete program the user kept comes to its own name.
    void moveIntoPlace(QWebEngineDownloadRequest *download, const Target &target);
    void markAsFromTheWeb(QWebEngineDownloadRequest *download, const QString &name);
    QString pathOf(const QString &name) const;
    // Who asked for the download: the site its question names and its rule counts for.
    QUrl requestedFrom(const QWebEngineDownloadRequest *download) const;

    QString folder;
    QHash<quint32, Target> targetsById;        // the downloads not finished or not answered yet
    QHash<quint32, QString> discardedPartials; // the files of discarded downloads not finished
    const UserActivity *activity;
    QuestionQueue *questions;
    RequesterOf requesterOf;
    std::optional<qint64> takenAction; // the user's last action that started a download
    AutomaticDownloads automatic;
    QHash<QString, QList<quint32>> waitingForSite; // for the question whether a site may
                                                   // download several files
};
