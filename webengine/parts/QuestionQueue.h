#pragma once

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>

// The program's questions that wait for the user without holding the engine (a program to
// keep, several downloads, a device or notifications for a site, a server's request for the
// user's certificate): one at a time, in the order they were raised, so that none stands over
// another and each can be answered with the keyboard alone. The pages of all windows share it.
class QuestionQueue : public QObject {
    Q_OBJECT

public:
    explicit QuestionQueue(QObject *parent = nullptr);

    // Opens `dialog` (window-modal over its parent) once the questions raised before it are
    // answered. A dialog closed or deleted before its turn (its page went) is never shown.
    void ask(QDialog *dialog);
    // The question shown now; none while nothing waits.
    QDialog *shown() const { return current; }

private:
    void showNext();

    QPointer<QDialog> current;
    QList<QPointer<QDialog>> waiting;
};
