#pragma once

#include <QObject>
#include <QSet>
#include <QString>

class QWebEngineDownloadRequest;

// Saves every download into one folder (the user's Downloads) under the name the site suggests,
// cleaned to a plain file name; never over an existing file, never outside the folder.
class DownloadSaver : public QObject {
    Q_OBJECT

public:
    explicit DownloadSaver(const QString &folder, QObject *parent = nullptr);

    void handleDownloadRequested(QWebEngineDownloadRequest *download);

    // The suggested name reduced to a safe file name of its own: no folders, no characters a
    // file system rejects, no device names.
    static QString safeFileName(const QString &suggested);
    // `name` in `folder`, or "name (N).ext" with the first N that is free of `taken` too.
    static QString freeFileName(const QString &folder, const QString &name,
                                const QSet<QString> &taken = {});

private:
    QString folder;
    QSet<QString> inProgress; // names of downloads not finished yet
};
