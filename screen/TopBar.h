#pragma once

#include <QImage>
#include <QToolBar>

#include <functional>

class QAction;

// The branded bar across the top of the screen: background colour, the back button in the
// leading slot while the history allows a step back, then the logo and the name. It is
// described anew from the screen's state on every rebuild and keeps nothing of its own.
class TopBar : public QToolBar {
public:
    static constexpr QRgb background = 0xFF369670;
    static constexpr QSize logoBox{45, 50};

    explicit TopBar(QWidget *parent = nullptr,
                    const QString &logoFile = QStringLiteral(":/assets/images/quelbo_logo.png"));

    void describe(bool canGoBack, std::function<void()> backAction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAction *title;
    QAction *back = nullptr; // present exactly while the button is shown
};
