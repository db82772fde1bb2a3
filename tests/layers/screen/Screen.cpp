#include "webengine/EnginePage.h"
#include <QWebEngineView>
