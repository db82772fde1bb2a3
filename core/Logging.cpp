#include "core/Logging.h"

Q_LOGGING_CATEGORY(tarnwellLog, "tarnwell")
