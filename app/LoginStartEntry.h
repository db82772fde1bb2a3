#pragma once

#include "policy/LoginStart.h"

// The desktop's entry that starts the installed program when the user signs in: the user's XDG
// autostart entry (~/.config/autostart/tarnwell.desktop) on Linux, the Run value "Tarnwell" of
// HKEY_CURRENT_USER on Windows. Read each time it is asked, so that a change made in the
// desktop's own settings shows.
class LoginStartEntry {
public:
    LoginStart read() const;
    // Makes the entry say `start` for this program (removes it where off); false where it could
    // not be written.
    bool write(const LoginStart &start) const;
};
