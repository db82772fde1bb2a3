#include "webengine/parts/DownloadPanel.h"

#include "policy/downloads/DownloadFailures.h"
#include "policy/downloads/ProgramFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineDownloadRequest>
#include <QWebEngineView>

namespace {

constexpr int panelWidth = 340;

// Saved, cancelled or broken off (an interrupted download is not "finished" for the engine,
// which may still resume it).
bool hasEnded(QWebEngineDownloadRequest::DownloadState state)
{
    return state != QWebEngineDownloadRequest::DownloadRequested &&
           state != QWebEngineDownloadRequest::DownloadInProgress;
}

// Why a download failed: Qt's own words, or the program's where Qt 6.4 has none.
QString failureReason(const QWebEngineDownloadRequest &download)
{
    return downloadFailureReason(int(download.interruptReason()))
        .value_or(download.interruptReasonString());
}

// One download: its name, then its progress, and at the end where it is or why it failed.
class DownloadRow : public QWidget {
public:
    DownloadRow(QWebEngineDownloadRequest *download, const QString &file, QWidget *parent)
        : QWidget(parent)
        , download(download)
        , file(file)
        , status(new QLabel(this))
        , progress(new QProgressBar(this))
        , open(new QPushButton(tr("Open"), this))
        , showInFolder(new QPushButton(tr("Show in folder"), this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLabel(QFileInfo(file).fileName(), this);
        name->setTextFormat(Qt::PlainText);
        QFont bold = name->font();
        bold.setWeight(QFont::DemiBold);
        name->setFont(bold);
        layout->addWidget(name);
        progress->setTextVisible(false);
        progress->setMaximumHeight(8);
        layout->addWidget(progress);
        status->setTextFormat(Qt::PlainText);
        status->setWordWrap(true);
        layout->addWidget(status);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(open);
        buttons->addWidget(showInFolder);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        open->hide();
        showInFolder->hide();

        connect(open, &QPushButton::clicked, this,
                [file] { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); });
        connect(showInFolder, &QPushButton::clicked, this,
                [folder = QFileInfo(file).absolutePath()] {
                    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
                });
        connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
                [this] { update(); });
        connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this,
                [this] { update(); });
        connect(download, &QWebEngineDownloadRequest::stateChanged, this, [this] { update(); });
        update();
    }

private:
    void update()
    {
        const QLocale locale;
        switch (download->state()) {
        case QWebEngineDownloadRequest::DownloadRequested:
        case QWebEngineDownloadRequest::DownloadInProgress:
            if (download->totalBytes() > 0) {
                progress->setRange(0, 1000);
                progress->setValue(int(1000 * download->receivedBytes() / download->totalBytes()));
                status->setText(tr("%1 of %2")
                                    .arg(locale.formattedDataSize(download->receivedBytes()),
                                         locale.formattedDataSize(download->totalBytes())));
            } else {
                progress->setRange(0, 0); // size unknown
                status->setText(locale.formattedDataSize(download->receivedBytes()));
            }
            return;
        case QWebEngineDownloadRequest::DownloadCompleted:
            progress->hide();
            status->setText(
                tr("Saved in %1").arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
            // A program is not started from here; the folder shows it.
            open->setVisible(!isExecutableFileName(QFileInfo(file).fileName()));
            showInFolder->show();
            return;
        case QWebEngineDownloadRequest::DownloadCancelled:
            progress->hide();
            status->setText(tr("Cancelled"));
            return;
        case QWebEngineDownloadRequest::DownloadInterrupted:
            progress->hide();
            status->setText(tr("Failed: %1").arg(failureReason(*download)));
            return;
        }
    }

    QWebEngineDownloadRequest *download;
    QString file;
    QLabel *status;
    QProgressBar *progress;
    QPushButton *open;
    QPushButton *showInFolder;
};

} // namespace

DownloadPanel::DownloadPanel(QWebEngineView *view)
    : ViewOverlay(view)
    , rows(new QVBoxLayout)
{
    setAccessibleName(tr("Downloads"));
    setFixedWidth(panelWidth);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(tr("Downloads"), this);
    header->addWidget(title, 1);
    QToolButton *dismiss = addButton(QStringLiteral("\u00d7"), tr("Close"));
    connect(dismiss, &QToolButton::clicked, this, &QWidget::hide);
    header->addWidget(dismiss);
    layout->addLayout(header);
    layout->addLayout(rows);
    hideTimer.setSingleShot(true);
    hideTimer.setInterval(stayMs);
    connect(&hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void DownloadPanel::add(QWebEngineDownloadRequest *download, const QString &file)
{
    // The engine offers a download again when it resumes it after a break, as a new request
    // of the same id: its row follows the new one.
    const quint32 id = download->id();
    if (QWidget *row = rowById.take(id))
        delete row;
    // The newest on top; only the last few are kept.
    constexpr int mostRows = 4;
    while (rows->count() >= mostRows) {
        QLayoutItem *oldest = rows->takeAt(rows->count() - 1);
        rowById.remove(rowById.key(oldest->widget()));
        delete oldest->widget();
        delete oldest;
    }
    auto *row = new DownloadRow(download, file, this);
    rows->insertWidget(0, row);
    rowById.insert(id, row);
    running.insert(id);
    hideTimer.stop();
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [this, id](QWebEngineDownloadRequest::DownloadState state) {
                if (hasEnded(state))
                    handleDownloadEnded(id);
            });
    place();
    show();
    raise();
    // A program is shown once the user kept it, which may be after it came in whole.
    if (hasEnded(download->state()))
        handleDownloadEnded(id);
}

void DownloadPanel::handleDownloadEnded(quint32 id)
{
    running.remove(id);
    place();
    if (running.isEmpty())
        hideTimer.start();
}
