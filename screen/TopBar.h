#pragma once

#include <QImage>
#include <QToolBar>

#include <functional>

class QAction;

// The branded bar across the top of the screen: background colour, the back button in the
// leading slot while the history allows a step back, then the logo and the name. It is
// described anew from the screen's state on every rebuild and keeps nothing of its own.
//
// For assistive technology the bar holds two nodes: the name as plain text (the logo beside it
// is decorative and adds none) and, while shown, the button "Back", which the keyboard reaches
// and presses with Space or Enter.
class TopBar : public QToolBar {
    Q_OBJECT

public:
    static constexpr QRgb background = 0xFF369670;
    static constexpr QSize logoBox{45, 50};
    static constexpr int logoGap = 2;

    explicit TopBar(QWidget *parent = nullptr,
                    const QString &logoFile = QStringLiteral(":/assets/images/quelbo_logo.png"));

    void describe(bool canGoBack, std::function<void()> backAction);

    // The back button, while it is shown.
    QWidget *backButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *title;
    QAction *back = nullptr; // present exactly while the button is shown
};
