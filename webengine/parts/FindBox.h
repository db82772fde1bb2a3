#pragma once

#include "webengine/parts/ViewOverlay.h"

class QLabel;
class QLineEdit;
class QWebEngineFindTextResult;
class QWebEngineView;

// Find in the page, as browsers do it: a small box over the top-right corner of the web view.
// It finds as the user types, Enter and Shift+Enter go to the next and the previous match, it
// says "3 of 12" or "No match", and Esc closes it and removes the highlights.
class FindBox : public ViewOverlay {
    Q_OBJECT

public:
    explicit FindBox(QWebEngineView *view);

    // Shows the box with the focus in its field, its text selected.
    void open();
    // Hides the box, clears the highlights and gives the focus back to the page.
    void dismiss();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void find(bool backward);
    void handleResult(const QWebEngineFindTextResult &result);

    QWebEngineView *view;
    QLineEdit *field;
    QLabel *matches;
};
