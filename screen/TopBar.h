#pragma once

#include <QWidget>

#include <functional>

// The bar across the top of the screen. It is described anew from the screen's state.
class TopBar : public QWidget {
public:
    explicit TopBar(QWidget *parent = nullptr);

    void describe(bool canGoBack, std::function<void()> backAction);
};
