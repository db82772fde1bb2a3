#include "webengine/EngineWebView.h"
#include "webengine/parts/FindBox.h"
