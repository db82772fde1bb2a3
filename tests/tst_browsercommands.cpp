// Which key is which of the browser's commands.
#include "policy/BrowserCommands.h"

#include <QTest>

// Checks a pure function that turns a key and its modifiers into a browser command, or into none.
// The data method fills a table, and the check runs once per row without an application object. A
// row fails both when a command is missed and when a key meant for typing or for the page is taken
// as one. The declaration lets QTest store the optional command in a column.
Q_DECLARE_METATYPE(std::optional<BrowserCommand>)

class BrowserCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();
};

void BrowserCommandsTest::keys_data()
{
    // Keys are stored as int, so each row casts its Qt::Key: QTest requires the type streamed in
    // to match the column's.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<std::optional<BrowserCommand>>("command");
    using C = BrowserCommand;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    // A typed empty optional, because a bare std::nullopt would not match the type of the command
    // column.
    const std::optional<C> nothing;

    QTest::newRow("F5") << int(Qt::Key_F5) << none << std::optional(C::Reload);
    QTest::newRow("the keyboard's reload key")
        << int(Qt::Key_Refresh) << none << std::optional(C::Reload);
    QTest::newRow("Ctrl+R") << int(Qt::Key_R) << ctrl << std::optional(C::Reload);
    QTest::newRow("R alone is typing") << int(Qt::Key_R) << none << nothing;
    QTest::newRow("Alt+F5 is not a reload") << int(Qt::Key_F5) << alt << nothing;
    QTest::newRow("Alt+Right") << int(Qt::Key_Right) << alt << std::optional(C::Forward);
    QTest::newRow("the keyboard's forward key")
        << int(Qt::Key_Forward) << none << std::optional(C::Forward);
    QTest::newRow("Right alone moves the caret") << int(Qt::Key_Right) << none << nothing;
    QTest::newRow("Ctrl+Right moves by words") << int(Qt::Key_Right) << ctrl << nothing;
    QTest::newRow("Alt+Left is the screen's") << int(Qt::Key_Left) << alt << nothing;
    // Where plus is typed as Shift+=, the key arrives as Key_Plus with Shift still held, so Shift
    // must not spoil this match, though it does for F and S below.
    QTest::newRow("Ctrl+plus (Shift+=)")
        << int(Qt::Key_Plus) << (ctrl | shift) << std::optional(C::ZoomIn);
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << ctrl << std::optional(C::ZoomIn);
    // Qt adds KeypadModifier to keys of the number pad, so comparing the modifiers with Ctrl alone
    // would miss this key.
    QTest::newRow("Ctrl+plus on the keypad")
        << int(Qt::Key_Plus) << (ctrl | keypad) << std::optional(C::ZoomIn);
    QTest::newRow("plus alone is typing") << int(Qt::Key_Plus) << shift << nothing;
    QTest::newRow("Ctrl+minus") << int(Qt::Key_Minus) << ctrl << std::optional(C::ZoomOut);
    QTest::newRow("Ctrl+minus on the keypad")
        << int(Qt::Key_Minus) << (ctrl | keypad) << std::optional(C::ZoomOut);
    QTest::newRow("Ctrl+0") << int(Qt::Key_0) << ctrl << std::optional(C::ZoomReset);
    QTest::newRow("Ctrl+Alt+0 is another key") << int(Qt::Key_0) << (ctrl | alt) << nothing;
    QTest::newRow("Ctrl+F") << int(Qt::Key_F) << ctrl << std::optional(C::Find);
    QTest::newRow("Ctrl+Shift+F is another key") << int(Qt::Key_F) << (ctrl | shift) << nothing;
    QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << std::optional(C::Print);
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << std::optional(C::Save);
    QTest::newRow("Ctrl+Shift+S is another key") << int(Qt::Key_S) << (ctrl | shift) << nothing;
    QTest::newRow("Ctrl+C is the page's copy") << int(Qt::Key_C) << ctrl << nothing;
    QTest::newRow("Esc is full screen's alone") << int(Qt::Key_Escape) << none << nothing;
}

void BrowserCommandsTest::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(std::optional<BrowserCommand>, command);
    // Compares whole optionals: an empty one equals only another empty one, so a wrong command and
    // an unexpected command both fail.
    QCOMPARE(browserCommandFor(key, modifiers), command);
}

QTEST_APPLESS_MAIN(BrowserCommandsTest)
#include "tst_browsercommands.moc"
