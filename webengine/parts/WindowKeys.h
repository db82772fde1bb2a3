#pragma once

#include "policy/BrowserCommands.h"

#include <QObject>

class QWidget;

// The browser's keys of a web view's window, wherever the focus is: keys the page left to the
// window (the engine hands them back to the view's parents), keys of the bar and keys with no
// focus at all reach the window, where their command is given. A key the page took itself
// (preventDefault) never comes back, so it stays the page's. Ctrl+wheel over the page zooms.
class WindowKeys : public QObject {
    Q_OBJECT

public:
    WindowKeys(QWidget *window, QWidget *view, QObject *parent);

Q_SIGNALS:
    void commandGiven(BrowserCommand command);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window;
    QWidget *view;
    int wheelRest = 0; // angle of the wheel not yet used for a whole step (fine-grained wheels)
};
