#pragma once

#include <QMessageBox>

// A question of the program's own with its own two buttons, the safe answer the default (and
// what Esc and the close box give): "Stay" over "Leave", "Discard" over "Keep".
struct Question {
    QMessageBox *box;
    QAbstractButton *yes; // the button that goes on; any other answer is no
};

// Made on the heap: shown with open() (and deleted on close), or where the engine wants the
// answer before its call returns, with exec() under PageDialogs' guard.
Question makeQuestion(QMessageBox::Icon icon, const QString &title, const QString &text,
                      const QString &yesText, const QString &noText, QWidget *parent);
