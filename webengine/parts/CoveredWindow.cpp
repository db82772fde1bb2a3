#include "webengine/parts/CoveredWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

#if defined(Q_OS_UNIX) && QT_CONFIG(xcb)
#define TARNWELL_X11_COVER
#include <xcb/xcb.h>
#elif defined(Q_OS_WIN)
#include <QRegion>

#include <QtCore/qt_windows.h>
#include <chrono>
#include <dwmapi.h>
#endif

namespace {
#ifdef Q_OS_WIN
// How often a shown window looks at the windows above it.
constexpr auto lookInterval = std::chrono::milliseconds(500);
#endif
} // namespace

CoveredWindow::CoveredWindow(QWidget *window, QObject *parent)
    : QObject(parent)
    , window(window)
{
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
#ifdef Q_OS_WIN
    connect(&looks, &QTimer::timeout, this, &CoveredWindow::handleLook);
#endif
    watchNativeWindow();
}

CoveredWindow::~CoveredWindow()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool CoveredWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window) {
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
            watchNativeWindow();
            break;
        case QEvent::Hide:
            // A hidden or minimised window's pages are told hidden by the engine's view itself,
            // and told visible when it shows again: from then on it is looked at afresh.
#ifdef Q_OS_WIN
            looks.stop();
#endif
            covered = false;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void CoveredWindow::setCovered(bool nowCovered)
{
    if (nowCovered == covered)
        return;
    covered = nowCovered;
    Q_EMIT coveredChanged(covered);
}

#ifdef TARNWELL_X11_COVER

// The server reports how much of the window is covered once the window asks for it.
// WORKAROUND(every Qt; seen on 6.4 and 6.8; re-test on 6.9):
// only on the xcb platform: Qt's X11 interface is there on others too (offscreen,
// minimal), with no connection behind it.
void CoveredWindow::watchNativeWindow()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb") || !window ||
        !window->testAttribute(Qt::WA_WState_Created))
        return;
    xcb_connection_t *connection = x11->connection();
    const auto id = xcb_window_t(window->internalWinId());
    if (!connection || !id || id == watchedId)
        return;
    watchedId = id;
    xcb_get_window_attributes_reply_t *attributes = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr);
    if (!attributes)
        return;
    // What Qt asked for, and the visibility beside it.
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    free(attributes);
    xcb_change_window_attributes(connection, id, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

bool CoveredWindow::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_VISIBILITY_NOTIFY)
        return false;
    const auto *visibility = reinterpret_cast<const xcb_visibility_notify_event_t *>(event);
    if (visibility->window == watchedId)
        setCovered(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
    return false;
}

#elif defined(Q_OS_WIN)

// Windows tells no program that its window is covered: a shown window looks at the windows
// above it, as Chromium's own tracker does for its windows.
void CoveredWindow::watchNativeWindow()
{
    if (window && window->isVisible())
        looks.start(lookInterval);
}

void CoveredWindow::handleLook()
{
    if (!window || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto own = reinterpret_cast<HWND>(window->internalWinId());
    BOOL cloaked = FALSE;
    RECT frame;
    if (IsIconic(own) ||
        FAILED(DwmGetWindowAttribute(own, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof frame)))
        return;
    // On another virtual desktop.
    if (SUCCEEDED(DwmGetWindowAttribute(own, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked)
        return setCovered(true);
    QRegion shown(QRect(QPoint(frame.left, frame.top), QPoint(frame.right - 1, frame.bottom - 1)));
    for (HWND above = GetWindow(own, GW_HWNDPREV); above && !shown.isEmpty();
         above = GetWindow(above, GW_HWNDPREV)) {
        // Windows one sees through, or not at all, cover nothing.
        const LONG_PTR style = GetWindowLongPtrW(above, GWL_EXSTYLE);
        if (!IsWindowVisible(above) || IsIconic(above) ||
            (style & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE)))
            continue;
        cloaked = FALSE;
        if (SUCCEEDED(DwmGetWindowAttribute(above, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) &&
            cloaked)
            continue;
        RECT covering;
        if (SUCCEEDED(DwmGetWindowAttribute(above, DWMWA_EXTENDED_FRAME_BOUNDS, &covering,
                                            sizeof covering)))
            shown -= QRect(QPoint(covering.left, covering.top),
                           QPoint(covering.right - 1, covering.bottom - 1));
    }
    setCovered(shown.isEmpty());
}

bool CoveredWindow::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}

#else

void CoveredWindow::watchNativeWindow() {}

bool CoveredWindow::nativeEventFilter(const QByteArray &, void *, qintptr *)
{
    return false;
}

#endif
