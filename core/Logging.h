#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(tarnwellLog)

// The one place where a failed asynchronous web view operation ends up: nobody waits for it any
// more, so it is logged as a warning and the work that waited for it is dropped.
void reportUnhandledAsyncError(const QString &operation, const QString &reason);
