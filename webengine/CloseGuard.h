#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class EnginePage;
class QWidget;

// The window's close goes through its pages first, as a browser's goes through its tabs: from
// the shown page down, each runs its beforeunload handler, and where one asks, the user chooses
// to leave or to stay. The first Stay keeps the window and every page. (A page whose renderer
// does not answer is given up on by the engine itself within a second or two.) A dialog a page
// shows meanwhile (alert() in a loop) ends first, and the page shows no more.
class CloseGuard : public QObject {
    Q_OBJECT

public:
    // `pagesTopDown`: the window's pages, the shown one first.
    CloseGuard(std::function<QList<EnginePage *>()> pagesTopDown, QWidget *window, QObject *parent);

    // For ends from outside the window (a signal, the end of the session): close without
    // asking the pages.
    void closeWithoutAsking();
    // The window's close is waiting for the pages' answers.
    bool isAsking() const { return asked != nullptr; }

Q_SIGNALS:
    // The window closes now: its pages agreed, or the end came from outside.
    void windowClosing();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startAsking();
    void askNext();
    void stopAsking();
    void closeNow();

    std::function<QList<EnginePage *>()> pagesTopDown;
    QPointer<QWidget> window;
    QList<QPointer<EnginePage>> toAsk;
    QObject *asked = nullptr; // while asking: holds the connections to the asked page
    bool closing = false;     // the next close goes through
    bool waitingForDialogs = false;
};
