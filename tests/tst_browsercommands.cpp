// Which key is which of the browser's commands, and the zoom steps kept per site.
#include "policy/BrowserCommands.h"
#include "policy/ZoomLevels.h"

#include <QJsonDocument>
#include <QTest>

Q_DECLARE_METATYPE(std::optional<BrowserCommand>)

class BrowserCommandsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keys_data();
    void keys();
    void zoomSteps_data();
    void zoomSteps();
    void zoomIsKeptPerSite();
    void keptZoomReadBack_data();
    void keptZoomReadBack();
};

void BrowserCommandsTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<std::optional<BrowserCommand>>("command");
    using C = BrowserCommand;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers alt = Qt::AltModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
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
    QTest::newRow("Ctrl+plus (Shift+=)")
        << int(Qt::Key_Plus) << (ctrl | shift) << std::optional(C::ZoomIn);
    QTest::newRow("Ctrl+=") << int(Qt::Key_Equal) << ctrl << std::optional(C::ZoomIn);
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
    QTest::newRow("Ctrl+C is the page's copy") << int(Qt::Key_C) << ctrl << nothing;
    QTest::newRow("Esc is full screen's alone") << int(Qt::Key_Escape) << none << nothing;
}

void BrowserCommandsTest::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(std::optional<BrowserCommand>, command);
    QCOMPARE(browserCommandFor(key, modifiers), command);
}

void BrowserCommandsTest::zoomSteps_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("in");
    QTest::addColumn<double>("out");
    QTest::newRow("100 per cent") << 1.0 << 1.1 << 0.9;
    QTest::newRow("110 per cent") << 1.1 << 1.25 << 1.0;
    QTest::newRow("as the engine hands it back") << 1.10000002384 << 1.25 << 1.0;
    QTest::newRow("between steps") << 1.2 << 1.25 << 1.1;
    QTest::newRow("33 per cent") << 1.0 / 3 << 0.5 << 0.25;
    QTest::newRow("50 per cent") << 0.5 << 2.0 / 3 << 1.0 / 3;
    QTest::newRow("67 per cent") << 2.0 / 3 << 0.75 << 0.5;
    QTest::newRow("the smallest stays") << 0.25 << 1.0 / 3 << 0.25;
    QTest::newRow("the largest stays") << 5.0 << 5.0 << 4.0;
    QTest::newRow("beyond the largest") << 7.0 << 5.0 << 5.0;
    QTest::newRow("below the smallest") << 0.1 << 0.25 << 0.25;
    // Within the tolerance a factor is at the step: the next one is a whole step away.
    QTest::newRow("just above 100 per cent") << 1.0005 << 1.1 << 0.9;
    QTest::newRow("just below 100 per cent") << 0.9995 << 1.1 << 0.9;
    QTest::newRow("beyond the tolerance") << 1.002 << 1.1 << 1.0;
}

void BrowserCommandsTest::zoomSteps()
{
    QFETCH(double, factor);
    QFETCH(double, in);
    QFETCH(double, out);
    QCOMPARE(ZoomLevels::stepIn(factor), in);
    QCOMPARE(ZoomLevels::stepOut(factor), out);
}

void BrowserCommandsTest::zoomIsKeptPerSite()
{
    ZoomLevels levels;
    QCOMPARE(levels.factorFor("tarnwell.com"), 1.0);
    levels.setFactor("tarnwell.com", 1.5);
    levels.setFactor("example.org", 0.8);
    QCOMPARE(levels.factorFor("tarnwell.com"), 1.5);
    QCOMPARE(levels.factorFor("example.org"), 0.8);
    QCOMPARE(levels.factorFor("other.net"), 1.0);
    levels.setFactor("tarnwell.com", 1.0);
    QCOMPARE(levels.factorFor("tarnwell.com"), 1.0);
    // The engine's rounding of 100 per cent is 100 per cent; a factor beside it is kept.
    levels.setFactor("example.org", 1.0004);
    QCOMPARE(levels.factorFor("example.org"), 1.0);
    levels.setFactor("example.org", 1.01);
    QCOMPARE(levels.factorFor("example.org"), 1.01);
}

void BrowserCommandsTest::keptZoomReadBack_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("site");
    QTest::addColumn<double>("expected");

    const QByteArray two = R"({"sites": {"tarnwell.com": 1.25, "example.org": 0.5}})";
    QTest::newRow("kept") << two << "tarnwell.com" << 1.25;
    QTest::newRow("the other kept") << two << "example.org" << 0.5;
    QTest::newRow("not kept") << two << "other.net" << 1.0;
    QTest::newRow("smallest") << QByteArray(R"({"sites": {"a.com": 0.25}})") << "a.com" << 0.25;
    QTest::newRow("largest") << QByteArray(R"({"sites": {"a.com": 5}})") << "a.com" << 5.0;
    QTest::newRow("below the range")
        << QByteArray(R"({"sites": {"a.com": 0.2}})") << "a.com" << 1.0;
    QTest::newRow("above the range") << QByteArray(R"({"sites": {"a.com": 50}})") << "a.com" << 1.0;
    QTest::newRow("zero") << QByteArray(R"({"sites": {"a.com": 0}})") << "a.com" << 1.0;
    QTest::newRow("negative") << QByteArray(R"({"sites": {"a.com": -2}})") << "a.com" << 1.0;
    QTest::newRow("text") << QByteArray(R"({"sites": {"a.com": "1.5"}})") << "a.com" << 1.0;
    QTest::newRow("sites not an object") << QByteArray(R"({"sites": [1.5]})") << "a.com" << 1.0;
    QTest::newRow("another file's shape") << QByteArray(R"({"a.com": 1.5})") << "a.com" << 1.0;
    QTest::newRow("a bad value beside a good one")
        << QByteArray(R"({"sites": {"a.com": null, "b.com": 1.5}})") << "b.com" << 1.5;
}

// What the next run reads back of what this one kept, and of a damaged or foreign file.
void BrowserCommandsTest::keptZoomReadBack()
{
    QFETCH(QByteArray, kept);
    QFETCH(QString, site);
    QFETCH(double, expected);
    const QJsonObject json = QJsonDocument::fromJson(kept).object();
    const ZoomLevels levels = ZoomLevels::fromJson(json);
    QCOMPARE(levels.factorFor(site), expected);
    // Written again, the same comes back.
    QCOMPARE(ZoomLevels::fromJson(levels.toJson()).factorFor(site), expected);
}

QTEST_APPLESS_MAIN(BrowserCommandsTest)
#include "tst_browsercommands.moc"
