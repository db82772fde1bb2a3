/*
 * Switches one attribute and one state flag, keeping nothing itself.
 */
#include "screen/WindowFront.h"

#include <QWidget>

void bringToFront(QWidget &window)
{
    if (window.testAttribute(Qt::WA_DontShowOnScreen)) {
        // The attribute takes effect when a window is shown, so this one is hidden first.
        window.hide();
        window.setAttribute(Qt::WA_DontShowOnScreen, false);
    }
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void showOffScreen(QWidget &window)
{
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
}
