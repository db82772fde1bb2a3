// The real program, started as a user starts it, against the local server at its start address.
#include "support/EngineTestMain.h"
#include "support/ProcessTree.h"
#include "support/TestHttpsServer.h"

#include <QProcess>
#include <QTcpSocket>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

const quint16 programPort = TARNWELL_LOCAL_PORT; // the test copy of the program opens this port

} // namespace

class Program : public QObject {
    Q_OBJECT

public:
    explicit Program(const EngineTestEnvironment &environment)
        : server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

private Q_SLOTS:
    void initTestCase();
    void init() { server.clearRequests(); }
    void loginSurvivesARestart();
    void argumentsAndVariablesOpenNoDebuggingPort();

private:
    // Starts the program and waits until its start page has reported; returns the report.
    QUrlQuery
    start(QProcess &program, const QStringList &arguments = {},
          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    void closeWindow(QProcess &program);

    TestHttpsServer server;
};

void Program::initTestCase()
{
    QVERIFY2(server.listen(programPort), qPrintable(u"port %1 is taken"_s.arg(programPort)));
    server.route("/", [](const HttpRequest &) {
        QFile page(":/fixtures/program.html");
        page.open(QIODevice::ReadOnly);
        return HttpResponse{200,
                            "text/html; charset=utf-8",
                            {{"Set-Cookie", "login=kept; Max-Age=86400; Secure; SameSite=Lax"},
                             {"Set-Cookie", "visit=session; Secure; SameSite=Lax"}},
                            page.readAll()};
    });
    server.route("/secret", HttpResponse{200, "text/plain", {}, "secret"});
    server.route("/report", HttpResponse{200, "image/gif", {}, {}});
}

QUrlQuery Program::start(QProcess &program, const QStringList &arguments,
                         const QProcessEnvironment &environment)
{
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(TARNWELL_LOCAL_PROGRAM, arguments);
    if (!program.waitForStarted())
        return {};
    if (!QTest::qWaitFor([&] { return server.requestCount("/report") > 0; }, 30000))
        return {};
    return QUrlQuery(server.requestsFor("/report").constLast().target);
}

void Program::closeWindow(QProcess &program)
{
    // As a user closes it; asked again if the first request came too early to be heard.
    QCOMPARE(QProcess::execute(TARNWELL_CLOSE_WINDOW, {"Tarnwell"}), 0);
    for (int attempt = 0; attempt < 10 && !program.waitForFinished(3000); ++attempt)
        QProcess::execute(TARNWELL_CLOSE_WINDOW, {"Tarnwell"});
    QCOMPARE(program.state(), QProcess::NotRunning);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

// Two runs with the same HOME, the window closed in between as a user closes it.
void Program::loginSurvivesARestart()
{
    {
        QProcess program;
        const QUrlQuery report = start(program);
        QCOMPARE(report.queryItemValue("storage"), u"none"_s);
        QCOMPARE(server.requestsFor("/").constFirst().headers.value("cookie"), QByteArray());
        closeWindow(program);
    }
    server.clearRequests();
    {
        QProcess program;
        const QUrlQuery report = start(program);
        QCOMPARE(report.queryItemValue("storage"), u"1"_s);
        // The persistent cookie is back, the session cookie ended with the first run.
        QCOMPARE(server.requestsFor("/").constFirst().headers.value("cookie"), "login=kept");
        closeWindow(program);
    }
}

void Program::argumentsAndVariablesOpenNoDebuggingPort()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QTWEBENGINE_REMOTE_DEBUGGING", "127.0.0.1:29221");
    environment.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                       "--remote-debugging-port=29222 --disable-web-security");
    QProcess program;
    const QUrlQuery report =
        start(program,
              {"--remote-debugging-port=29223", "--disable-web-security", "--webEngineArgs",
               "--remote-debugging-port=29224", "--disable-web-security"},
              environment);
    QCOMPARE(report.queryItemValue("sameorigin"), u"blocked"_s);
    QCOMPARE(listeningPorts(program.processId()), QList<int>());
    for (quint16 port : {29221, 29222, 29223, 29224}) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY2(!probe.waitForConnected(2000), qPrintable(u"port %1 listens"_s.arg(port)));
    }
    closeWindow(program);
}

ENGINE_TEST_MAIN(Program)
#include "tst_program.moc"
