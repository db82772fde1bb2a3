#include "app/WaylandSeat.h"

#include "core/Logging.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <wayland-client.h>

#include <cstring>

namespace {

// Whether the compositor the environment names offers a seat; true where there is no
// compositor to ask (the program then shows on another platform, or not at all).
bool compositorHasSeat()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return true;
    bool seat = false;
    static const wl_registry_listener listener = {
        [](void *found, wl_registry *, uint32_t, const char *interface, uint32_t) {
            if (std::strcmp(interface, wl_seat_interface.name) == 0)
                *static_cast<bool *>(found) = true;
        },
        [](void *, wl_registry *, uint32_t) {},
    };
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &seat);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return seat || !answered;
}

} // namespace

void avoidSeatlessTextInput()
{
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const bool mayShowOnWayland =
        platform.startsWith(u"wayland") ||
        (platform.isEmpty() && qEnvironmentVariableIsSet("WAYLAND_DISPLAY"));
    if (!mayShowOnWayland || qEnvironmentVariableIsSet("QT_IM_MODULE") || compositorHasSeat())
        return;
    qCInfo(tarnwellLog, "The Wayland compositor has no seat: Qt's compose input method is used");
    qputenv("QT_IM_MODULE", "compose");
}

#else

void avoidSeatlessTextInput() {}

#endif
