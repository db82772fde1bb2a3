/*
 * Shows downloads in a small panel over the top right corner of a web view. Each download handed
 * to add() gets a row, which follows the download's signals by itself and redraws its text, bar
 * and buttons from the current state. The panel only counts how many downloads are still running:
 * a new one shows it and stops the hide timer, and the end of the last one starts that timer. The
 * download's folder and file name must be set before add(), because the row copies them when it is
 * built.
 */
#include "webengine/DownloadPanel.h"

#include "webengine/DownloadFileNames.h"

#include <QDesktopServices>
#include <QDir>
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

constexpr int margin = 8;
constexpr int panelWidth = 340;

// One download: its name, then its progress, and at the end where it is or why it failed.
class DownloadRow : public QWidget {
public:
    DownloadRow(QWebEngineDownloadRequest *download, QWidget *parent)
        : QWidget(parent)
        , download(download)
        , status(new QLabel(this))
        , progress(new QProgressBar(this))
        , open(new QPushButton(tr("Open"), this))
        , showInFolder(new QPushButton(tr("Show in folder"), this))
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *name = new QLabel(download->downloadFileName(), this);
        // The name is text from outside; without this, QLabel would guess from its content whether
        // to render it as rich text.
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

        // The path is worked out once, and the button handlers below capture plain strings, so a
        // click does not touch the download object.
        const QString file =
            QDir(download->downloadDirectory()).filePath(download->downloadFileName());
        connect(open, &QPushButton::clicked, this,
                [file] { QDesktopServices::openUrl(QUrl::fromLocalFile(file)); });
        connect(showInFolder, &QPushButton::clicked, this,
                [folder = download->downloadDirectory()] {
                    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
                });
        connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
                [this] { update(); });
        connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this,
                [this] { update(); });
        connect(download, &QWebEngineDownloadRequest::stateChanged, this, [this] { update(); });
        // No signal may come for the state the download is already in, so the row fills itself
        // once at the start.
        update();
    }

private:
    // Hides QWidget::update() within this class: a call here refreshes the contents, and the child
    // widgets ask for their own repaint.
    void update()
    {
        const QLocale locale;
        switch (download->state()) {
        case QWebEngineDownloadRequest::DownloadRequested:
        case QWebEngineDownloadRequest::DownloadInProgress:
            if (download->totalBytes() > 0) {
                // The bar counts in thousandths because QProgressBar takes int, which large byte
                // counts overflow. Multiplying first keeps the integer division from giving 0: 300
                // of 1200 bytes is 300000 / 1200 = 250.
                progress->setRange(0, 1000);
                progress->setValue(int(1000 * download->receivedBytes() / download->totalBytes()));
                status->setText(tr("%1 of %2")
                                    .arg(locale.formattedDataSize(download->receivedBytes()),
                                         locale.formattedDataSize(download->totalBytes())));
            } else {
                // An empty range turns the bar into a busy indicator. Once the total is known, its
                // signal leads back here and the branch above sets a real range.
                progress->setRange(0, 0); // size unknown
                status->setText(locale.formattedDataSize(download->receivedBytes()));
            }
            return;
        case QWebEngineDownloadRequest::DownloadCompleted:
            progress->hide();
            status->setText(
                tr("Saved in %1").arg(QDir::toNativeSeparators(download->downloadDirectory())));
            // A program is not started from here; the folder shows it.
            open->setVisible(!isExecutableFileName(download->downloadFileName()));
            showInFolder->show();
            return;
        case QWebEngineDownloadRequest::DownloadCancelled:
            progress->hide();
            status->setText(tr("Cancelled"));
            return;
        case QWebEngineDownloadRequest::DownloadInterrupted:
            progress->hide();
            status->setText(tr("Failed: %1").arg(download->interruptReasonString()));
            return;
        }
    }

    QWebEngineDownloadRequest *download;
    QLabel *status;
    QProgressBar *progress;
    QPushButton *open;
    QPushButton *showInFolder;
};

} // namespace

DownloadPanel::DownloadPanel(QWebEngineView *view)
    : QFrame(view)
    , view(view)
    , rows(new QVBoxLayout)
{
    setFrameShape(QFrame::StyledPanel);
    // A child widget does not paint its own background by default, and the page would show
    // through.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setAccessibleName(tr("Downloads"));
    setFixedWidth(panelWidth);
    auto *layout = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    auto *title = new QLabel(tr("Downloads"), this);
    header->addWidget(title, 1);
    auto *dismiss = new QToolButton(this);
    dismiss->setText(QStringLiteral("\u00d7"));
    dismiss->setAccessibleName(tr("Close"));
    dismiss->setToolTip(tr("Close"));
    dismiss->setAutoRaise(true);
    // Closing only hides the panel: downloads go on, their rows keep updating, and the next add()
    // shows it again.
    connect(dismiss, &QToolButton::clicked, this, &QWidget::hide);
    header->addWidget(dismiss);
    layout->addLayout(header);
    layout->addLayout(rows);
    hideTimer.setSingleShot(true);
    hideTimer.setInterval(stayMs);
    connect(&hideTimer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void DownloadPanel::add(QWebEngineDownloadRequest *download)
{
    // The newest on top; only the last few are kept.
    constexpr int mostRows = 4;
    // Makes room before inserting: with four rows present the bottom one goes, so there are at
    // most four afterwards. takeAt() hands over the layout item but does not delete its widget,
    // hence the two deletes.
    while (rows->count() >= mostRows) {
        QLayoutItem *oldest = rows->takeAt(rows->count() - 1);
        delete oldest->widget();
        delete oldest;
    }
    rows->insertWidget(0, new DownloadRow(download, this));
    // Counts downloads, not rows. With five running there are four rows but a count of 5, and the
    // end of the one without a row still arrives, as the connection below belongs to the panel.
    ++running;
    hideTimer.stop();
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            &DownloadPanel::handleDownloadEnded);
    place();
    show();
    raise();
}

void DownloadPanel::place()
{
    // The size must be settled before the move, which uses the width: in a view 1000 wide, x is
    // 1000 - 340 - 8 = 652.
    adjustSize();
    move(view->width() - width() - margin, margin);
}

void DownloadPanel::handleDownloadEnded()
{
    // A finished download changes what its row shows, so the panel is fitted again. The count
    // stops at 0 should an end be reported more often than a start.
    running = qMax(0, running - 1);
    place();
    if (running == 0)
        hideTimer.start();
}
