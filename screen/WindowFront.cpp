/*
 * Un-minimises a window before showing, raising and activating it.
 */
#include "screen/WindowFront.h"

#include <QWidget>

void bringToFront(QWidget &window)
{
    // Clears one flag only, so full screen survives too.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
