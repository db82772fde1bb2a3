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

private:
    QString folder;
    QSet<QString> inProgress; // names of downloads not finished yet
};
