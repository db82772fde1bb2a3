// The environment variables that would steer the engine from outside the program.
#include "policy/EngineEnvironment.h"

#include <QTest>

// Checks which environment variables engineVariablesToDrop() lists for root and for an ordinary
// user, with one data row per variable and kind of user.
class EngineEnvironmentTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dropped_data();
    void dropped();
};

void EngineEnvironmentTest::dropped_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("drop");
    for (const bool root : {false, true}) {
        // Fills the first two columns only; each call has to stream the expected `drop` itself.
        const auto row = [&](const char *variable) -> QTestData & {
            return QTest::addRow("%s, %s", variable, root ? "root" : "a user")
                   << QString::fromLatin1(variable) << root;
        };
        row("QTWEBENGINE_CHROMIUM_FLAGS") << true;
        row("QTWEBENGINE_REMOTE_DEBUGGING") << true;
        row("QTWEBENGINEPROCESS_PATH") << true;
        row("QTWEBENGINE_RESOURCES_PATH") << true;
        row("QTWEBENGINE_LOCALES_PATH") << true;
        row("QTWEBENGINE_DICTIONARIES_PATH") << true;
        // The one answer that depends on the user: true for a user, false for root, as Chromium
        // does not start as root with its sandbox on.
        row("QTWEBENGINE_DISABLE_SANDBOX") << !root;
        // What the engine does not read stays the user's.
        row("HOME") << false;
        row("https_proxy") << false;
    }
}

void EngineEnvironmentTest::dropped()
{
    QFETCH(QString, variable);
    QFETCH(bool, root);
    QFETCH(bool, drop);
    // Fails both ways: a true row when the variable is not listed, a false row when it is.
    QCOMPARE(engineVariablesToDrop(root).contains(variable), drop);
}

QTEST_APPLESS_MAIN(EngineEnvironmentTest)
#include "tst_engineenvironment.moc"
