#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers the program's questions that wait in a dialog of their own event loop (where the
// engine wants the answer before its call returns): every 50 ms, a visible message box with
// the given title gets its button `answer` pressed (or the next of `answers` while any are
// left), and its text is recorded in `asked`, its default button's in `defaults`, whether it
// offered to stop the page's dialogs in `offeredToStop` (the offer taken if `stopDialogs`).
class DialogAnswers {
public:
    DialogAnswers(const QString &title, const QString &answer)
        : answer(answer)
        , title(title)
    {
        timer.setInterval(50);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { answerVisible(); });
        timer.start();
    }

    QString answer;
    QStringList answers;
    QStringList asked;
    QStringList defaults;
    std::function<void()> whenAsked; // called as each question is answered
    QList<Qt::TextFormat> formats;   // the text format of each box asked
    QList<bool> offeredToStop;
    bool stopDialogs = false;
    QList<int> widths;

private:
    void answerVisible()
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || box->windowTitle() != title)
                continue;
            asked << box->text();
            formats << box->textFormat();
            defaults << (box->defaultButton() ? box->defaultButton()->text() : QString());
            offeredToStop << (box->checkBox() != nullptr);
            if (box->checkBox())
                box->checkBox()->setChecked(stopDialogs);
            widths << box->width();
            if (whenAsked)
                whenAsked();
            const QString given = answers.isEmpty() ? answer : answers.takeFirst();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == given)
                    button->click();
        }
    }

    QString title;
    QTimer timer;
};
