// The bar alone, rendered with Qt's offscreen platform.
#include "screen/TopBar.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *backButton(TopBar &bar)
{
    for (QToolButton *button : bar.findChildren<QToolButton *>())
        if (button->accessibleName() == "Back")
            return button;
    return nullptr;
}

// A logo of one colour that appears nowhere else in the bar, so that its drawn box can be found
// by its pixels: 90 by 100, twice the box.
const QColor logoColour(255, 0, 255);

QString writeTestLogo(const QTemporaryDir &folder)
{
    QImage logo(90, 100, QImage::Format_ARGB32);
    logo.fill(logoColour);
    const QString file = folder.filePath("logo.png");
    logo.save(file);
    return file;
}

// The box the logo was drawn in, in the bar's coordinates; empty when none was drawn.
QRect drawnLogo(const QImage &image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == logoColour)
                box |= QRect(x, y, 1, 1);
    return box;
}

int countPixels(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y));
    return count;
}

struct Shown {
    QWidget window;
    TopBar *bar;
    int presses = 0;

    Shown(bool canGoBack, const QString &logoFile = ":/assets/images/quelbo_logo.png")
        : bar(new TopBar(&window, logoFile))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addStretch();
        window.resize(800, 200);
        bar->describe(canGoBack, [this] { ++presses; });
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("window not exposed");
    }
};

} // namespace

class TopBarTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(logoFolder.isValid()); }
    void layout_data();
    void layout();
    void backButtonCallsTheActionOnce();
    void keysPressTheButton_data();
    void keysPressTheButton();
    void hoverAndPressKeepTheChevronReadable();
    void focusMarkOnlyWithKeyboardFocus();
    void accessibilityTree_data();
    void accessibilityTree();
    void rebuildAddsAndRemovesTheButton();

private:
    QTemporaryDir logoFolder;
};

void TopBarTest::layout_data()
{
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<bool>("logoPresent");

    QTest::newRow("no step back") << false << true;
    QTest::newRow("step back possible") << true << true;
    QTest::newRow("logo missing") << false << false;
    QTest::newRow("logo missing, step back possible") << true << false;
}

void TopBarTest::layout()
{
    QFETCH(bool, canGoBack);
    QFETCH(bool, logoPresent);
    Shown shown(canGoBack, logoPresent ? writeTestLogo(logoFolder) : ":/no/such/logo.png");
    TopBar &bar = *shown.bar;
    const QImage image = bar.grab().toImage();
    const QColor green = QColor::fromRgba(TopBar::background);

    QCOMPARE(bar.width(), shown.window.width());
    for (const QPoint &point :
         {QPoint(0, 0), QPoint(bar.width() / 2, 1), QPoint(bar.width() - 1, bar.height() - 1),
          QPoint(bar.width() - 40, bar.height() / 2)})
        QCOMPARE(image.pixelColor(point), green);

    auto *name = bar.findChild<QLabel *>();
    QVERIFY(name);
    QCOMPARE(name->text(), "Tarnwell");
    QCOMPARE(name->font().weight(), QFont::DemiBold);
    const QRect nameBox(name->mapTo(&bar, QPoint()), name->size());
    const QRect textBox = name->contentsRect().translated(nameBox.topLeft());
    // White text: enough pixels of the name are pure white.
    QVERIFY(countPixels(image, textBox, [](QColor c) { return c == QColor(Qt::white); }) > 20);

    // The logo's box, as drawn: 45 by 50, then the gap of 2, then the name, centred on each
    // other. Where the box begins: the bar's start, or after the button.
    const QRect logoBox = logoPresent ? drawnLogo(image) : QRect(nameBox.topLeft(), QSize(45, 50));
    QCOMPARE(logoBox.size(), QSize(45, 50));
    QCOMPARE(logoBox.left(), nameBox.left());
    QCOMPARE(textBox.left() - logoBox.right() - 1, 2);
    QCOMPARE(logoBox.center().y(), textBox.center().y());

    QToolButton *button = backButton(bar);
    QCOMPARE(button != nullptr, canGoBack);
    if (!canGoBack) {
        // Nothing before the logo: it takes the place where the first item of a bar begins.
        Shown reference(true);
        QCOMPARE(logoBox.left(), backButton(*reference.bar)->mapTo(reference.bar, QPoint()).x());
        return;
    }
    const QRect buttonRect(button->mapTo(&bar, QPoint()), button->size());
    QVERIFY(logoBox.left() > buttonRect.right());
    QVERIFY(button->isEnabled());
    QVERIFY(button->text().isEmpty());
    QVERIFY(button->toolTip().isEmpty());
    QVERIFY(button->defaultAction()->shortcut().isEmpty());
    QCOMPARE(button->iconSize(), bar.iconSize());
    QCOMPARE(bar.iconSize(), QSize(bar.style()->pixelMetric(QStyle::PM_ToolBarIconSize),
                                   bar.style()->pixelMetric(QStyle::PM_ToolBarIconSize)));
    QVERIFY(countPixels(image, buttonRect, [](QColor c) { return c == QColor(Qt::white); }) > 10);
}

void TopBarTest::backButtonCallsTheActionOnce()
{
    Shown shown(true);
    QToolButton *button = backButton(*shown.bar);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown.presses, 1);
}

void TopBarTest::rebuildAddsAndRemovesTheButton()
{
    Shown shown(false);
    TopBar &bar = *shown.bar;
    QCOMPARE(backButton(bar), nullptr);
    bar.describe(true, [&] { shown.presses += 10; });
    QToolButton *button = backButton(bar);
    QVERIFY(button);
    bar.describe(true, [&] { shown.presses += 100; });
    QCOMPARE(backButton(bar), button); // described again in the same place
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(shown.presses, 100); // the action of the latest description
    bar.describe(false, [] {});
    QTRY_COMPARE(backButton(bar), nullptr); // the bar deletes the button from the event loop
    QCOMPARE(bar.actions().size(), 1);      // the title alone
}

void TopBarTest::keysPressTheButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("another key") << int(Qt::Key_A) << 0;
}

void TopBarTest::keysPressTheButton()
{
    QFETCH(int, key);
    QFETCH(int, presses);
    Shown shown(true);
    QToolButton *button = backButton(*shown.bar);
    QCOMPARE(button->focusPolicy(), Qt::TabFocus); // the keyboard reaches it, the mouse does not
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(shown.presses, presses);
}

// Hovered or pressed, the button shows a light white over the green: lighter than the bar, far
// from white, and the chevron on it stays white.
void TopBarTest::hoverAndPressKeepTheChevronReadable()
{
    Shown shown(true);
    QToolButton *button = backButton(*shown.bar);
    const QColor green = QColor::fromRgba(TopBar::background);
    const auto check = [&](const char *state) {
        const QImage image =
            shown.bar->grab(QRect(button->mapTo(shown.bar, QPoint()), button->size())).toImage();
        const QColor corner = image.pixelColor(4, image.height() / 2);
        QVERIFY2(corner.red() > green.red() + 10 && corner.red() < 160,
                 qPrintable(QStringLiteral("%1: %2").arg(state, corner.name())));
        QVERIFY2(countPixels(image, image.rect(), [](QColor c) { return c == QColor(Qt::white); }) >
                     10,
                 state);
    };
    QTest::mouseMove(button);
    QTRY_VERIFY(button->underMouse());
    check("hovered");
    QTest::mousePress(button, Qt::LeftButton);
    QVERIFY(button->isDown());
    check("pressed");
    QTest::mouseRelease(button, Qt::LeftButton);
}

void TopBarTest::focusMarkOnlyWithKeyboardFocus()
{
    Shown shown(true);
    QToolButton *button = backButton(*shown.bar);
    shown.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&shown.window));
    const auto whiteAtTheEdge = [&] {
        const QImage image =
            shown.bar->grab(QRect(button->mapTo(shown.bar, QPoint()), button->size())).toImage();
        return image.pixelColor(image.width() / 2, 0) == QColor(Qt::white) &&
               image.pixelColor(0, image.height() / 2) == QColor(Qt::white);
    };
    // Activation gives the first widget of the focus chain the focus; a click gives none.
    button->clearFocus();
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!button->hasFocus());
    QVERIFY(!whiteAtTheEdge());
    button->setFocus(Qt::TabFocusReason);
    QVERIFY(button->hasFocus());
    QVERIFY(whiteAtTheEdge());
}

// What a screen reader is told: the bar holds the name as text and, while shown, the button
// "Back" that takes the focus; nothing else of it is announced.
void TopBarTest::accessibilityTree_data()
{
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<QStringList>("nodes"); // role:name:focusable, in tree order
    QTest::newRow("no step back") << false << QStringList{"toolbar::no", "text:Tarnwell:no"};
    QTest::newRow("step back possible")
        << true << QStringList{"toolbar::no", "text:Tarnwell:no", "button:Back:yes"};
}

void TopBarTest::accessibilityTree()
{
    QFETCH(bool, canGoBack);
    QFETCH(QStringList, nodes);
    Shown shown(canGoBack, writeTestLogo(logoFolder));
    QTRY_COMPARE(backButton(*shown.bar) != nullptr, canGoBack);

    const QHash<QAccessible::Role, QString> roles{{QAccessible::ToolBar, "toolbar"},
                                                  {QAccessible::StaticText, "text"},
                                                  {QAccessible::Heading, "text"},
                                                  {QAccessible::Button, "button"}};
    QStringList seen;
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        // Hidden nodes (the tool bar's overflow button) are not announced.
        if (node->state().invisible)
            return;
        seen << QStringLiteral("%1:%2:%3")
                    .arg(roles.value(node->role(), QString::number(node->role(), 16)),
                         node->text(QAccessible::Name), node->state().focusable ? "yes" : "no");
        for (int child = 0; child < node->childCount(); ++child)
            walk(node->child(child));
    };
    walk(QAccessible::queryAccessibleInterface(shown.bar));
    QCOMPARE(seen, nodes);
}

QTEST_MAIN(TopBarTest)
#include "tst_topbar.moc"
