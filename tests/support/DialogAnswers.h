#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers the program's questions that wait in a dialog of their own event loop (where the
// engine wants the answer before its call returns): every 50 ms, a visible message box with
// the given title gets its button `answer` pressed, and its text is recorded in `asked`.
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
    QStringList asked;
    QList<Qt::TextFormat> formats; // the text format of each box asked

private:
    void answerVisible()
    {
        for (QWidget *widget : QApplication::allWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible() || box->windowTitle() != title)
                continue;
            asked << box->text();
            formats << box->textFormat();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == answer)
                    button->click();
        }
    }

    QString title;
    QTimer timer;
};
