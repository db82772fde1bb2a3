#include "webengine/parts/BrowserParts.h"

#include "webengine/parts/CoveredWindow.h"
#include "webengine/parts/FindBox.h"
#include "webengine/parts/FullScreenMode.h"
#include "webengine/parts/PagePrinter.h"
#include "webengine/parts/ShownPdf.h"
#include "webengine/parts/SiteZoom.h"
#include "webengine/parts/WindowKeys.h"

#include <QApplication>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineView>

BrowserParts::BrowserParts(QWebEngineView *view, KeptZoom *zoom, std::function<void()> reload)
    : QObject(view)
    , view(view)
    , reload(std::move(reload))
    , zoom(new SiteZoom(view, zoom))
    , cover(new CoveredWindow(view->window(), this))
{
    connect(cover, &CoveredWindow::coveredChanged, this, &BrowserParts::handleCoveredChanged);
    auto *keys = new WindowKeys(view->window(), view, this);
    connect(keys, &WindowKeys::commandGiven, this, &BrowserParts::handleCommand);
    connect(view, &QWebEngineView::printRequested, this,
            [this] { print(PagePrinter::AskedBy::Page); });
}

void BrowserParts::handleCommand(BrowserCommand command)
{
    switch (command) {
    case BrowserCommand::Reload:
        reload();
        return;
    case BrowserCommand::Forward: {
        // One entry, as going back does (Qt's action skips entries made without a gesture).
        QWebEngineHistory *history = view->history();
        if (history->canGoForward())
            history->goToItem(history->forwardItem());
        return;
    }
    case BrowserCommand::ZoomIn:
        zoom->zoomIn();
        return;
    case BrowserCommand::ZoomOut:
        zoom->zoomOut();
        return;
    case BrowserCommand::ZoomReset:
        zoom->reset();
        return;
    case BrowserCommand::Find:
        findBox()->open();
        return;
    case BrowserCommand::Print:
        print(PagePrinter::AskedBy::User);
        return;
    case BrowserCommand::Save:
        // The shown PDF goes where downloads go, as the engine fetches it again; a page of
        // another kind saves nothing (the service's own pages take Ctrl+S themselves).
        ShownPdf::ask(view, this, [this](bool pdf) {
            if (pdf)
                view->page()->download(view->url());
        });
        return;
    }
}

void BrowserParts::print(PagePrinter::AskedBy askedBy)
{
    if (!printer)
        printer = new PagePrinter(view);
    printer->print(askedBy);
}

void BrowserParts::handleFullScreenRequest(QWebEngineFullScreenRequest request)
{
    if (!fullScreenPart)
        fullScreenPart = new FullScreenMode(view);
    fullScreenPart->handleRequest(std::move(request));
}

void BrowserParts::follow(const QUrl &address)
{
    zoom->follow(address);
    if (cover->isCovered())
        handleCoveredChanged(true);
}

// Covered, the page is hidden as when the window is minimised: it draws no frames and its
// document is hidden (visibilityState). The moment any of the window shows again, it is visible.
void BrowserParts::handleCoveredChanged(bool covered)
{
    QWidget *window = view->window();
    view->page()->setVisible(!covered && view->isVisible() && !window->isMinimized());
}

void BrowserParts::leaveFullScreen()
{
    if (fullScreenPart)
        fullScreenPart->leave();
}

bool BrowserParts::findBoxHasFocus() const
{
    return findBoxPart && findBoxPart->isAncestorOf(QApplication::focusWidget());
}

FindBox *BrowserParts::findBox()
{
    if (!findBoxPart)
        findBoxPart = new FindBox(view);
    return findBoxPart;
}
