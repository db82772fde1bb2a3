#include <QDBusConnection>
#include <xcb/xcb.h>
