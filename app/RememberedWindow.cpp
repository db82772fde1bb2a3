/*
 * Restores a window's geometry before it is first shown and writes it back whenever the window
 * gets a close event. In between, an event filter on the window keeps the frame's margins up to
 * date, and they are stored beside the geometry for the next start.
 */
#include "app/RememberedWindow.h"

#include "core/Logging.h"
#include "policy/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// Until the window manager has framed the window: room for a title bar and thin borders.
constexpr QMargins likelyFrame(8, 40, 8, 8);

QMargins frameAround(const QWidget *window)
{
    // Both rectangles are in screen coordinates: an outer left of 100 and an inner left of 108
    // give a left margin of 8.
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

RememberedWindow::RememberedWindow(QWidget *window, QString statePath)
    : window(window)
    , state(std::move(statePath))
    , frame(likelyFrame)
{
    window->installEventFilter(this);
}

void RememberedWindow::place(QSize defaultSize)
{
    const std::optional<KeptWindow> kept = KeptWindow::fromJson(state.read());
    ScreenAreas screens;
    // The primary screen goes first in the list, and the loop below skips it so that it is not
    // there twice.
    if (QScreen *primary = QGuiApplication::primaryScreen())
        screens.available.append(primary->availableGeometry());
    for (QScreen *screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens.available.append(screen->availableGeometry());
    // A close before the first measurement then writes the earlier frame back, not the guess.
    if (kept)
        frame = kept->frame;
    const WindowPlacement placement = placeWindow(kept, screens, defaultSize, likelyFrame);
    window->setGeometry(placement.geometry);
    if (placement.maximized)
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
}

bool RememberedWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate: // the window manager gives it the focus once it is framed
            measureFrame();
            break;
        case QEvent::Close:
            remember();
            break;
        default:
            break;
        }
    }
    // The base class lets the event through, so the window still handles its own close afterwards.
    return QObject::eventFilter(watched, event);
}

// Once the window manager has framed the normal window, its frame is known.
void RememberedWindow::measureFrame()
{
    // Equal rectangles mean there is no frame yet; measuring then would replace the margins with
    // zeros.
    if (!window->isMaximized() && !window->isFullScreen() &&
        window->frameGeometry() != window->geometry())
        frame = frameAround(window);
}

void RememberedWindow::remember()
{
    // A full-screen window is kept by its normal geometry and not as maximised, so it opens as a
    // normal window next time.
    const bool maximized = window->isMaximized();
    const QRect normal =
        maximized || window->isFullScreen() ? window->normalGeometry() : window->geometry();
    if (!state.write(KeptWindow{normal, frame, maximized}.toJson()))
        qCWarning(tarnwellLog, "The window's place could not be kept for the next run");
}
