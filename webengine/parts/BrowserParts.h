#pragma once

#include "policy/BrowserCommands.h"
#include "webengine/parts/PagePrinter.h"

#include <QObject>

#include <functional>

class CoveredWindow;
class FindBox;
class FullScreenMode;
class KeptZoom;
class SiteZoom;
class QUrl;
class QWebEngineFullScreenRequest;
class QWebEngineView;

// The browser's parts of one web view, for the main window's and a pop-up's alike: the keys of
// its window wherever the focus is (WindowKeys), the page's window.print(), zoom per site,
// find, printing and full screen, the last three made when first needed, and the shown page
// told hidden while its window is wholly covered (CoveredWindow), as when it is minimised.
class BrowserParts : public QObject {
    Q_OBJECT

public:
    // `zoom`: the zoom per site all views share. `reload`: what the reload keys do (the main
    // window reloads through its recovery).
    BrowserParts(QWebEngineView *view, KeptZoom *zoom, std::function<void()> reload);

    void handleCommand(BrowserCommand command);
    // The shown page asks to enter or to leave full screen.
    void handleFullScreenRequest(QWebEngineFullScreenRequest request);
    // The view shows `address` (another page, or the shown one moved): its site's zoom applies,
    // and a page shown in a covered window is hidden.
    void follow(const QUrl &address);
    // Another page is shown, or the page's renderer died: full screen ends.
    void leaveFullScreen();
    // The user is typing into the find box.
    bool findBoxHasFocus() const;

private:
    void print(PagePrinter::AskedBy askedBy);
    FindBox *findBox();
    void handleCoveredChanged(bool covered);

    QWebEngineView *view;
    std::function<void()> reload;
    SiteZoom *zoom;
    CoveredWindow *cover;
    FindBox *findBoxPart = nullptr;
    PagePrinter *printer = nullptr;
    FullScreenMode *fullScreenPart = nullptr;
};
