#pragma once

#include "policy/ProxySettings.h"

// The user's proxy settings where the engine does not read them itself: GNOME's (through GIO's
// GSettings) on the desktops built on it. Unset everywhere else, and where GNOME's settings are
// not installed.
ProxySettings readDesktopProxySettings();
