#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QLabel;
class QUrl;
class QWebEngineFullScreenRequest;
class QWebEngineView;
class QWidget;

// A page's element in full screen (the engine lets a page ask only from a user action): the
// window goes full screen and shows the web view alone, everything around it (the bar) hidden
// while it lasts. Esc makes the page leave it, and leaving brings back the window as it was,
// normal or maximised, and what was hidden. For the first seconds a notice over the page names
// the site that asked (a frame's own) and says how to leave, so that a page cannot pass its full
// screen off as the desktop or a dialog of the system.
class FullScreenMode : public QObject {
    Q_OBJECT

public:
    // How long the notice shows.
    static constexpr int noticeMs = 4000;

    explicit FullScreenMode(QWebEngineView *view);

    bool isOn() const { return on; }
    // The shown page asks to enter or to leave full screen.
    void handleRequest(QWebEngineFullScreenRequest request);
    // `origin`: the frame's that asked, which the notice names.
    void enter(const QUrl &origin);
    void leave();

private:
    QWebEngineView *view;
    bool on = false;
    Qt::WindowStates stateBefore;
    QList<QPointer<QWidget>> hidden;
    QAction *escape;
    QLabel *notice;
};
