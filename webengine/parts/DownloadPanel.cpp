#include "webengine/parts/DownloadPanel.h"

#include "core/TextLocale.h"
#include "policy/downloads/DownloadFailures.h"
#include "policy/downloads/ProgramFiles.h"

#include <QApplication>
#include <QCursor>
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
        , cancel(new QPushButton(tr("Cancel"), this))
    {
        setFixedWidth(DownloadPanel::rowWidth);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLabel(this);
        QFont bold = name->font();
        bold.setWeight(QFont::DemiBold);
        name->setFont(bold);
        setLine(name, QFileInfo(file).fileName());
        layout->addWidget(name);
        progress->setTextVisible(false);
        progress->setMaximumHeight(8);
        layout->addWidget(progress);
        layout->addWidget(status);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(open);
        buttons->addWidget(showInFolder);
        buttons->addWidget(cancel);
        buttons->addStretch(1);
        layout->addLayout(buttons);
        open->hide();
        showInFolder->hide();
        // The row keeps its height from start to end, so that the page above does not jump.
        for (QWidget *kept : {static_cast<QWidget *>(progress), static_cast<QWidget *>(cancel)}) {
            QSizePolicy policy = kept->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            kept->setSizePolicy(policy);
        }
        connect(cancel, &QPushButton::clicked, download, &QWebEngineDownloadRequest::cancel);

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
    // `text` on one line of the row, cut in its middle where it is too long (the whole of it
    // in the tooltip and for screen readers).
    static void setLine(QLabel *label, const QString &text)
    {
        label->setTextFormat(Qt::PlainText);
        label->setText(
            label->fontMetrics().elidedText(text, Qt::ElideMiddle, DownloadPanel::rowWidth));
        label->setToolTip(text);
        label->setAccessibleName(text);
    }

    void update()
    {
        const QLocale locale = textLocale();
        cancel->setVisible(!hasEnded(download->state()));
        switch (download->state()) {
        case QWebEngineDownloadRequest::DownloadRequested:
        case QWebEngineDownloadRequest::DownloadInProgress:
            if (download->totalBytes() > 0) {
                progress->setRange(0, 1000);
                progress->setValue(int(1000 * download->receivedBytes() / download->totalBytes()));
                setLine(status, tr("%1 of %2")
                                    .arg(locale.formattedDataSize(download->receivedBytes()),
                                         locale.formattedDataSize(download->totalBytes())));
            } else {
                progress->setRange(0, 0); // size unknown
                setLine(status, locale.formattedDataSize(download->receivedBytes()));
            }
            return;
        case QWebEngineDownloadRequest::DownloadCompleted:
            progress->hide();
            setLine(
                status,
                tr("Saved in %1").arg(QDir::toNativeSeparators(QFileInfo(file).absolutePath())));
            // A program is not started from here; the folder shows it.
            open->setVisible(!isExecutableFileName(QFileInfo(file).fileName()));
            showInFolder->show();
            return;
        case QWebEngineDownloadRequest::DownloadCancelled:
            progress->hide();
            setLine(status, tr("Cancelled"));
            return;
        case QWebEngineDownloadRequest::DownloadInterrupted:
            progress->hide();
            setLine(status, tr("Failed: %1").arg(failureReason(*download)));
            return;
        }
    }

    QWebEngineDownloadRequest *download;
    QString file;
    QLabel *status;
    QProgressBar *progress;
    QPushButton *open;
    QPushButton *showInFolder;
    QPushButton *cancel;
};

} // namespace

DownloadPanel::DownloadPanel(QWebEngineView *view)
    : QFrame(view)
    , view(view)
    , rows(new QHBoxLayout)
{
    setAccessibleName(tr("Downloads"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    rows->setSpacing(16);
    layout->addLayout(rows);
    layout->addStretch(1);
    auto *dismiss = new QToolButton(this);
    dismiss->setText(QStringLiteral("\u00d7"));
    dismiss->setAccessibleName(tr("Close"));
    dismiss->setToolTip(tr("Close"));
    dismiss->setAutoRaise(true);
    connect(dismiss, &QToolButton::clicked, this, &QWidget::hide);
    layout->addWidget(dismiss, 0, Qt::AlignTop);
    hideTimer.setSingleShot(true);
    hideTimer.setInterval(stayMs);
    connect(&hideTimer, &QTimer::timeout, this, &DownloadPanel::hideUnlessInUse);
    hide();
    keepBelowThePage();
    view->installEventFilter(this);
}

// The strip is the last item of the view's own layout, under the page's widget, which so gets
// the rest of the view; the engine adds a new page widget at the end, so the strip moves
// back below it.
void DownloadPanel::keepBelowThePage()
{
    auto *box = qobject_cast<QBoxLayout *>(view->layout());
    if (!box || box->indexOf(this) == box->count() - 1)
        return;
    box->setSpacing(0);
    box->removeWidget(this);
    box->addWidget(this);
}

bool DownloadPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && event->type() == QEvent::LayoutRequest)
        keepBelowThePage();
    return QFrame::eventFilter(watched, event);
}

void DownloadPanel::add(QWebEngineDownloadRequest *download, const QString &file)
{
    // The engine offers a download again when it resumes it after a break, as a new request
    // of the same id: its row follows the new one.
    const quint32 id = download->id();
    if (QWidget *row = rowById.take(id))
        delete row;
    // The newest first; only the last few are kept.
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
    show();
    // A program is shown once the user kept it, which may be after it came in whole.
    if (hasEnded(download->state()))
        handleDownloadEnded(id);
}

void DownloadPanel::handleDownloadEnded(quint32 id)
{
    running.remove(id);
    if (running.isEmpty())
        hideTimer.start();
}

// The user is reading or using the strip: it waits for them.
void DownloadPanel::hideUnlessInUse()
{
    if (rect().contains(mapFromGlobal(QCursor::pos())) ||
        isAncestorOf(QApplication::focusWidget())) {
        hideTimer.start();
        return;
    }
    hide();
}
