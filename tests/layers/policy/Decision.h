#include "core/Logging.h"
#include "screen/TopBar.h"
