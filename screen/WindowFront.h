#pragma once

class QWidget;

// Brings a window to the front as the user left it: no longer minimised (maximised stays
// maximised), shown, raised and active.
void bringToFront(QWidget &window);
