#include "../../policy/Sites.h"
#include "webengine/parts/../EngineWebView.h"
#include "webengine/parts/FindBox.h"
