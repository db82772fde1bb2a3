#pragma once

#include <QFrame>
#include <QHash>
#include <QSet>
#include <QTimer>

class QHBoxLayout;
class QWebEngineDownloadRequest;
class QWebEngineView;

// The web view's downloads, as a browser's download shelf: a strip along the bottom of the
// view that the page gives room to (it never covers the page), with each file's name on one
// line (a long one cut in its middle), its progress and "Cancel"; a finished file says where it
// is, with "Open" and "Show in folder", a failed one says why. It goes away by itself a few
// seconds after the last download ended, but not while the pointer is on it or the focus in
// it, or when dismissed.
class DownloadPanel : public QFrame {
    Q_OBJECT

public:
    // How long the panel stays after the last download ended.
    static constexpr int stayMs = 8000;
    // The width of one download's place in the strip.
    static constexpr int rowWidth = 280;

    explicit DownloadPanel(QWebEngineView *view);

    // A download that goes into `file`.
    void add(QWebEngineDownloadRequest *download, const QString &file);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleDownloadEnded(quint32 id);
    void hideUnlessInUse();
    void keepBelowThePage();

    QWebEngineView *view;
    QHBoxLayout *rows;
    QTimer hideTimer;
    QHash<quint32, QWidget *> rowById;
    QSet<quint32> running; // ids of the downloads not ended yet
};
