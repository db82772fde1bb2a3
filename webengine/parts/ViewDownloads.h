#pragma once

#include <QObject>
#include <QSet>

#include <functional>

class DownloadPanel;
class DownloadSaver;
class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineView;

// The downloads of one view's pages (and of the pop-up windows they opened): what the saver
// lets through, at once or a program once the user kept it, shows in the view's download strip
// (DownloadPanel), made when first needed.
class ViewDownloads : public QObject {
    Q_OBJECT

public:
    // `isOwnPage`: whether a page is one of the view's or of its pop-up windows.
    ViewDownloads(QWebEngineView *view, DownloadSaver *saver,
                  std::function<bool(QWebEnginePage *)> isOwnPage);

    // A download of any page of the profile was asked for.
    void handleRequested(QWebEngineDownloadRequest *download);
    // The keyboard focus is in the strip.
    bool hasFocus() const;

private:
    void handleSaving(QWebEngineDownloadRequest *download, const QString &file);

    QWebEngineView *view;
    std::function<bool(QWebEnginePage *)> isOwnPage;
    DownloadPanel *panel = nullptr;
    QSet<quint32> ownDownloads; // the ids of the downloads its pages started
};
