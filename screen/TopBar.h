#pragma once

#include <QImage>
#include <QString>
#include <QToolBar>

#include <functional>

class QAction;
class QLabel;

// A newer version of the program, as the bar tells of it.
struct UpdateNotice {
    QString version; // empty: none told of
    // In place of "is available": how the installer's download goes, or why it failed.
    QString status;
    bool installing = false; // the installer is on its way: "Install update" waits
    std::function<void()> download;
    std::function<void()> putAway;
    std::function<void()> install; // empty where the program does not install updates itself
};

// The branded bar across the top of the screen: background colour, the back button in the
// leading slot while the history allows a step back, then the logo and the name. It is
// described anew from the screen's state on every rebuild and keeps nothing of its own.
//
// While the shown page is on another site than the service's, the bar names that site after the
// title and offers the way back to the service, so that no other site can pass for it.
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
    // The widest the other site's name is drawn; a longer one loses its start, not the site
    // at its end.
    static constexpr int siteNameWidth = 360;

    explicit TopBar(QWidget *parent = nullptr,
                    const QString &logoFile = QStringLiteral(":/assets/images/quelbo_logo.png"));

    void describe(bool canGoBack, std::function<void()> backAction);
    // The site the shown page is on while it is not the service's (empty: the service's own)
    // and what the way back to the service does.
    void describeSite(const QString &foreignSite, std::function<void()> returnAction);

    // A newer version of the program, told of at the bar's end: "Tarnwell 1.4.0 is available"
    // (or how its installer's download goes), a button that installs it where offered, one that
    // downloads it and one that puts it away. An empty version takes it away.
    void describeUpdate(const UpdateNotice &notice);
    // While a page shares the screen: the program's notice ("SITE is sharing your screen") and
    // the button that stops it, labelled `stopLabel`. An empty notice takes them away.
    void describeSharing(const QString &notice, const QString &stopLabel,
                         std::function<void()> stopAction);

    // The back button, while it is shown.
    QWidget *backButton() const;
    // The other site's name and the way back to the service, while they are shown.
    QLabel *siteName() const;
    QWidget *returnButton() const;
    // The newer version's notice and its buttons, while they are shown.
    QLabel *updateNotice() const;
    QWidget *installButton() const;
    QWidget *downloadButton() const;
    QWidget *putAwayButton() const;
    // The sharing notice and its button, while a share runs.
    QLabel *sharingNotice() const;
    QWidget *stopSharingButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepEveryItemShown();
    // A button of the bar's own style, which the keyboard reaches and presses.
    QWidget *styleButton(QAction *action);
    QLabel *noticeLabel();

    QAction *title;
    QAction *back = nullptr; // present exactly while the button is shown
    QAction *site = nullptr; // present exactly while the page is on another site
    QAction *toService = nullptr;
    // Present exactly while a newer version is told of; the space before it holds it at the end.
    QAction *sharing = nullptr; // present exactly while a share runs
    QAction *stopSharing = nullptr;
    QAction *updateSpace = nullptr;
    QAction *update = nullptr;
    QAction *install = nullptr;
    QAction *download = nullptr;
    QAction *putAway = nullptr;
};
