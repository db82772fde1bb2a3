#pragma once

#include "webengine/parts/ViewOverlay.h"

#include <QHash>
#include <QSet>
#include <QTimer>

class QVBoxLayout;
class QWebEngineDownloadRequest;
class QWebEngineView;

// The web view's downloads, as a browser's download bubble: a small panel over the top-right
// of the view with each file's name and progress; a finished file says where it is, with
// "Open" and "Show in folder", a failed one says why. It goes away by itself a few seconds
// after the last download ended, or when dismissed.
class DownloadPanel : public ViewOverlay {
    Q_OBJECT

public:
    // How long the panel stays after the last download ended.
    static constexpr int stayMs = 8000;

    explicit DownloadPanel(QWebEngineView *view);

    // A download that goes into `file`.
    void add(QWebEngineDownloadRequest *download, const QString &file);

private:
    void handleDownloadEnded(quint32 id);

    QVBoxLayout *rows;
    QTimer hideTimer;
    QHash<quint32, QWidget *> rowById;
    QSet<quint32> running; // ids of the downloads not ended yet
};
