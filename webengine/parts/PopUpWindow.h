#pragma once

#include <QSize>
#include <QUrl>
#include <QWidget>

class KeptZoom;
class DialogLoop;
class SitePermissionAnswers;
class QWebEnginePage;
class QWebEngineView;

// A pop-up window that a page opened from a user's action, as identity providers' sign-in
// buttons do: a real page of the engine on the same profile and under the same rules, whose
// opener is the page that asked. No bar, no back button; its caption names the host of its
// page (of the page that made it while it is a blank page written into), so that the user sees
// who asks for a password. It has the browser's parts of the main
// window (BrowserParts): reload, find, zoom, printing, full screen, and its context menu
// (PageContextMenu). Whoever makes it decides how it closes (closeAfterDialogs: when its page
// calls window.close(), or once its page agreed to a close); it goes with the window that owns
// it, and stays when that window is minimised or hidden in the tray (Qt hides it with its owner
// and shows it with it again).
class PopUpWindow : public QWidget {
    Q_OBJECT

public:
    // The size of a pop-up that asks for none, and the most one may ask for.
    static constexpr QSize defaultSize{500, 600};
    static constexpr QSize largestSize{1200, 900};

    // Takes `page` over (`dialogs`: where its dialogs wait), which is to open `address` for the
    // page at `opener`; `askedSize`: the size the opener asked for; `zoom` and `permissions`:
    // the zoom per site and the sites' answers all views share. Shown once its page has been
    // given its request.
    PopUpWindow(QWebEnginePage *page, DialogLoop *dialogs, KeptZoom *zoom,
                SitePermissionAnswers *permissions, const QUrl &address, const QUrl &opener,
                QSize askedSize, QWidget *owner);

    QWebEnginePage *page() const { return popUpPage; }
    // The page that made the pop-up is now known to be `madeBy` (the frame that opened it).
    void setMadeBy(const QUrl &madeBy);
    // Closes the window once its page's dialogs have ended; never under one of them.
    void closeAfterDialogs();

private:
    void handleUrlChanged(const QUrl &url);

    QUrl opener;
    QWebEnginePage *popUpPage;
    DialogLoop *dialogs;
    QWebEngineView *view;
};
