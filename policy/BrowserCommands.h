#pragma once

#include <QString>
#include <Qt>

#include <optional>

// What a key of the browser's own does to the page, decided on the key alone.
enum class BrowserCommand {
    Reload,
    Forward,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    Find,
    Print,
    Save, // the shown PDF, to the Downloads folder
};

// The command of a key the page left to the window, if it is one. Shift and the keypad do not
// matter for the zoom keys (Ctrl+plus is Shift+= on many layouts). Going back is the screen's.
std::optional<BrowserCommand> browserCommandFor(int key, Qt::KeyboardModifiers modifiers);
