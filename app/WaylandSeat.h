#pragma once

// Qt's Wayland client asks the compositor's seat for its text input whenever a page's field
// takes or leaves the focus, and crashes where the compositor has no seat yet (Weston's headless
// backend, a kiosk or a remote session before its devices come). Before the toolkit starts:
// where the program is to show on such a compositor and no input method is asked for, Qt's
// compose input method (keys, dead keys) stands in for the compositor's.
void avoidSeatlessTextInput();
