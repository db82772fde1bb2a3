/*
 * Wraps a page made by its caller in a top-level window with its own view, and keeps the caption
 * in step with the page's address. The constructor wires everything; later address changes and a
 * corrected opener both run through handleUrlChanged.
 */
#include "webengine/parts/PopUpWindow.h"

#include "policy/Askers.h"
#include "policy/ShownSite.h"
#include "webengine/parts/BrowserParts.h"
#include "webengine/parts/DialogLoop.h"
#include "webengine/parts/PageContextMenu.h"

#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineView>

PopUpWindow::PopUpWindow(QWebEnginePage *page, DialogLoop *dialogs, KeptZoom *zoom,
                         SitePermissionAnswers *permissions, const QUrl &address,
                         const QUrl &opener, QSize askedSize, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , opener(opener)
    , popUpPage(page)
    , dialogs(dialogs)
    , view(new QWebEngineView(this))
{
    // Closing deletes the window, and with it the page, which becomes its child on the next line.
    // Pointers to either must not outlive the close.
    setAttribute(Qt::WA_DeleteOnClose);
    page->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    view->setPage(page);
    // The browser's keys, zoom, find, printing, full screen and context menu, as in the main
    // window.
    new PageContextMenu(view, permissions);
    auto *parts =
        new BrowserParts(view, zoom, [this] { view->triggerPageAction(QWebEnginePage::Reload); });
    connect(page, &QWebEnginePage::fullScreenRequested, parts,
            &BrowserParts::handleFullScreenRequest);
    connect(page, &QWebEnginePage::urlChanged, parts, &BrowserParts::follow);
    connect(page, &QWebEnginePage::urlChanged, this, &PopUpWindow::handleUrlChanged);
    // The page has not signalled an address yet, so the caption starts from the one it is to open.
    handleUrlChanged(address);

    // The size the page asked for, within reason, over the window that owns it.
    resize(askedSize.isValid() && !askedSize.isEmpty() ? askedSize.boundedTo(largestSize)
                                                       : defaultSize);
    // Uses the size set just above, so it must follow the resize. An asked 2000x700 has become
    // 1200x700, whose rect centre is (599, 349); with the owner's centre at (800, 500), the window
    // goes to (201, 151).
    if (owner)
        move(owner->geometry().center() - rect().center());
}

void PopUpWindow::closeAfterDialogs()
{
    dialogs->afterDialogs(this, [this] { close(); });
}

void PopUpWindow::setMadeBy(const QUrl &madeBy)
{
    // Set before the caption is worked out again, which reads it.
    opener = madeBy;
    handleUrlChanged(popUpPage->url());
}

// A blank window written into is its maker's.
void PopUpWindow::handleUrlChanged(const QUrl &url)
{
    const QUrl answering = addressAnsweringFor(url, opener);
    setWindowTitle(answering.host().isEmpty() ? tr("Sign-in window") : askerName(answering));
}
