/*
 * Floats a frame over its parent widget and puts it back in the top-right corner whenever the
 * parent, whose events it filters, is resized.
 */
#include "webengine/parts/ViewOverlay.h"

#include <QEvent>
#include <QToolButton>

namespace {
// The gap between the panel and the view's edges.
constexpr int margin = 8;
} // namespace

ViewOverlay::ViewOverlay(QWidget *view)
    : QFrame(view)
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    // Showing the panel does not place it: until the view's next resize, that takes a call to
    // place().
    hide();
    view->installEventFilter(this);
}

bool ViewOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QFrame::eventFilter(watched, event);
}

void ViewOverlay::place()
{
    adjustSize();
    // Needs the width adjustSize() just set: a 200 wide panel in an 800 wide view gets x = 800 -
    // 200 - 8 = 592.
    move(parentWidget()->width() - width() - margin, margin);
}

QToolButton *ViewOverlay::addButton(const QString &text, const QString &name)
{
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setAutoRaise(true);
    return button;
}
