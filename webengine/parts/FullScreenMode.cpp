#include "webengine/parts/FullScreenMode.h"

#include "policy/Askers.h"
#include "policy/ShownSite.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>

FullScreenMode::FullScreenMode(QWebEngineView *view)
    : QObject(view)
    , view(view)
    , escape(new QAction(this))
    , notice(new QLabel(view))
{
    notice->setTextFormat(Qt::PlainText);
    notice->setAlignment(Qt::AlignCenter);
    notice->setMargin(12);
    notice->setAutoFillBackground(true);
    notice->setFrameShape(QFrame::StyledPanel);
    notice->hide();
    // Esc leaves full screen whatever the page does with keys: a page cannot keep the user in.
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    escape->setShortcutContext(Qt::WindowShortcut);
    // The page leaves it, and its request to leave follows.
    connect(escape, &QAction::triggered, this,
            [this] { this->view->triggerPageAction(QWebEnginePage::ExitFullScreen); });
}

void FullScreenMode::handleRequest(QWebEngineFullScreenRequest request)
{
    request.accept();
    if (request.toggleOn())
        enter(request.origin());
    else
        leave();
}

void FullScreenMode::enter(const QUrl &origin)
{
    if (on)
        return;
    on = true;
    QWidget *window = view->window();
    stateBefore = window->windowState();
    // The view's siblings on its way up to the window: the bar and anything else beside it.
    for (QWidget *inner = view; inner != window; inner = inner->parentWidget()) {
        for (QObject *child : inner->parentWidget()->children()) {
            auto *sibling = qobject_cast<QWidget *>(child);
            if (sibling && sibling != inner && !sibling->isWindow() && sibling->isVisible()) {
                sibling->hide();
                hidden.append(sibling);
            }
        }
    }
    window->addAction(escape);
    window->setWindowState(stateBefore | Qt::WindowFullScreen);

    notice->setText(tr("%1 is now full screen\nPress Esc to leave full screen")
                        .arg(askerName(addressAnsweringFor(origin, view->url()))));
    notice->adjustSize();
    notice->move((view->width() - notice->width()) / 2, 24);
    notice->show();
    notice->raise();
    QTimer::singleShot(noticeMs, notice, [this] { notice->hide(); });
}

void FullScreenMode::leave()
{
    if (!on)
        return;
    on = false;
    notice->hide();
    QWidget *window = view->window();
    window->removeAction(escape);
    window->setWindowState(stateBefore & ~Qt::WindowFullScreen);
    for (const QPointer<QWidget> &widget : std::as_const(hidden))
        if (widget)
            widget->show();
    hidden.clear();
}
