#include "webengine/EnginePage.h"
#include <QWebEngineView>
#include <QWidget>
