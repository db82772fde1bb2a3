#include <x86_64-linux-gnu/qt6/QtWidgets/QWidget>
