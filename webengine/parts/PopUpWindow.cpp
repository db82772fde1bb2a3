#include "webengine/parts/PopUpWindow.h"

#include "policy/Askers.h"
#include "webengine/parts/BrowserParts.h"
#include "webengine/parts/PageDialogs.h"

#include <QEvent>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

PopUpWindow::PopUpWindow(QWebEnginePage *page, PageDialogs *dialogs, const QUrl &address,
                         QSize askedSize, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , owner(owner)
    , popUpPage(page)
    , dialogs(dialogs)
    , view(new QWebEngineView(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    page->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->setPage(page);
    // The browser's keys, zoom, find, printing and full screen, as in the main window.
    auto *parts =
        new BrowserParts(view, [this] { view->triggerPageAction(QWebEnginePage::Reload); });
    connect(page, &QWebEnginePage::fullScreenRequested, parts,
            &BrowserParts::handleFullScreenRequest);
    connect(page, &QWebEnginePage::urlChanged, parts, &BrowserParts::follow);
    connect(page, &QWebEnginePage::urlChanged, this, &PopUpWindow::handleUrlChanged);
    connect(page, &QWebEnginePage::windowCloseRequested, this, &PopUpWindow::closeAfterDialogs);
    handleUrlChanged(address);

    // The size the page asked for, within reason, over the window that owns it.
    resize(askedSize.isValid() && !askedSize.isEmpty() ? askedSize.boundedTo(largestSize)
                                                       : defaultSize);
    if (owner) {
        move(owner->geometry().center() - rect().center());
        owner->installEventFilter(this);
    }
}

// The window that owns the pop-up has closed: the pop-up goes with it.
bool PopUpWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == owner && event->type() == QEvent::Hide)
        closeAfterDialogs();
    return QWidget::eventFilter(watched, event);
}

void PopUpWindow::closeAfterDialogs()
{
    dialogs->afterDialogs(this, [this] { close(); });
}

void PopUpWindow::handleUrlChanged(const QUrl &url)
{
    const QString host = url.host().isEmpty() ? QString() : askerName(url);
    setWindowTitle(host.isEmpty() ? tr("Sign-in window") : host);
}
