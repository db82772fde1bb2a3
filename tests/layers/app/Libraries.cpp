#include <gio/gio.h>
#include <wayland-client.h>
#include <QDBusConnection>
