#pragma once

#include "core/StateFile.h"

#include <QMargins>
#include <QObject>

class QWidget;

// The main window opened where the user left it (size, place, maximised) and remembered each
// time it closes, which an end from outside does too. Where the kept place is no longer on the
// screens present, or nothing is kept, the window opens centred at its default size. Made
// beside the window and gone before it.
class RememberedWindow : public QObject {
    Q_OBJECT

public:
    RememberedWindow(QWidget *window, QString statePath);

    // Before the window is first shown.
    void place(QSize defaultSize);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void measureFrame();
    void remember();

    QWidget *window;
    StateFile state;
    // The window manager's frame as last measured around the normal window (a maximised one
    // may have none).
    QMargins frame;
};
