#include "webengine/EngineWebView.h"
#include <QtWebEngineCore/QWebEnginePage>
