#include <sodium.h>
#include <libpsl.h>
#include <wayland-client.h>
