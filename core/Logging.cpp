#include "core/Logging.h"

Q_LOGGING_CATEGORY(tarnwellLog, "tarnwell")

void reportUnhandledAsyncError(const QString &operation, const QString &reason)
{
    qCWarning(tarnwellLog, "Unhandled error in %s: %s", qUtf8Printable(operation),
              qUtf8Printable(reason));
}
