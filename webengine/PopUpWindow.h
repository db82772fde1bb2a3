#pragma once

#include <QWidget>

class EnginePage;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class QWebEngineView;

// A pop-up window that a page opened from a user's action, as identity providers' sign-in
// buttons do: a real page of the engine on the same profile and under the same rules, whose
// opener is the page that asked. No bar, no back button; its caption names the host of its
// page, so that the user sees who asks for a password. It closes when its page calls
// window.close(), and with the window that owns it.
class PopUpWindow : public QWidget {
    Q_OBJECT

public:
    PopUpWindow(QWebEngineProfile *profile, const QUrl &service,
                QWebEngineNewWindowRequest &request, QWidget *owner);

    EnginePage *page() const { return popUpPage; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleUrlChanged(const QUrl &url);

    QWidget *owner;
    EnginePage *popUpPage;
    QWebEngineView *view;
};
