#pragma once

#include <QObject>
#include <QPointer>

class EnginePage;
class QWidget;

// The window's close goes through the page first, as in a browser: the page runs its
// beforeunload handler, and where it asks, the user chooses to leave or to stay. (A page whose
// renderer does not answer is given up on by the engine itself within a second or two.)
class CloseGuard : public QObject {
    Q_OBJECT

public:
    CloseGuard(EnginePage *page, QWidget *window, QObject *parent);

    // For ends from outside the window (a signal, the end of the session): close without
    // asking the page.
    void closeWithoutAsking();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleCloseAgreed();
    void handleLeaveAnswered(bool leave);
    void closeNow();

    EnginePage *page;
    QPointer<QWidget> window;
    bool asking = false;  // the page was asked and has not answered yet
    bool closing = false; // the next close goes through
};
