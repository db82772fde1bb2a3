#pragma once

#include <QtGlobal>

// Whether a reload of a form's answer may send the form again. The user's yes answers one
// question: it holds only while the page has not moved since the question was asked, and for
// the one reload it starts; any other navigation of the page drops it.
class FormResend {
public:
    using Question = quint64;

    // The question is asked for where the page is now.
    Question ask() const { return moves; }
    // The user said to send the form again: whether the page is still where it was asked, so
    // that the reload may go.
    bool confirm(Question question);
    // A reload of the form's answer is about to start: whether the user said yes to it. It
    // is a move of the page, yes or no.
    bool allowsResend();
    // Any other navigation of the page, or a change of its entry.
    void moved();

private:
    Question moves = 0;
    bool confirmed = false;
};
