#pragma once

// What the tests of the real program share: the program started as a user starts it, against
// the local server at its start address, in a HOME of each test's own; the desktop's tray as
// a stand-in on the tests' session bus; the administrator's policies of the tests' program.
#include "app/SceneGraphSetup.h"
#include "core/ProductName.h"
#include "support/EngineTestMain.h"
#include "support/ProcessTree.h"
#include "support/TestHttpsServer.h"
#include "support/TestKdc.h"
#include "support/TestProxy.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QUrlQuery>

#include <csignal>
#include <optional>

using namespace Qt::StringLiterals;

inline constexpr quint16 programPort =
    TARNWELL_LOCAL_PORT; // the test copy of the program opens this port

// An entry of a tray icon's menu, as the desktop's tray reads it over D-Bus.
struct TrayMenuEntry {
    int id = 0;
    QString label;
    int toggleState = -1; // 1 checked, 0 not, -1 no check box
    bool enabled = true;
};

// A call to the tray icon of `service`, as the desktop's tray makes it.
QDBusMessage trayCall(const QString &service, const QString &path, const QString &interface,
                      const QString &method, const QVariantList &arguments = {});
// The menu of the tray icon of `service`, read as a tray reads it (com.canonical.dbusmenu);
// `opened`: told first that it is about to show, as a tray does when the user opens it.
QList<TrayMenuEntry> trayMenu(const QString &service, bool opened = false);
// Clicks the entry of the tray icon's menu labelled `label`, as the desktop's tray does.
bool clickTrayMenu(const QString &service, const QString &label);
// Whether the program's window is on screen; where it is, its close box is pressed.
bool windowShowsAndIsClosed();

// The stand-in of the desktop's tray on the tests' session bus.
class TrayHost {
public:
    bool start()
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(TARNWELL_TRAY_HOST);
        return process.waitForReadyRead(10000) && process.readLine() == "ready\n";
    }
    // The service of the next icon that registers; empty where none does.
    QString nextItem()
    {
        if (!QTest::qWaitFor([this] { return process.canReadLine(); }, 15000))
            return {};
        return QString::fromUtf8(process.readLine()).trimmed().section(u' ', 1);
    }
    void stop()
    {
        process.kill();
        process.waitForFinished();
    }

private:
    QProcess process;
};

class ProgramFixture : public QObject {
    Q_OBJECT

public:
    explicit ProgramFixture(const EngineTestEnvironment &environment)
        : certificates(environment.certificates)
        , server(environment.certificates.serverCertificate, environment.certificates.serverKey)
    {
    }

protected Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup() { QFile::remove(policyFile()); }

protected:
    // Starts the program and waits until its start page has reported; returns the report.
    QUrlQuery start(QProcess &program, const QStringList &arguments = {});
    QUrlQuery start(QProcess &program, const QStringList &arguments,
                    const QProcessEnvironment &environment);
    void closeWindow(QProcess &program);
    // Whether the engine's cookie database in the test's HOME holds a cookie named `name`.
    bool cookiesOnDiskHold(const QByteArray &name) const;
    // The administrator's policies of the tests' program; none at the start of each test.
    static QString policyFile() { return TARNWELL_LOCAL_POLICY_FOLDER "/policies.json"_L1; }
    bool writePolicies(const QByteArray &json);
    // What tarnwell --policies prints, and its log in `log`.
    QString toldPolicies(QString *log = nullptr);
    // Runs the program with `loggingRules` until its page reported, `lingerMs` more, and until
    // its window was closed; its log (not forwarded) in `log`.
    bool runReadingLog(const QString &loggingRules, int lingerMs, QString *log);
    // The desktop's entry that starts the program at the user's sign-in, in the test's HOME.
    QString autostartEntry() const
    {
        return home->filePath(u".config/autostart/tarnwell.desktop"_s);
    }
    QStringList autostartLines() const;

    TestCertificates certificates;
    TestHttpsServer server;
    // A HOME of each test's own, trusting the test CA: the runs of one test share it.
    std::optional<QTemporaryDir> home;
    QProcessEnvironment environment;
    QString startPage;
};
