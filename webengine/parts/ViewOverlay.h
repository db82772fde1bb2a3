#pragma once

#include <QFrame>

class QToolButton;

// A small panel of the web view's own over its top-right corner, as a browser's find bar is:
// inside the view, so it never covers the bar above it, and kept in the corner when the view
// changes size.
class ViewOverlay : public QFrame {
    Q_OBJECT

public:
    explicit ViewOverlay(QWidget *view);

    // Keeps the panel in the view's top-right corner at the size it needs.
    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A flat button of the panel, named for screen readers and in its tooltip.
    QToolButton *addButton(const QString &text, const QString &name);
};
