#pragma once

#include <QtGlobal>

#include <optional>

// A page that shows one dialog after another (alert() in a loop) or asks to print again and
// again would keep the user from the window; the user can stop it. Told the time in
// milliseconds of a monotonic clock.

// From the second of a page's dialogs within a short time, the dialog offers to stop the
// page's dialogs; once the user says so, the page's alert(), confirm() and prompt() are
// answered at once without a dialog (OK, Cancel, nothing) until it loads another document.
class ScriptDialogLimit {
public:
    static constexpr qint64 repeatWithinMs = 5000;

    enum class Next { Show, ShowOfferingToStop, AnswerAtOnce };

    Next next(qint64 now) const;
    // The dialog was closed, by any answer; `stop`: the user said to stop the page's dialogs.
    void ended(qint64 now, bool stop);
    void newDocument();

private:
    std::optional<qint64> lastEnded;
    bool stopped = false;
};

// After the user cancelled the print dialog, the page's own print() is refused for a while;
// the user's own Ctrl+P always prints.
class ScriptPrintLimit {
public:
    static constexpr qint64 pauseAfterCancelMs = 10000;

    bool allowsScriptPrint(qint64 now) const;
    void cancelled(qint64 now) { lastCancelled = now; }

private:
    std::optional<qint64> lastCancelled;
};
