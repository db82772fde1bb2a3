// An engine that cannot start the process that shows pages (here its renderer's command is one
// that does not exist, as a broken installation or a command line too long for exec leaves it):
// the engine tells nothing, and the window says so rather than staying blank.
#include "support/EngineTestMain.h"
#include "support/ShownScreen.h"
#include "support/TestHttpsServer.h"
#include "webengine/EngineWebViewComponent.h"
#include "webengine/parts/CrashNotice.h"

#include <QLabel>

using namespace Qt::StringLiterals;

class EngineRendererStart : public QObject {
    Q_OBJECT

public:
    explicit EngineRendererStart(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(server.listen()); }
    void windowSaysNoPageCanBeShown();

private:
    TestHttpsServer server;
    EngineWebViewComponent component;
};

void EngineRendererStart::windowSaysNoPageCanBeShown()
{
    ShownScreen screen(component, server.url("/index.html"));
    const auto noticeShown = [&] {
        const auto *notice = screen.view->findChild<CrashNotice *>();
        if (!notice || !notice->isVisible())
            return QString();
        QStringList texts;
        for (const QLabel *label : notice->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(u' ');
    };
    QTRY_VERIFY_WITH_TIMEOUT(!noticeShown().isEmpty(), 30000);
    QVERIFY2(noticeShown().startsWith(u"This page cannot be shown"_s), qPrintable(noticeShown()));
    QCOMPARE(screen.view->page()->renderProcessPid(), 0);
}

ENGINE_TEST_MAIN_WITH_SWITCHES(EngineRendererStart, "--renderer-cmd-prefix=/nonexistent/tarnwell")
#include "tst_enginerendererstart.moc"
