#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWebEngineFullScreenRequest;
class QWebEngineView;
class QWidget;

// A page's element in full screen (the engine lets a page ask only from a user action): the
// window goes full screen and shows the web view alone, everything around it (the bar) hidden
// while it lasts. Esc makes the page leave it, and leaving brings back the window as it was,
// normal or maximised, and what was hidden.
class FullScreenMode : public QObject {
    Q_OBJECT

public:
    explicit FullScreenMode(QWebEngineView *view);

    bool isOn() const { return on; }
    // The shown page asks to enter or to leave full screen.
    void handleRequest(QWebEngineFullScreenRequest request);
    void enter();
    void leave();

private:
    QWebEngineView *view;
    bool on = false;
    Qt::WindowStates stateBefore;
    QList<QPointer<QWidget>> hidden;
    QAction *escape;
};
