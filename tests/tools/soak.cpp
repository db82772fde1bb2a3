// A long run of the screen on the real engine: many navigations and renderer kills, then the
// process count and memory of the whole tree. Prints figures; passes or fails nothing.
//   SOAK_NAVIGATIONS and SOAK_KILLS set the counts (1000 and 20), SOAK_TRACE prints every step.
#include "screen/WebViewPage.h"
#include "support/EngineTestMain.h"
#include "support/PageScript.h"
#include "support/ProcessTree.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include <csignal>
#include <cstdio>

class Soak : public QObject {
    Q_OBJECT

public:
    explicit Soak(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void run();

private:
    TestHttpsServer server;
    EngineWebViewComponent component;
};

void Soak::run()
{
    const auto setting = [](const char *name, int fallback) {
        return qEnvironmentVariableIsSet(name) ? qEnvironmentVariableIntValue(name) : fallback;
    };
    const int navigations = setting("SOAK_NAVIGATIONS", 1000);
    const int kills = setting("SOAK_KILLS", 20);
    QVERIFY(server.listen());

    ShownScreen screen(component, server.url("/index.html"));
    auto &[page, rebuilds, view] = screen;
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QVERIFY(screen.rebuiltTimes(1));
    const qint64 self = QCoreApplication::applicationPid();
    const qint64 startPss = proportionalSetSizeKb(self);
    const int startProcesses = int(processTree(self).size());

    QElapsedTimer clock;
    clock.start();
    const int killEvery = qMax(1, navigations / qMax(1, kills));
    int killed = 0;
    int stalled = 0;
    for (int step = 1; step <= navigations; ++step) {
        const int before = int(rebuilds.size());
        const QString target = step % 2 ? "/page2.html" : "/page3.html";
        // Loaded from outside the page: a page whose renderer was killed and not reloaded runs
        // no script, and a load brings a renderer back.
        view->load(server.url(target));
        QElapsedTimer one;
        one.start();
        // QSignalSpy::wait runs the event loop without the pauses of QTest::qWaitFor, which
        // would slow the engine's own work on this thread down.
        while (rebuilds.size() <= before)
            if (!rebuilds.wait(15000)) {
                ++stalled;
                break;
            }
        if (step % 100 == 0 || qEnvironmentVariableIsSet("SOAK_TRACE"))
            std::printf("soak: step %d: rebuilt after %lld ms, PSS %lld kB\n", step,
                        static_cast<long long>(one.elapsed()),
                        static_cast<long long>(proportionalSetSizeKb(self)));
        if (killed < kills && step % killEvery == 0) {
            if (::kill(pid_t(view->page()->renderProcessPid()), SIGKILL) == 0)
                ++killed;
            // Let the reload of the crashed page finish before the next navigation. A kill
            // within ten seconds of the last reload is not reloaded: then nothing comes.
            while (rebuilds.size() <= before + 1)
                if (!rebuilds.wait(15000))
                    break;
            if (rebuilds.size() <= before + 1)
                std::printf("soak: no reload after the kill at navigation %d\n", step);
        }
    }
    // One more page, so that the figures are those of a live page, not of a killed renderer.
    const int before = int(rebuilds.size());
    view->load(server.url("/index.html"));
    while (rebuilds.size() <= before && rebuilds.wait(15000)) {
    }
    QTest::qWait(3000);
    std::printf("soak: %d navigations, %d renderer kills, %d stalled, %.1f s\n", navigations,
                killed, stalled, clock.elapsed() / 1000.0);
    std::printf("soak: processes %d at start, %d at the end\n", startProcesses,
                int(processTree(self).size()));
    std::printf("soak: PSS of the tree %lld kB at start, %lld kB at the end\n",
                static_cast<long long>(startPss),
                static_cast<long long>(proportionalSetSizeKb(self)));
    std::printf("soak: history %d entries, back button %s\n", int(view->history()->count()),
                page.canGoBack() ? "shown" : "hidden");
}

ENGINE_TEST_MAIN(Soak)
#include "soak.moc"
