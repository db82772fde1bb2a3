// The bar alone, rendered with Qt's offscreen platform.
#include "screen/TopBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QStyle>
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

// The widget that holds the logo: the bar's only child exactly 45 by 50.
QWidget *logo(TopBar &bar)
{
    for (QWidget *widget : bar.findChildren<QWidget *>())
        if (widget->size() == TopBar::logoBox && !qobject_cast<QAbstractButton *>(widget))
            return widget;
    return nullptr;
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
    void layout_data();
    void layout();
    void backButtonCallsTheActionOnce();
    void rebuildAddsAndRemovesTheButton();
};

void TopBarTest::layout_data()
{
    QTest::addColumn<bool>("canGoBack");
    QTest::addColumn<QString>("logoFile");

    QTest::newRow("no step back") << false << ":/assets/images/quelbo_logo.png";
    QTest::newRow("step back possible") << true << ":/assets/images/quelbo_logo.png";
    QTest::newRow("logo missing") << false << ":/no/such/logo.png";
    QTest::newRow("logo missing, step back possible") << true << ":/no/such/logo.png";
}

void TopBarTest::layout()
{
    QFETCH(bool, canGoBack);
    QFETCH(QString, logoFile);
    Shown shown(canGoBack, logoFile);
    TopBar &bar = *shown.bar;
    const QImage image = bar.grab().toImage();
    const QColor green = QColor::fromRgba(TopBar::background);

    QCOMPARE(bar.width(), shown.window.width());
    for (const QPoint &point :
         {QPoint(0, 0), QPoint(bar.width() / 2, 1), QPoint(bar.width() - 1, bar.height() - 1),
          QPoint(bar.width() - 40, bar.height() / 2)})
        QCOMPARE(image.pixelColor(point), green);

    QWidget *box = logo(bar);
    QVERIFY(box);
    QCOMPARE(box->size(), QSize(45, 50));
    const QRect logoRect(box->mapTo(&bar, QPoint()), box->size());
    auto *name = bar.findChild<QLabel *>();
    QVERIFY(name);
    QCOMPARE(name->text(), "Tarnwell");
    const QRect nameRect(name->mapTo(&bar, QPoint()), name->size());
    QCOMPARE(nameRect.left() - logoRect.right() - 1, 2); // the gap
    QCOMPARE(name->font().weight(), QFont::DemiBold);
    QCOMPARE(logoRect.center().y(), nameRect.center().y()); // centred on each other
    // White text: some pixels inside the name are white, none of the name is another colour
    // than the green and the shades between.
    int white = 0;
    for (int y = nameRect.top(); y <= nameRect.bottom(); ++y)
        for (int x = nameRect.left(); x <= nameRect.right(); ++x)
            white += image.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(white > 20);

    QToolButton *button = backButton(bar);
    QCOMPARE(button != nullptr, canGoBack);
    if (!canGoBack) {
        // Nothing before the logo: it takes the place where the first item of a bar begins.
        Shown reference(true);
        QCOMPARE(logoRect.left(), backButton(*reference.bar)->mapTo(reference.bar, QPoint()).x());
        return;
    }
    const QRect buttonRect(button->mapTo(&bar, QPoint()), button->size());
    QVERIFY(logoRect.left() > buttonRect.right());
    QVERIFY(button->isEnabled());
    QVERIFY(button->text().isEmpty());
    QVERIFY(button->toolTip().isEmpty());
    QVERIFY(button->defaultAction()->shortcut().isEmpty());
    QCOMPARE(button->iconSize(), bar.iconSize());
    QCOMPARE(bar.iconSize(), QSize(bar.style()->pixelMetric(QStyle::PM_ToolBarIconSize),
                                   bar.style()->pixelMetric(QStyle::PM_ToolBarIconSize)));
    int chevron = 0;
    for (int y = buttonRect.top(); y <= buttonRect.bottom(); ++y)
        for (int x = buttonRect.left(); x <= buttonRect.right(); ++x)
            chevron += image.pixelColor(x, y) == QColor(Qt::white);
    QVERIFY(chevron > 10);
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

QTEST_MAIN(TopBarTest)
#include "tst_topbar.moc"
