#pragma once

#include "app/MyApp.h"
#include "app/SceneGraphSetup.h"
#include "support/TestCertificates.h"
#include "webengine/parts/Spelling.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

// What an engine test runs in: a HOME of its own, made for this run, whose NSS database trusts
// the run's test CA and nothing else of it.
struct EngineTestEnvironment {
    QString home;
    TestCertificates certificates;
};

// Prepares the environment before the QApplication exists, as the program's main does, then runs
// the test object made from it. `engineSwitches` are Chromium switches for this test process
// alone (test devices, say); the program itself never takes any.
template <typename TestClass>
int runEngineTest(int argc, char **argv, const char *engineSwitches = nullptr)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 2;
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qunsetenv(variable);
    const QString runtime = home.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
#ifdef Q_OS_UNIX
    // Chromium refuses to start its sandbox as root; only then is it turned off.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif

    EngineTestEnvironment environment;
    environment.home = home.path();
    QDir().mkpath(home.path() + "/certificates");
    environment.certificates = makeTestCertificates(home.path() + "/certificates");
    if (environment.certificates.caCertificate.isNull() ||
        !trustInHome(environment.certificates, home.path())) {
        qCritical("Could not make or trust the test certificates (openssl, certutil)");
        return 2;
    }

    MyApp::prepareToolkit();
    if (engineSwitches)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", engineSwitches);
    QApplication application(argc, argv);
    setUpSceneGraph();
    Spelling::useProgramDictionaries();
    TestClass test(environment);
    return QTest::qExec(&test, argc, argv);
}

#define ENGINE_TEST_MAIN(TestClass)                                                                \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return runEngineTest<TestClass>(argc, argv);                                               \
    }

#define ENGINE_TEST_MAIN_WITH_SWITCHES(TestClass, switches)                                        \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        return runEngineTest<TestClass>(argc, argv, switches);                                     \
    }
