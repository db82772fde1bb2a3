#include <sodium.h>
#include <gio/gio.h>
