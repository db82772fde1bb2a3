#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

// Whether a window is wholly covered by other windows, so that nobody can see it: then its
// pages draw nothing, as when it is minimised. On X11 the server tells it (VisibilityNotify,
// which a compositing window manager never reports as covered); on Windows the program looks
// itself, at the windows above it. Elsewhere a window is never covered.
class CoveredWindow : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // `window`: a top-level widget, watched while it and this live.
    CoveredWindow(QWidget *window, QObject *parent);
    ~CoveredWindow() override;

    bool isCovered() const { return covered; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void coveredChanged(bool covered);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchNativeWindow();
    void setCovered(bool covered);
#ifdef Q_OS_WIN
    void handleLook();
    QTimer looks;
#endif

    QPointer<QWidget> window;
    quintptr watchedId = 0;
    bool covered = false;
};
