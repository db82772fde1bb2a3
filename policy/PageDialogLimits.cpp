#include "policy/PageDialogLimits.h"

ScriptDialogLimit::Next ScriptDialogLimit::next(qint64 now) const
{
    if (stopped)
        return Next::AnswerAtOnce;
    if (lastEnded && now - *lastEnded < repeatWithinMs)
        return Next::ShowOfferingToStop;
    return Next::Show;
}

void ScriptDialogLimit::ended(qint64 now, bool stop)
{
    lastEnded = now;
    stopped = stopped || stop;
}

void ScriptDialogLimit::newDocument()
{
    lastEnded.reset();
    stopped = false;
}

bool ScriptPrintLimit::allowsScriptPrint(qint64 now) const
{
    return !lastCancelled || now - *lastCancelled >= pauseAfterCancelMs;
}
