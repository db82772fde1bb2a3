#pragma once

#include <QObject>
#include <QSet>

#include <functional>

class DownloadPanel;
class DownloadSaver;
class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// The downloads of one view's pages (and of the pop-up windows they opened), of all the
// profile's downloads: what the saver
// lets through, at once or a program once the user kept it, shows in the view's download strip
// (DownloadPanel), made when first needed.
class ViewDownloads : public QObject {
    Q_OBJECT

public:
    // `profile`: the pages'; `isOwnPage`: whether a page is one of the view's or of its pop-up
    // windows.
    ViewDownloads(QWebEngineView *view, QWebEngineProfile *profile, DownloadSaver *saver,
                  std::function<bool(QWebEnginePage *)> isOwnPage);

    // The keyboard focus is in the strip.
    bool hasFocus() const;

Q_SIGNALS:
    // One of the view's pages asked for a download (while it is delivered: the page still
    // lives).
    void requestedBy(QWebEnginePage *page);

private:
    // A download of any page of the view's profile was asked for.
    void handleRequested(QWebEngineDownloadRequest *download);
    void handleSaving(QWebEngineDownloadRequest *download, const QString &file);

    QWebEngineView *view;
    std::function<bool(QWebEnginePage *)> isOwnPage;
    DownloadPanel *panel = nullptr;
    QSet<quint32> ownDownloads; // the ids of the downloads its pages started
};
