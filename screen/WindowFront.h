#pragma once

class QWidget;

// Brings a window to the front as the user left it: no longer minimised (maximised stays
// maximised), shown, raised and active. A window shown off screen comes on screen.
void bringToFront(QWidget &window);

// Lays the window out and shows it to its widgets, but not on screen, until bringToFront: its
// pages load at the size they will have, as a start hidden in the tray needs.
void showOffScreen(QWidget &window);
