#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

// A page's element in full screen: the window goes full screen and shows the web view alone,
// everything around it (the bar) hidden while it lasts. Esc asks to leave (leaveAsked), and
// leaving brings back the window as it was, normal or maximised, and what was hidden.
class FullScreenMode : public QObject {
    Q_OBJECT

public:
    explicit FullScreenMode(QWidget *view);

    bool isOn() const { return on; }
    void enter();
    void leave();

Q_SIGNALS:
    // Esc was pressed in full screen; the page is to leave it (and then leave() follows).
    void leaveAsked();

private:
    QWidget *view;
    bool on = false;
    Qt::WindowStates stateBefore;
    QList<QPointer<QWidget>> hidden;
    QAction *escape;
};
