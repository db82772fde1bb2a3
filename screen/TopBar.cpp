#include "screen/TopBar.h"

TopBar::TopBar(QWidget *parent)
    : QWidget(parent)
{
}

void TopBar::describe(bool, std::function<void()>) {}
