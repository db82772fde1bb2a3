#include "webengine/parts/PageRecovery.h"

#include "webengine/parts/CrashNotice.h"

#include "core/Logging.h"

#include <QEvent>
#include <QWebEngineView>

PageRecovery::PageRecovery(QWebEngineView *view)
    : QObject(view)
    , view(view)
    , policy([this] { return clock.elapsed(); })
    , notice(new CrashNotice(view))
{
    clock.start();
    notice->hide();
    connect(notice, &CrashNotice::reloadRequested, this, &PageRecovery::reloadAsked);
    retryTimer.setSingleShot(true);
    connect(&retryTimer, &QTimer::timeout, this, [this] {
        if (this->view->url() == failedAddress)
            Q_EMIT retryDue();
    });
    view->installEventFilter(this);
}

void PageRecovery::handleLoadStarted(const QUrl &address)
{
    notice->hide();
    // A load of another address: the user went elsewhere.
    if (address != failedAddress)
        stopRetrying();
}

void PageRecovery::handleLoadFinished(const QUrl &address)
{
    stopRetrying();
    if (address != crashedAddress)
        policy.resetCrashes();
}

void PageRecovery::handleLoadFailed(const QUrl &address, int errorCode, bool plainGet)
{
    if (const auto delay = policy.retryDelay({errorCode, plainGet})) {
        failedAddress = address;
        retryTimer.start(int(*delay));
    } else {
        stopRetrying();
    }
}

void PageRecovery::handlePageChanged()
{
    stopRetrying();
    policy.resetCrashes();
    notice->hide();
}

// The history stays, so the back button still works under the notice.
void PageRecovery::handleRendererDied(bool formPostAnswer, int exitCode)
{
    crashedAddress = view->url();
    if (RecoveryPolicy::rendererNeverStarted(exitCode)) {
        qCWarning(tarnwellLog, "The engine could not start the process that shows the page");
        notice->showOver(view, CrashNotice::Kind::NotStarted);
        return;
    }
    if (policy.afterCrash(formPostAnswer) == RecoveryPolicy::AfterCrash::Reload) {
        Q_EMIT reloadAsked();
        return;
    }
    notice->showOver(view, CrashNotice::Kind::Stopped);
}

void PageRecovery::stopRetrying()
{
    retryTimer.stop();
    failedAddress.clear();
    policy.resetRetries();
}

bool PageRecovery::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view && event->type() == QEvent::Resize)
        notice->setGeometry(view->rect());
    return QObject::eventFilter(watched, event);
}
