#pragma once

#include <QObject>

#include <functional>

class QWebEngineView;

// Where the keyboard goes in one web view: into the page once a load ends after start-up, a
// reload or a crash recovery; after the engine replaced the widget that takes the page's input,
// where the keyboard was in the page; and into a page that comes to the front, as into a
// browser's tab. Never out of the view's own parts (the find box, the downloads) while the user
// is in one of them.
class ViewFocus : public QObject {
    Q_OBJECT

public:
    // `partHasFocus`: whether the user is in one of the view's own parts.
    ViewFocus(QWebEngineView *view, std::function<bool()> partHasFocus);

    // The next load that ends takes the keyboard into the page.
    void focusPageOnNextLoad() { focusPageOnLoad = true; }
    // A load of the shown page ended, well or not.
    void handleLoadEnded();
    // Another page is about to be shown.
    void handlePageLeaving();
    // It is shown.
    void handlePageShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void followReplacedWidget();

    QWebEngineView *view;
    std::function<bool()> partHasFocus;
    bool focusPageOnLoad = true;
};
