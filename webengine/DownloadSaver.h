#pragma once

#include "webengine/DownloadFileNames.h"
#include "webengine/UserActivity.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QUrl;
class QWebEngineDownloadRequest;

// Saves every download into one folder (the user's Downloads) under the name the site suggests,
// cleaned to a plain file name; never over an existing file, never outside the folder. A file
// that would run as a program is saved only after the user agrees, in a dialog that names the
// file and the site ("Discard" is the default). On Windows a saved file carries the mark of the
// web (its Zone.Identifier), so that the system's own checks apply to it. Of the downloads that
// no user action started, only the first from a site goes through.
class DownloadSaver : public QObject {
    Q_OBJECT

public:
    explicit DownloadSaver(const QString &folder, QObject *parent = nullptr);

    void handleDownloadRequested(QWebEngineDownloadRequest *download);

private:
    bool userKeepsExecutable(const QString &name, const QUrl &from);
    void save(QWebEngineDownloadRequest *download, const QString &name);

    QString folder;
    QHash<quint32, QString> namesById; // the names of downloads not finished yet, by their id
    UserActivity activity;
    AutomaticDownloads automatic;
};
