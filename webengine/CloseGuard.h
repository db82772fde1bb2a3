#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class EnginePage;
class QWidget;

// The window's close goes through the shown page first, as in a browser: the page runs its
// beforeunload handler, and where it asks, the user chooses to leave or to stay. (A page whose
// renderer does not answer is given up on by the engine itself within a second or two.)
class CloseGuard : public QObject {
    Q_OBJECT

public:
    CloseGuard(std::function<EnginePage *()> shownPage, QWidget *window, QObject *parent);

    // For ends from outside the window (a signal, the end of the session): close without
    // asking the page.
    void closeWithoutAsking();
    // The window's close is waiting for the page's answer.
    bool isAsking() const { return asked != nullptr; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleLeaveAnswered(bool leave);
    void stopAsking();
    void closeNow();

    std::function<EnginePage *()> shownPage;
    QPointer<QWidget> window;
    QObject *asked = nullptr; // while asking: holds the connections to the asked page
    QPointer<EnginePage> askedPage;
    bool closing = false; // the next close goes through
};
