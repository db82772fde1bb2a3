// The program keeps the toolkit's light look under a dark desktop: a dark palette from the
// platform's theme, and from Qt 6.8 a dark colour scheme.
#include "app/MyApp.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleHints>
#include <QTest>

class LightLookTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void underADarkPalette();
    void underADarkColourScheme();
};

namespace {

bool isLight(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() > 160 &&
           palette.color(QPalette::WindowText).lightness() < 96 &&
           palette.color(QPalette::Base).lightness() > 160;
}

} // namespace

void LightLookTest::underADarkPalette()
{
    QPalette dark(QColor(40, 40, 40), QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    QVERIFY(!isLight(QApplication::palette()));
    MyApp::useLightLook();
    QVERIFY(isLight(QApplication::palette()));
}

void LightLookTest::underADarkColourScheme()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QGuiApplication::styleHints()->setColorScheme(Qt::ColorScheme::Dark);
    if (QGuiApplication::styleHints()->colorScheme() != Qt::ColorScheme::Dark)
        QSKIP("This platform keeps its colour scheme");
    QApplication::setPalette(QApplication::style()->standardPalette());
    QVERIFY(!isLight(QApplication::palette()));
    MyApp::useLightLook();
    QCOMPARE(QGuiApplication::styleHints()->colorScheme(), Qt::ColorScheme::Light);
    QVERIFY(isLight(QApplication::palette()));
#else
    QSKIP("Before Qt 6.8 the styles have no colour scheme");
#endif
}

QTEST_MAIN(LightLookTest)
#include "tst_lightlook.moc"
