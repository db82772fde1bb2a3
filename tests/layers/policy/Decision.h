#include "core/Logging.h"
#include "screen/TopBar.h"
#include <QWidget>
#include <QtCore/QUrl>
