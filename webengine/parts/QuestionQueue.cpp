/*
 * Shows dialogs in turn: the end of the current one, by closing or deletion, opens the next.
 */
#include "webengine/parts/QuestionQueue.h"

QuestionQueue::QuestionQueue(QObject *parent)
    : QObject(parent)
{
}

void QuestionQueue::ask(QDialog *dialog)
{
    waiting.append(dialog);
    // Closed before its turn (its page went): it never comes.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (dialog == current)
            showNext();
        else
            waiting.removeAll(dialog);
    });
    // Deletion may come without finished(). The QPointers to the dialog are already null here, so
    // a null current means the shown one went.
    connect(dialog, &QObject::destroyed, this, [this] {
        waiting.removeAll(nullptr);
        if (!current)
            showNext();
    });
    if (!current)
        showNext();
}

void QuestionQueue::showNext()
{
    current = nullptr;
    waiting.removeAll(nullptr);
    if (waiting.isEmpty())
        return;
    current = waiting.takeFirst();
    current->open();
}
