#pragma once

#include "policy/RecoveryPolicy.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <QUrl>

class CrashNotice;
class QWebEngineView;

// The shown page's recovery, as RecoveryPolicy decides: a plain GET that failed on the network
// is loaded again while its error page shows (retryDue), a page whose renderer died is loaded
// again once in a while (reloadAsked) and otherwise shows a notice over the view with a button
// that reloads. Nothing sends a form again by itself.
class PageRecovery : public QObject {
    Q_OBJECT

public:
    explicit PageRecovery(QWebEngineView *view);

    void handleLoadStarted(const QUrl &address);
    void handleLoadFinished(const QUrl &address);
    // `plainGet`: the failed request had no body, so a later try sends nothing twice.
    void handleLoadFailed(const QUrl &address, int errorCode, bool plainGet);
    // Another page is shown: its failures and crashes are its own.
    void handlePageChanged();
    // `formPostAnswer`: the page is the answer to a form post, which a reload would send again.
    // `exitCode`: the renderer's, as the engine tells it; one that never started (its exec
    // failed: a broken installation, a command line too long) gets a notice that says so at
    // once, as a reload does not mend it.
    void handleRendererDied(bool formPostAnswer, int exitCode);

Q_SIGNALS:
    // The failed load is to be tried again: the error page is still the view's page.
    void retryDue();
    // The page is to be loaded again for the user: after a crash, or from the notice's button.
    void reloadAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopRetrying();

    QWebEngineView *view;
    QElapsedTimer clock;
    RecoveryPolicy policy;
    QTimer retryTimer;
    QUrl failedAddress;  // the main-frame load being tried again
    QUrl crashedAddress; // the page whose renderer died last
    CrashNotice *notice;
};
