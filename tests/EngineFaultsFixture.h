#pragma once

// What the engine tests of faults and hostile pages share (recovery, form answers, closing,
// hostile pages' ways out, downloads): the test server with its routes, the component on a
// clock the tests can move, and the bare web view in a window.
#include "policy/downloads/AutomaticDownloads.h"
#include "screen/TopBar.h"
#include "screen/WebViewPage.h"
#include "support/DialogAnswers.h"
#include "support/EngineTestMain.h"
#include "support/LogRecorder.h"
#include "support/Notifications.h"
#include "support/PageScript.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EnginePage.h"
#include "webengine/EngineWebView.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/PageStack.h"
#include "webengine/parts/CrashNotice.h"
#include "webengine/parts/PageDialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

#include <csignal>

using namespace Qt::StringLiterals;

inline QElapsedTimer startedTimer()
{
    QElapsedTimer timer;
    timer.start();
    return timer;
}

class EngineFaultsFixture : public QObject {
    Q_OBJECT

public:
    explicit EngineFaultsFixture(const EngineTestEnvironment &environment)
        : certificates(environment.certificates)
        , home(environment.home)
        , server(certificates.serverCertificate, certificates.serverKey)
    {
    }

public Q_SLOTS:
    // Stands for the system's handler of a scheme: records what would have reached it.
    void handleUrl(const QUrl &url) { handedToSystem << url.toString(); }

protected Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

protected:
    EngineWebView *open(const QUrl &address);
    // The shown editor page gets the user's click and unsaved `text`.
    void writeUnsaved(const QString &text);
    // The shown page's element `id` clicked; then the new page it opens is loaded on top.
    void openFrom(const QString &id, const QString &pathAndQuery);
    QString shownAddress() const
    {
        return view->url().toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    }
    void sendOrder(const HttpResponse &order);
    int stops() const { return recorder.count("stop"); }
    int errors() const { return recorder.count("error"); }

    TestCertificates certificates;
    QString home;
    TestHttpsServer server;
    // The downloads' rules go by real time, plus what a test skips instead of waiting.
    QElapsedTimer realTime = startedTimer();
    qint64 skippedMs = 0;
    EngineWebViewComponent component{[this] { return realTime.elapsed() + skippedMs; }};
    std::optional<QWidget> window;
    EngineWebView *view = nullptr;
    NotificationRecorder recorder;
    QStringList handedToSystem;
};
